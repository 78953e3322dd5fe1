// Rooms, hiding places and the hidden room: the cottage's rooms as its file authors them, which room
// a point is in, floors, the choice of one hidden room (the same on every peer), and boxes that
// follow only their object's position.

#include <set>

#include <gtest/gtest.h>

#include "location/door.h"
#include "location/light_manager.h"
#include "location/light_switcher.h"
#include "location/location_fixture.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "location/throwable_item.h"

namespace location_test {
namespace {

// Not the id of any room in these tests, so it can stand for "no room" in the tables.
constexpr int kNoRoom = 0;
constexpr int kHall = 1, kKitchen = 2, kBedroom = 3;
const std::set<int> kHiddenRooms = {10, 11, 12};

// Turns the null that GetRoom gives outside every room into kNoRoom, so the tables compare plain
// numbers and a failure prints both ids.
int RoomIdAt(sh::Scene& scene, glm::vec3 point) {
  Room* room = RoomManager::GetRoom(scene, point);
  return room ? room->id() : kNoRoom;
}

TEST(Rooms, TheCottageFileGivesEveryAuthoredField) {
  CottageWorld world;
  Room* hall = world.Find<Room>("House/Hall");
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->id(), kHall);
  EXPECT_TRUE(hall->allowGhostSpawn);
  ASSERT_EQ(hall->navigationPoints.size(), 2u);
  // Compared by address: the authored reference must have been resolved to the transform of that
  // very child in this scene.
  EXPECT_EQ(hall->navigationPoints[1].Get(), &world.Scene().Find("House/Hall/NavB")->GetTransform());
  ASSERT_EQ(hall->externalNavigationPoints.size(), 1u);
  EXPECT_EQ(hall->bounds.size, glm::vec3(4.f, 2.7f, 4.f));

  Room* kitchen = world.Find<Room>("House/Kitchen");
  ASSERT_NE(kitchen, nullptr);
  ASSERT_EQ(kitchen->additionalBounds.size(), 1u);
  ASSERT_EQ(kitchen->ThrowableItems().size(), 2u);
  EXPECT_EQ(kitchen->ThrowableItems()[0].Get(), world.Find<ThrowableItem>("Cup"));
  EXPECT_EQ(world.Find<ThrowableItem>("Vase")->throwForce, 3.f);
  EXPECT_TRUE(world.Find<ThrowableItem>("Vase")->isCrashable);

  Door* kitchenDoor = world.Find<Door>("House/KitchenDoor");
  ASSERT_NE(kitchenDoor, nullptr);
  EXPECT_TRUE(kitchenDoor->mirror && kitchenDoor->main() && !kitchenDoor->isSecretDoor);
  EXPECT_TRUE(world.Find<Door>("Wardrobe/WardrobeDoor")->isWardrobe);
  ASSERT_EQ(world.Find<Haven>("Wardrobe")->doors.size(), 1u);
  EXPECT_EQ(world.Find<Haven>("Wardrobe")->doors[0].Get(), world.Find<Door>("Wardrobe/WardrobeDoor"));

  auto* lights = world.Scene().FindObjectOfType<LightManager>();
  ASSERT_NE(lights, nullptr);
  // Fatal, since the references are followed right below.
  ASSERT_TRUE(lights->customLightmapOn && lights->customLightmapOff && lights->emissionMaterial);
  EXPECT_EQ(lights->customLightmapOn->probes.size(), 2u);
  EXPECT_EQ(world.Find<LightSwitcher>("HallSwitch")->lightOn.Get(), world.Scene().Find("HallSwitch/On"));
}

TEST(Rooms, PointsResolveToTheFirstRoomWhoseBoxHoldsThem) {
  CottageWorld world;
  RoomManager* rooms = world.Scene().FindObjectOfType<RoomManager>();
  ASSERT_NE(rooms, nullptr);
  struct Case {
    const char* name;
    glm::vec3 point;
    int room;
  };
  // Faces count as inside, so the point at x = 2 lies in both the hall and the kitchen and only
  // the list order decides. The hall's box ends below 2.8, which leaves a gap before the bedroom
  // that belongs to no room.
  const Case cases[] = {
      {"middle of the hall", {0, 1, 0}, kHall},
      {"in the pantry only (an additional box of the kitchen)", {4, 1, 3}, kKitchen},
      {"on the face hall and kitchen share: the hall is listed first", {2, 1, 0}, kHall},
      {"upstairs", {0, 4, 0}, kBedroom},
      {"between the floors, above the hall's box", {0, 2.8f, 0}, kNoRoom},
      {"out in the garden", {0, 1, 9}, kNoRoom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RoomIdAt(world.Scene(), c.point), c.room);
    // IsInHouse has to agree with GetRoom for each point, also in the gap between the floors.
    EXPECT_EQ(rooms->IsInHouse(c.point), c.room != kNoRoom);
  }
}

TEST(Rooms, OneRoomAndOneFloorNeedBothPointsInRooms) {
  CottageWorld world;
  RoomManager* rooms = world.Scene().FindObjectOfType<RoomManager>();
  ASSERT_NE(rooms, nullptr);
  const glm::vec3 hall{0, 1, 0}, kitchen{4, 1, 0}, pantry{4, 1, 3}, bedroom{0, 4, 0}, garden{0, 0.5f, 9},
      road{9, 0.5f, 9};
  struct Case {
    const char* name;
    glm::vec3 a, b;
    bool oneRoom, sameFloor;
  };
  // The garden and the hall are both at ground level, and the hall is on floor 0. If a point
  // outside were given floor 0 by default, the garden cases would wrongly share a floor; two
  // points outside must not count as one room either.
  const Case cases[] = {
      {"kitchen and its pantry", kitchen, pantry, true, true},
      {"hall and kitchen: two rooms, one floor", hall, kitchen, false, true},
      {"hall and bedroom", hall, bedroom, false, false},
      {"garden and hall (floor 0): outside is on no floor", garden, hall, false, false},
      {"hall and garden", hall, garden, false, false},
      {"two points outside", garden, road, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rooms->IsInOneRoom(c.a, c.b), c.oneRoom);
    EXPECT_EQ(rooms->IsOnSameFloor(c.a, c.b), c.sameFloor);
  }
}

TEST(HiddenRoom, ExactlyOneCandidateStaysOnItsDoorInactiveAndOnlyItsVolumeCounts) {
  CottageWorld world;
  RoomManager* rooms = world.Scene().FindObjectOfType<RoomManager>();
  ASSERT_NE(rooms, nullptr);
  // Fatal, because the chosen room is read on the next line.
  ASSERT_TRUE(rooms->activeSecretRoom);
  const int chosen = rooms->activeSecretRoom->id();
  EXPECT_TRUE(kHiddenRooms.contains(chosen));

  int active = 0;
  // The argument includes inactive objects. The candidates that were not chosen are switched off,
  // so without it the loop would never reach them.
  for (Room* room : world.Scene().FindObjectsOfType<Room>(true)) {
    if (!room->isSecretRoom) continue;
    SCOPED_TRACE(room->id());
    EXPECT_EQ(room->GetGameObject().ActiveSelf(), room->id() == chosen);
    active += room->GetGameObject().ActiveSelf() ? 1 : 0;
    // Inside every candidate's box: only the chosen one answers.
    EXPECT_EQ(RoomIdAt(world.Scene(), room->GetTransform().Position() + glm::vec3(0, 1, 0)),
              room->id() == chosen ? chosen : kNoRoom);
    ASSERT_TRUE(room->secretDoor);
    // Holds for the chosen room's door too: being chosen switches on the room's object, while its
    // door waits for ActivateSecretDoor.
    EXPECT_FALSE(room->secretDoor->isActive);
  }
  EXPECT_EQ(active, 1);
  EXPECT_EQ(world.Find<Door>("House/HallDoor")->isActive, true) << "ordinary doors are left alone";
}

TEST(HiddenRoom, TheChoiceIsADrawOverEveryCandidate) {
  std::set<int> seen;
  // Stops as soon as all three have turned up. With an even draw, 40 seeds would miss one of them
  // about 3 times in 10 million, and as the seeds are fixed, each run gives the same result.
  for (std::uint32_t seed = 1; seed <= 40 && seen.size() < kHiddenRooms.size(); ++seed) {
    CottageWorld world(seed);
    seen.insert(world.Scene().FindObjectOfType<RoomManager>()->activeSecretRoom->id());
  }
  EXPECT_EQ(seen, kHiddenRooms);
}

TEST(HiddenRoom, EveryPeerSwitchesOnTheSameRoom) {
  // Each name is hashed into another seed, so the agreement is tested for several draws and not
  // for one lucky one.
  for (const char* roomName : {"ABC12", "QRS07", "XYW88"}) {
    SCOPED_TRACE(roomName);
    CottageTeam team(4, roomName);
    ASSERT_TRUE(team.Start()) << team.Error();
    std::set<int> chosen;
    std::set<std::string> logged;
    for (int p = 0; p < team.Count(); ++p) {
      RoomManager* rooms = team[p].GetScene().FindObjectOfType<RoomManager>();
      // Checked for each peer before its choice is read, because a set would not show that a peer
      // is missing.
      ASSERT_TRUE(rooms && rooms->activeSecretRoom) << "peer" << p;
      chosen.insert(rooms->activeSecretRoom->id());
      for (const sh::LogMessage& m : team[p].Logged().Messages())
        if (m.text.starts_with("Active Secret Room ID: ")) logged.insert(m.text);
    }
    // Equal values collapse in a set, so a size of one means that all four peers agree. The log
    // texts are compared in the same way.
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_EQ(logged.size(), 1u);
  }
}

// A room and a haven built in code, turned and scaled: their boxes follow only the position.
class LooseBoxes : public ::testing::Test {
 protected:
  LooseBoxes() {
    // Objects are created with this runtime as the current one; the scope ends with the
    // constructor, so a test that needs it opens its own.
    sh::Runtime::Scope scope(runtime);
    sh::GameObject& roomObject = runtime.ActiveScene().CreateGameObject("Shed");
    roomObject.GetTransform().SetPosition({10, 0, 0});
    // The turn and the scale are there to be ignored. They are large enough that a box which
    // followed them would give other answers in the table below.
    roomObject.GetTransform().SetEulerAngles({0, 45, 0});
    roomObject.GetTransform().SetLocalScale({3, 3, 3});
    room = &roomObject.AddComponent<Room>();
    // At position (10, 0, 0) this spans x 9 to 11, y 0 to 2 and z -2 to 2.
    room->bounds = AxisBox{{0, 1, 0}, {2, 2, 4}};
    // The creation order matters: Closet comes first and must win where the two overlap.
    for (const char* name : {"Closet", "InnerCloset"}) {
      sh::GameObject& havenObject = runtime.ActiveScene().CreateGameObject(name);
      havenObject.GetTransform().SetPosition({10, 0, 1});
      havens.push_back(&havenObject.AddComponent<Haven>());
    }
    // From position (10, 0, 1), this one spans x 9.5 to 10.5, y 0 to 2 and z 0.5 to 1.5. The inner
    // one spans x 9.75 to 10.25, y 0 to 1 and z 0.75 to 1.25, wholly inside the first.
    havens[0]->bounds = AxisBox{{0, 1, 0}, {1, 2, 1}};
    havens[1]->bounds = AxisBox{{0, 0.5f, 0}, {0.5f, 1, 0.5f}};
  }
  sh::Runtime runtime{"boxes"};
  Room* room = nullptr;
  std::vector<Haven*> havens;
};

TEST_F(LooseBoxes, OnlyTheObjectsPositionMovesItsBoxes) {
  struct Case {
    const char* name;
    glm::vec3 point;
    bool inRoom;
  };
  // The far corner is 0.9 and 1.9 from the centre; in a box turned 45 degrees it would be 1.98 off
  // along the short side, whose half is 1. The point at 11.3 would be 0.14 and 1.7 off, so the
  // turned box would hold it. At 12.5 the distance is 2.5, inside only if the half of 1 grew to 3.
  const Case cases[] = {
      {"centre", {10, 1, 0}, true},
      {"corner on the faces", {11, 2, 2}, true},
      {"a far corner, which a box turned 45 degrees would not reach", {9.1f, 1, 1.9f}, true},
      {"beyond the box along x, which a box turned 45 degrees would hold", {11.3f, 1, 1.1f}, false},
      {"where only a scaled box would reach", {12.5f, 1, 0}, false},
      {"below the floor", {10, -0.1f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(room->Contains(c.point), c.inRoom);
  }
}

TEST_F(LooseBoxes, TheFirstHavenListedThatHoldsThePointIsTheOne) {
  // FindHaven and IsInHaven take no scene, so the current runtime tells them where to look.
  sh::Runtime::Scope scope(runtime);
  EXPECT_EQ(Haven::FindHaven({10, 0.5f, 1}), havens[0]) << "both hold it; the first listed wins";
  // z = 1.4 is past the inner closet's 1.25, so only the first haven holds this point.
  EXPECT_EQ(Haven::FindHaven({10, 0.9f, 1.4f}), havens[0]);
  // A corner of the first haven, where three faces meet: faces count as inside for havens as they
  // do for rooms.
  EXPECT_TRUE(Haven::IsInHaven({10.5f, 0.f, 1.5f}));
  EXPECT_FALSE(Haven::IsInHaven({10, 2.2f, 1}));
  havens[0]->GetGameObject().SetActive(false);
  EXPECT_EQ(Haven::FindHaven({10, 0.5f, 1}), havens[1]) << "an inactive haven hides nobody";
}

TEST(HiddenRoom, AHouseWithoutCandidatesChoosesNothingAndSaysNothing) {
  sh::Runtime runtime("plain");
  sh::LogCapture log(runtime.Log());
  sh::Runtime::Scope scope(runtime);
  sh::Scene& scene = runtime.ActiveScene();
  {
    // The inner block closes the loading scope before the checks, which look at the finished
    // scene.
    sh::Scene::LoadingScope loading(scene);
    scene.CreateGameObject("Hall").AddComponent<Room>();
    scene.CreateGameObject("Rooms").AddComponent<RoomManager>();
  }
  // The hall is not marked as a secret room, so there is nothing to draw from and the reference
  // stays empty.
  EXPECT_FALSE(scene.FindObjectOfType<RoomManager>()->activeSecretRoom);
  EXPECT_FALSE(log.ContainsFragment("Active Secret Room"));
}

}  // namespace
}  // namespace location_test
