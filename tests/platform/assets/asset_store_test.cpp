// Prefabs, records and folders from the fixture assets: trees, fields, references, nested prefab
// instances, independent copies, load-all order and typed results.
#include "platform/assets/asset_store.h"

#include <gtest/gtest.h>

#include "platform/assets/test_classes.h"

namespace sh {
namespace {

using test::TestDoor;
using test::TestHouse;
using test::TestLight;
using test::TestLightingSet;
using test::TestProfile;

// Loads the fixture assets through a real store and checks the objects that come out. Load returns
// a shared template kept in the store's own scene, Instantiate copies such a template into a live
// scene, LoadAll gathers a folder by type, and LoadRecord returns plain value records. The tests
// compare pointers as much as values, because sharing is part of the contract: a path yields the
// same template each time, while copies must share no objects of their own. The log capture shows
// that good loads are silent and bad ones say why.
class AssetStoreTest : public ::testing::Test {
 protected:
  // The body runs after the members below are built, so the classes are registered on a live
  // runtime and before a test loads its first asset.
  AssetStoreTest() { test::RegisterTestClasses(runtime_); }

  // The capture and the store both refer to the runtime, so it is declared first and destroyed
  // last.
  Runtime runtime_{"assets"};
  LogCapture capture_{runtime_.Log()};
  AssetStore store_{runtime_, test::FixtureAssets()};
};

// Climbs to the topmost parent, then joins the names on the way back down, giving "Door/Hinge" for
// a hinge directly under a root named Door.
std::string PathOf(const Transform& t) {
  return t.Parent() ? PathOf(*t.Parent()) + "/" + t.GetGameObject().Name() : t.GetGameObject().Name();
}

TEST_F(AssetStoreTest, PrefabWithChildrenComponentsReferencesAndANestedPrefabLoads) {
  GameObject* house = store_.Load<GameObject>("Prefabs/House");
  ASSERT_NE(house, nullptr) << (capture_.Messages().empty() ? "" : capture_.Messages().back().text);
  // Templates live in a scene of their own, apart from the active one, which is why loading a
  // prefab puts nothing into the game.
  EXPECT_EQ(&house->GetScene(), &store_.Templates());
  EXPECT_EQ(store_.Load<GameObject>("Prefabs/House"), house) << "a path loads once";
  EXPECT_EQ(AssetStore::Of(runtime_), &store_);

  Transform& root = house->GetTransform();
  EXPECT_EQ(root.LocalPosition(), glm::vec3(10, 0, -4));
  EXPECT_EQ(root.LocalScale(), glm::vec3(2));
  // The path starts below the root, so the root's own name is not part of it.
  Transform* frontDoor = root.Find("Hall/FrontDoor");
  ASSERT_NE(frontDoor, nullptr);
  EXPECT_EQ(frontDoor->LocalPosition(), glm::vec3(0, 0, 5));
  EXPECT_NEAR(frontDoor->LocalEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(frontDoor->GetGameObject().Tag(), "Interactable")
      << "the nested prefab keeps what it did not override";
  EXPECT_EQ(frontDoor->GetGameObject().Layer(), 3);
  // Find reaches inactive objects too: the kitchen is switched off, yet it and the lamp under it
  // can be looked up.
  Transform* kitchen = root.Find("Kitchen");
  ASSERT_NE(kitchen, nullptr);
  EXPECT_FALSE(kitchen->GetGameObject().ActiveSelf());

  auto* h = house->GetComponent<TestHouse>();
  ASSERT_NE(h, nullptr);
  // References by path, by path#Component, and to assets.
  auto* door = frontDoor->GetGameObject().GetComponent<TestDoor>();
  EXPECT_EQ(h->frontDoor.Get(), door);
  EXPECT_EQ(h->kitchenLamp.Get(), root.Find("Kitchen/Lamp")->GetGameObject().GetComponent<TestLight>());
  EXPECT_EQ(h->hall.Get(), &root.Find("Hall")->GetGameObject());
  // An asset reference holds the shared template itself, so it equals what a separate Load
  // returns.
  EXPECT_EQ(h->ghostPrefab.Get(), store_.Load<GameObject>("Prefabs/Ghost"));
  ASSERT_EQ(h->profiles.size(), 2u);
  EXPECT_EQ(h->profiles[0]->ghostName, "Banshee");
  EXPECT_EQ(h->profiles[1].Get(), store_.Load<TestProfile>("GhostProfiles/Demon"));

  // The nested instance: overrides applied, its own references point inside the instance.
  ASSERT_NE(door, nullptr);
  // The house overrides the door's id from 7 to 1 and its lamp's intensity from 2.5 to 0.5. The
  // checks on the Door prefab further down expect the original values.
  EXPECT_EQ(door->id, 1);
  EXPECT_EQ(door->hinge.Get(), frontDoor->Find("Hinge"));
  EXPECT_EQ(door->self.Get(), &frontDoor->GetGameObject());
  EXPECT_EQ(door->lamp.Get(), frontDoor->Find("Lamp")->GetGameObject().GetComponent<TestLight>());
  EXPECT_EQ(door->lamp->intensity, 0.5f);
  EXPECT_EQ(door->lamp->color, glm::vec3(1, 0.5f, 0.25f));
  // ...and the prefab it came from is untouched.
  auto* doorTemplate = store_.Load<TestDoor>("Prefabs/Door");
  ASSERT_NE(doorTemplate, nullptr);
  EXPECT_EQ(doorTemplate->id, 7);
  EXPECT_EQ(doorTemplate->lamp->intensity, 2.5f);
  // The path begins at Door. Had the reference been redirected into the house, it would begin with
  // House instead.
  EXPECT_EQ(PathOf(*doorTemplate->hinge), "Door/Hinge");

  EXPECT_EQ(runtime_.Global<test::HookCounts>().awakes, 0) << "templates run no hooks";
  EXPECT_TRUE(capture_.Messages().empty());
}

TEST_F(AssetStoreTest, InstantiatingTwiceGivesIndependentCopies) {
  Scene& scene = runtime_.ActiveScene();
  // No scene is given here, and the copy is expected in the active scene; the next call names that
  // same scene explicitly.
  GameObject* a = store_.Instantiate("Prefabs/House");
  GameObject* b = store_.Instantiate("Prefabs/House", nullptr, &scene);
  ASSERT_TRUE(a && b);
  ASSERT_NE(a, b);
  EXPECT_EQ(&a->GetScene(), &scene);
  auto* houseA = a->GetComponent<TestHouse>();
  auto* houseB = b->GetComponent<TestHouse>();
  // Each copy's references point into that copy; asset references stay on the shared assets.
  EXPECT_EQ(houseA->frontDoor->GetTransform().Root().GetGameObject().Name(), "House");
  // Names cannot tell the copies apart, since both roots are called House, so ancestry is checked
  // against each copy's own root.
  EXPECT_TRUE(houseA->frontDoor->GetTransform().IsChildOf(a->GetTransform()));
  EXPECT_TRUE(houseB->frontDoor->GetTransform().IsChildOf(b->GetTransform()));
  EXPECT_TRUE(houseA->frontDoor->hinge->IsChildOf(a->GetTransform()));
  EXPECT_EQ(houseA->ghostPrefab.Get(), houseB->ghostPrefab.Get());
  EXPECT_EQ(houseA->ghostPrefab.Get(), store_.Load<GameObject>("Prefabs/Ghost"));
  EXPECT_EQ(houseA->profiles[0].Get(), houseB->profiles[0].Get());

  // Awake ran in the live scene with references already in place; the inactive kitchen's lamp
  // has not woken.
  EXPECT_TRUE(houseA->frontDoor->awakeSawLamp);
  // Each house has two lamps, one on the front door and one in the inactive kitchen. Only the
  // first wakes, so two copies give 2.
  EXPECT_EQ(runtime_.Global<test::HookCounts>().awakes, 2) << "one active lamp per copy";

  EXPECT_FALSE(houseA->kitchenLamp->Enabled()) << "a disabled behaviour stays disabled in its copies";
  EXPECT_TRUE(houseA->frontDoor->Enabled());

  // Writes to one copy at two depths, the door and the lamp it refers to, then reads the other
  // copy and the template. A shared component or a leak back into the prefab would show up as 99
  // or 9.
  houseA->frontDoor->id = 99;
  houseA->frontDoor->lamp->intensity = 9.0f;
  EXPECT_EQ(houseB->frontDoor->id, 1);
  EXPECT_EQ(houseB->frontDoor->lamp->intensity, 0.5f);
  EXPECT_EQ(store_.Load<GameObject>("Prefabs/House")->GetComponent<TestHouse>()->frontDoor->id, 1);

  // Destroying one copy leaves the other whole.
  Ref<TestDoor> doorOfA = houseA->frontDoor;
  // Once this returns, houseA points at a destroyed component and must not be used. That is why
  // the door was first copied into a separate Ref, which reads as null after its target is gone.
  scene.DestroyImmediate(*a);
  EXPECT_EQ(doorOfA.Get(), nullptr);
  ASSERT_NE(houseB->frontDoor.Get(), nullptr);
  EXPECT_NE(houseB->frontDoor->lamp.Get(), nullptr);
  EXPECT_EQ(houseB->frontDoor->hinge->GetGameObject().Name(), "Hinge");
}

TEST_F(AssetStoreTest, FolderLoadsInAssetNameOrderAndByType) {
  std::vector<TestProfile*> profiles = store_.LoadAll<TestProfile>("GhostProfiles");
  std::vector<std::string> names;
  for (TestProfile* p : profiles) names.push_back(p->ghostName);
  // Byte order: capitals first; the prefab in the folder is not a profile.
  EXPECT_EQ(names, (std::vector<std::string>{"Banshee", "Demon", "Poltergeist", "wraith"}));
  // Index 2 is Poltergeist in the sorted order checked above, so this also ties the loaded fields
  // to the right asset.
  EXPECT_EQ(profiles[2]->evidence, (std::vector<int>{2, 3, 4}));
  // The vectors hold pointers, so equality means the same shared objects in the same order; a
  // trailing slash does not cause a second load.
  EXPECT_EQ(store_.LoadAll<TestProfile>("GhostProfiles/"), profiles);

  std::vector<GameObject*> prefabs = store_.LoadAll<GameObject>("GhostProfiles");
  // The same folder yields a different list for a different type: here only the prefab, which the
  // profile query left out.
  ASSERT_EQ(prefabs.size(), 1u);
  EXPECT_EQ(prefabs[0]->Name(), "Preview");
  EXPECT_EQ(store_.PathsIn("Prefabs"),
            (std::vector<std::string>{"Prefabs/Door", "Prefabs/Ghost", "Prefabs/House"}));
  // A missing folder gives an empty list and, as the next check shows, no log message. A missing
  // single asset, by contrast, logs an error.
  EXPECT_TRUE(store_.LoadAll<TestProfile>("NoSuchFolder").empty());
  EXPECT_TRUE(capture_.Messages().empty());
}

TEST_F(AssetStoreTest, ValueRecordsAndTypedResults) {
  const TestLightingSet* night = store_.LoadRecord<TestLightingSet>("Lighting/Night");
  ASSERT_NE(night, nullptr);
  EXPECT_EQ(night->label, "Night");
  EXPECT_EQ(night->ambient, 0.2f);
  EXPECT_EQ(night->probes, (std::vector<glm::vec3>{{0, 0, 1}, {0.5f, 0.5f, 0.5f}}));
  // Records are shared like other assets: a second load returns the same address, not an equal
  // copy.
  EXPECT_EQ(store_.LoadRecord<TestLightingSet>("Lighting/Night"), night);

  // Each load goes through a different template argument or method. Wrapping it in a function
  // returning bool lets one table hold them all beside the error each must log.
  struct Case {
    std::function<bool()> load;
    std::string error;
  };
  // The cases cover a wrong asset type, a missing root component, a record loaded as an object, an
  // object loaded as a record, and a path with no asset. In the first four the asset exists, so
  // the message must say what it is or lacks.
  const Case cases[] = {
      {[&] { return store_.Load<TestProfile>("Prefabs/Door") != nullptr; },
       "Assets: Prefabs/Door is a GameObject, not a TestProfile"},
      {[&] { return store_.Load<TestHouse>("Prefabs/Door") != nullptr; },
       "Assets: Prefabs/Door: the prefab's root has no TestHouse component"},
      {[&] { return store_.Load("Lighting/Night") != nullptr; },
       "Assets: Lighting/Night is a TestLightingSet record; load it with LoadRecord"},
      {[&] { return store_.LoadRecord<TestLightingSet>("GhostProfiles/Demon") != nullptr; },
       "Assets: GhostProfiles/Demon is a TestProfile, not a TestLightingSet record"},
      {[&] { return store_.Load("Prefabs/Nothing") != nullptr; },
       "Assets: no asset \"Prefabs/Nothing\" (looked in assets)"},
  };
  for (const Case& c : cases) {
    // Without this, a message left by an earlier case could satisfy the check for a later one.
    capture_.Clear();
    EXPECT_FALSE(c.load()) << c.error;
    EXPECT_TRUE(capture_.Contains(LogLevel::Error, c.error))
        << (capture_.Messages().empty() ? "no message" : capture_.Messages()[0].text);
  }
}

}  // namespace
}  // namespace sh
