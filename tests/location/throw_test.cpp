// Throwable things in the cottage, in a room of one: a player's use changes nothing, the ghost's
// throw gives the item a body and sends it up and forward, its landing (its second collision) sounds
// once, and a crashable item is gone once it lies still.

#include <gtest/gtest.h>

#include "location/location_fixture.h"
#include "location/system_interactive.h"
#include "location/throwable_item.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace location_test {
namespace {

// Googletest builds a fresh fixture for each test, so the world, the items' collision counts and
// the sound total start over and no throw leaks into the next test.
class Throws : public ::testing::Test {
 protected:
  // The path must name an existing item, because the result of Find is dereferenced without a
  // check.
  ThrowableItem& Item(std::string_view path) { return *world.Find<ThrowableItem>(path); }
  SystemInteractive& System() { return *world.Scene().FindObjectOfType<SystemInteractive>(); }
  // A running total since the world was built, not a count since the last call. An unchanged total
  // after another collision therefore means that collision was silent.
  int Impacts() { return world.Services().Starts("ImpactWood"); }

  CottageWorld world;
};

TEST_F(Throws, APlayersUseIsSentButMovesNothing) {
  ThrowableItem& cup = Item("Cup");
  const glm::vec3 before = cup.GetTransform().Position();
  cup.InformToAct();
  world.RunSeconds(1.f);
  EXPECT_EQ(cup.GetComponent<sh::Rigidbody>(), nullptr);
  EXPECT_EQ(cup.GetTransform().Position(), before);
  EXPECT_EQ(Impacts(), 0);
}

TEST_F(Throws, TheGhostsThrowFliesUpAndForwardAndItsLandingSoundsOnce) {
  ThrowableItem& cup = Item("Cup");
  const glm::vec3 start = cup.GetTransform().Position();
  System().TriggerThrow(kCup);
  ASSERT_NE(cup.GetComponent<sh::Rigidbody>(), nullptr);
  EXPECT_EQ(cup.rigidbody.Get(), cup.GetComponent<sh::Rigidbody>());
  // The flight is sampled while the cup is still climbing. Before the 3 s run further down it has
  // come back to the floor, where the height could no longer prove a throw.
  world.RunSeconds(0.2f);
  EXPECT_GT(cup.GetTransform().Position().y, start.y + 0.2f) << "in the air";
  EXPECT_GT(cup.GetTransform().Position().z, start.z + 0.2f) << "along its forward";
  EXPECT_NEAR(cup.GetTransform().Position().x, start.x, 0.05f);
  EXPECT_EQ(Impacts(), 0) << "resting on the floor when thrown was the first collision, not a landing";
  world.RunSeconds(3.f);
  EXPECT_GE(cup.collisionCount, 1);
  EXPECT_EQ(Impacts(), 1);
  EXPECT_GT(cup.GetTransform().Position().z, start.z + 1.f);
  EXPECT_TRUE(cup.IsAlive()) << "a cup is not crashable";
}

TEST_F(Throws, TheSurfaceAnItemRestedOnIsNoLanding) {
  ThrowableItem& cup = Item("Cup");
  // The cup gets its body half a second before the throw, so it has already settled against its
  // surface when it is thrown. That earlier contact must not use up the one landing sound.
  cup.GetGameObject().AddComponent<sh::Rigidbody>();
  world.RunSeconds(0.5f);
  System().TriggerThrow(kCup);
  EXPECT_EQ(cup.GetComponents<sh::Rigidbody>().size(), 1u) << "the body it has is used";
  world.RunSeconds(0.2f);
  EXPECT_EQ(Impacts(), 0);
  world.RunSeconds(3.f);
  EXPECT_EQ(Impacts(), 1);
}

TEST_F(Throws, OnlyACollisionMovingIntoSomethingIsTheLanding) {
  ThrowableItem& cup = Item("Cup");
  System().TriggerThrow(kCup);
  // Collisions are handed to the item directly and the world is not run in between, so physics
  // adds none of its own and the count at the end is exact. The contact normal points up, so a
  // negative y in the relative velocity means moving into the surface: (0, -3, 1) lands, (0, 3, 3)
  // leaves.
  auto meet = [&](glm::vec3 relativeVelocity) {
    sh::Collision collision;
    collision.relativeVelocity = relativeVelocity;
    collision.contacts.push_back(sh::ContactPoint{cup.GetTransform().Position(), {0, 1, 0}, 0.f});
    sh::BehaviourDispatch::CollisionEnter(cup, collision);
  };
  meet({0, 3, 3});  // leaving the floor it rested on
  meet({0, 0.1f, 0});  // lying on something
  EXPECT_EQ(Impacts(), 0);
  meet({0, -3, 1});
  EXPECT_EQ(Impacts(), 1);
  meet({0, -1, 0});  // a bounce after the landing
  EXPECT_EQ(Impacts(), 1);
  // The silent collisions are counted too, so the count alone cannot tell whether the landing has
  // sounded.
  EXPECT_EQ(cup.collisionCount, 4);
}

TEST_F(Throws, ACrashableItemIsDestroyedOnceItLiesStill) {
  // The capture starts before the throw so that it covers the flight and the destruction as well.
  sh::LogCapture log(world.Runtime().Log());
  System().TriggerThrow(kVase);
  world.RunSeconds(0.2f);
  // Still present in the air, so its absence later comes from lying still and not from the throw
  // itself.
  EXPECT_NE(world.Scene().Find("Vase"), nullptr);
  world.RunSeconds(6.f);
  EXPECT_EQ(world.Scene().Find("Vase"), nullptr);
  EXPECT_EQ(Impacts(), 1);
  EXPECT_FALSE(log.ContainsFragment("refused")) << log.Messages().size();
}

TEST_F(Throws, ImpactSoundNeedsAClip) {
  ThrowableItem& cup = Item("Cup");
  cup.PlayImpactSound();
  EXPECT_EQ(Impacts(), 1);
  cup.impactSound.Reset();
  cup.PlayImpactSound();
  EXPECT_EQ(Impacts(), 1);
}

}  // namespace
}  // namespace location_test
