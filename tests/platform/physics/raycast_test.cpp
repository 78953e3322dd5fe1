// Ray casts: the nearest collider on a camera's ray through the screen centre, what distance,
// layers and triggers let through, rays that start inside a collider, and rays that are not rays.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "physics_test_support.h"
#include "platform/physics/physics.h"

namespace sh::test {
namespace {

// Ordered comparisons with NaN are false, so a range check such as `distance <= 0` does not catch
// it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class RaycastTest : public ::testing::Test {
 protected:
  // Lines three boxes up along +Z. A box reaches half its size either side of its centre, so the
  // front faces are at 1.5 (Zone, a trigger), 4.5 (Near) and 9 (Far), the distances expected
  // below.
  void SetUp() override {
    Scene& scene = world.GetScene();
    near_ = &MakeBox(scene, "Near", {0, 0, 5}, {1, 1, 1});
    // Near gets a layer of its own so that a mask can leave it out while Far stays visible.
    near_->SetLayer(3);
    far_ = &MakeBox(scene, "Far", {0, 0, 10}, {2, 2, 2});
    GameObject& zone = MakeBox(scene, "Zone", {0, 0, 2}, {1, 1, 1});
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
  }

  // The ray of a camera at the origin looking along +Z through the middle of a 1920 x 1080 window.
  Ray CentreRay() const {
    // (960, 540) is half of 1920 x 1080, and the identity rotation leaves the camera facing +Z, so
    // the ray runs down the line of boxes.
    return math::ScreenPointToRay({0, 0, 0}, glm::quat(1, 0, 0, 0), 60.f, {1920, 1080}, {960, 540});
  }

  FixtureWorld world;
  // Must stay declared after `world`: members are initialised in declaration order, and this
  // reference is taken from the world's runtime.
  Physics& physics = Physics::Of(world.runtime);
  GameObject* near_ = nullptr;
  GameObject* far_ = nullptr;
};

TEST_F(RaycastTest, TheCameraRayThroughTheScreenCentreHitsTheNearestCollider) {
  // No mask or trigger option is given, and Zone, the closest box, is expected to be passed
  // through: by default a ray ignores triggers.
  const auto hit = physics.Raycast(CentreRay(), 100.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject.Get(), near_);
  EXPECT_EQ(hit->collider.Get(), near_->GetComponent<BoxCollider>());
  // The box has a collider but no rigidbody, so the hit reports null there.
  EXPECT_EQ(hit->rigidbody.Get(), nullptr);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
  // The normal points out of the struck face, back towards the camera.
  EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);
}

TEST_F(RaycastTest, DistanceLayersAndTriggersDecideWhatIsHit) {
  struct Case {
    const char* name;
    float maxDistance;
    LayerMask mask;
    QueryTriggers triggers;
    const char* expected;  // null: nothing
    float distance;
  };
  // The two limits of 4.4 and 4.6 bracket Near's face at 4.5. With layer 3 masked out the ray goes
  // on to Far's face at 10 - 1 = 9. Zero and negative distances are quiet misses here, unlike the
  // NaN distance tested further down.
  const Case cases[] = {
      {"stops short of the nearest", 4.4f, kAllLayers, QueryTriggers::Ignore, nullptr, 0.f},
      {"just reaches the nearest", 4.6f, kAllLayers, QueryTriggers::Ignore, "Near", 4.5f},
      {"no limit", Physics::kInfinity, kAllLayers, QueryTriggers::Ignore, "Near", 4.5f},
      {"the near layer masked out", 100.f, ~LayerBit(3), QueryTriggers::Ignore, "Far", 9.f},
      {"triggers when asked", 100.f, kAllLayers, QueryTriggers::Collide, "Zone", 1.5f},
      {"a layer nothing is on", 100.f, LayerBit(7), QueryTriggers::Collide, nullptr, 0.f},
      {"no distance", 0.f, kAllLayers, QueryTriggers::Ignore, nullptr, 0.f},
      {"negative distance", -3.f, kAllLayers, QueryTriggers::Ignore, nullptr, 0.f},
  };
  for (const Case& c : cases) {
    // The direction has length 2 on purpose: the expected distances are still in world units, so
    // Near must come back at 4.5 and not at 2.25.
    const auto hit = physics.Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, c.triggers);
    if (!c.expected) {
      // The streamed text is evaluated only when the expectation fails, which means `hit` holds a
      // value and may be dereferenced.
      EXPECT_FALSE(hit) << c.name << ": hit " << hit->gameObject->Name();
      continue;
    }
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->gameObject->Name(), c.expected) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
  }
}

TEST_F(RaycastTest, ARayStartingInsideAColliderPassesOutOfIt) {
  // The origin is Near's own centre. Near is not reported, and Far's face at 9 is 9 - 5 = 4 away.
  const auto hit = physics.Raycast({0, 0, 5}, {0, 0, 1}, 100.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject.Get(), far_);
  EXPECT_NEAR(hit->distance, 4.f, 1e-3f);
}

TEST_F(RaycastTest, CollidersMovedByCodeAreHitWhereTheyAreNow) {
  near_->GetTransform().SetPosition({3, 0, 5});  // no frame runs in between
  auto hit = physics.Raycast(CentreRay(), 100.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject.Get(), far_);
  // Disabled first and then moved back into the ray's path, so a hit on Far can only mean that the
  // disabled box was skipped.
  near_->GetComponent<BoxCollider>()->SetEnabled(false);
  near_->GetTransform().SetPosition({0, 0, 5});
  hit = physics.Raycast(CentreRay(), 100.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject.Get(), far_) << "a disabled collider is not hit";
}

TEST_F(RaycastTest, EachChangeBetweenTwoRaysIsSeenByTheSecond) {
  // The world looks again only when something moved or changed layer since its last look.
  GameObject& holder = world.GetScene().CreateGameObject("Holder");
  // The holder is still at the origin, unturned, so Near's local and world positions are both (0,
  // 0, 5). The steps below rely on that.
  near_->GetTransform().SetParent(&holder.GetTransform());
  Transform& h = holder.GetTransform();
  // Near spans x from -0.5 to 0.5, so 0.3 hits it. At a local scale of 0.1 it spans -0.05 to 0.05
  // and the same ray misses, which a ray through the middle would not show.
  const glm::vec3 origin(0.3f, 0.f, 0.f);  // off the boxes' middles, inside both
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* expected;
  };
  // The steps build on one another: each starts from the state the one before it left, so their
  // order matters.
  const Step steps[] = {
      {"nothing changed", [] {}, "Near"},
      {"its parent moved aside", [&] { h.SetPosition({3, 0, 0}); }, "Far"},
      {"its parent moved back", [&] { h.SetPosition({0, 0, 0}); }, "Near"},
      {"thinned out of the ray's way", [&] { near_->GetTransform().SetLocalScale({0.1f, 1, 1}); }, "Far"},
      {"grown again", [&] { near_->GetTransform().SetLocalScale({1, 1, 1}); }, "Near"},
      {"put on a layer the ray leaves out", [&] { near_->SetLayer(5); }, "Far"},
      {"back on its layer", [&] { near_->SetLayer(3); }, "Near"},
      {"carried by its turned parent half a metre farther",
       [&] {
         // A quarter turn about Y carries the local (0, 0, 5) to (5, 0, 0), and the holder's
         // position then brings it to (0, 0, 5.5). The front face is half a metre nearer, at 5.
         h.SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
         h.SetPosition({-5.f, 0, 5.5f});
       },
       "Near"},
  };
  for (const Step& step : steps) {
    step.change();
    // The mask leaves out layer 5 alone, so moving Near to that layer hides it while Far is still
    // hit.
    const auto hit = physics.Raycast(origin, {0, 0, 1}, 100.f, ~LayerBit(5));
    ASSERT_TRUE(hit) << step.what;
    EXPECT_EQ(hit->gameObject->Name(), step.expected) << step.what;
  }
  const auto last = physics.Raycast(origin, {0, 0, 1}, 100.f);
  ASSERT_TRUE(last);
  EXPECT_NEAR(last->distance, 5.f, 1e-3f) << "the turned parent carries the box to 5.5 m";
}

TEST_F(RaycastTest, RaysThatAreNotRaysHitNothingAndSaySo) {
  struct Case {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float distance;
  };
  const Case cases[] = {
      {"origin not a number", {kNaN, 0, 0}, {0, 0, 1}, 100.f},
      {"origin at infinity", {0, Physics::kInfinity, 0}, {0, 0, 1}, 100.f},
      {"direction not a number", {0, 0, 0}, {0, kNaN, 1}, 100.f},
      {"no direction", {0, 0, 0}, {0, 0, 0}, 100.f},
      {"distance not a number", {0, 0, 0}, {0, 0, 1}, kNaN},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the count of one below is the warnings of this ray and not a
    // running total.
    LogCapture log(world.runtime.Log());
    EXPECT_FALSE(physics.Raycast(c.origin, c.direction, c.distance)) << c.name;
    ASSERT_EQ(log.Messages().size(), 1u) << c.name;
    EXPECT_EQ(log.Messages()[0].level, LogLevel::Warning) << c.name;
    EXPECT_TRUE(log.ContainsFragment("Physics.Raycast")) << c.name;
  }
}

}  // namespace
}  // namespace sh::test
