// Rigid bodies and triggers: a thrown crate flies, lands, counts its collisions and comes to rest;
// removing its body freezes it; triggers report one enter and one exit; layers that do not collide
// pass through each other; bodies added at run time keep what they were given; bad input stays out.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "physics_test_support.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace sh::test {
namespace {

// Drives rigid bodies through short simulated scenes over a shared floor and reads the outcome
// from transforms, raycasts, body state and the events a ContactRecorder gathered. Crate()
// supplies a box with a recorder and a body, Throw() gives it an impulse, and Body() and
// Recorder() fetch those components again. Time advances through world.Run and RunSeconds, so a
// test sets up its objects, runs, and then looks. A frame lasts 0.02 s, which the expected
// distances rely on: 5 m/s is 0.1 m per frame.
class BodyTest : public ::testing::Test {
 protected:
  // The box is 1 high and centred at -0.5, so its top is at y = 0 and a resting object's height
  // equals its own half height.
  void SetUp() override { MakeBox(world.GetScene(), "Floor", {0, -0.5f, 0}, {20, 1, 20}); }

  // A 40 cm crate with a body, standing on the floor unless told otherwise.
  GameObject& Crate(const std::string& name, const glm::vec3& position = {0, 0.2f, 0}) {
    // Half of 0.4 is 0.2, hence the default height and the 0.2 that tests expect of a crate lying
    // on the floor.
    GameObject& crate = MakeBox(world.GetScene(), name, position, {0.4f, 0.4f, 0.4f});
    crate.AddComponent<ContactRecorder>();
    crate.AddComponent<Rigidbody>();
    return crate;
  }
  // Dereferences without a check, so the object must still have its body; a test that destroys the
  // body asks GetComponent itself afterwards.
  static Rigidbody& Body(GameObject& object) { return *object.GetComponent<Rigidbody>(); }
  static ContactRecorder& Recorder(GameObject& object) { return *object.GetComponent<ContactRecorder>(); }

  // What the ghost's throw does: up and forward, with a spin about the object's right.
  static void Throw(GameObject& object, float force) {
    Rigidbody& body = Body(object);
    const Transform& t = object.GetTransform();
    // The direction is not normalised: force 4 on mass 1 gives 4 m/s up and 4 m/s forward. That
    // climbs about 4 * 4 / (2 * 9.81) = 0.8 m above the start.
    body.AddForce(force * (glm::vec3(0, 1, 0) + t.Forward()), ForceMode::Impulse);
    body.AddTorque(t.Right() * force * 0.5f, ForceMode::Impulse);
  }

  FixtureWorld world;
  // Must stay declared after world, because members are initialised in declaration order and this
  // one reads world.runtime.
  Physics& physics = Physics::Of(world.runtime);
};

TEST_F(BodyTest, AThrownCrateFliesLandsCountsItsCollisionsAndComesToRest) {
  GameObject& crate = Crate("Crate");
  Throw(crate, 4.f);
  float highest = 0.f;
  // Stays -1 unless some frame sets a new highest point, so a crate that never rose cannot pass
  // for one that met the floor once.
  int collisionsInFlight = -1;
  int frames = 0;
  // The first frames are exempt from the rest check so that the loop cannot end before the throw
  // has had time to show. The cap of 500 keeps a crate that never settles from hanging the test.
  for (; frames < 500 && !(frames > 10 && Body(crate).IsAtRest()); ++frames) {
    world.Run(1);
    const float y = crate.GetTransform().Position().y;
    // The count is copied only at a new maximum, so contacts made on the way down or in lower
    // bounces do not change it.
    if (y > highest) {
      highest = y;
      collisionsInFlight = Recorder(crate).collisionEnters;
    }
  }
  const glm::vec3 end = crate.GetTransform().Position();
  EXPECT_GT(highest, 0.8f) << "it flew";
  EXPECT_EQ(collisionsInFlight, 1) << "at the top of its flight it has met only the floor it stood on";
  EXPECT_GT(end.z, 2.f) << "it flew forward";
  EXPECT_NEAR(end.y, 0.2f, 0.02f) << "it lies on the floor";
  EXPECT_LT(frames, 500) << "it came to rest within 10 s";
  // One enter came from standing on the floor at the start and at least one more from landing; a
  // tumbling box may add others, so there is no upper limit.
  EXPECT_GE(Recorder(crate).collisionEnters, 2) << "and then it landed";
  EXPECT_GE(Recorder(crate).Count("Left:Floor"), 1);
  // The two counts agree only if the floor is the one thing it ever hit.
  EXPECT_EQ(Recorder(crate).Count("Hit:Floor"), Recorder(crate).collisionEnters);
  EXPECT_LT(glm::length(Body(crate).Velocity()), Rigidbody::kRestSpeed * 2.f);
  world.RunSeconds(1.f);
  EXPECT_NEAR(crate.GetTransform().Position().z, end.z, 1e-3f) << "at rest it stays";
}

TEST_F(BodyTest, RemovingTheBodyFreezesTheObjectWhereItIs) {
  GameObject& crate = Crate("Crate");
  Throw(crate, 4.f);
  world.RunSeconds(0.3f);
  // After 0.3 s the crate should be near 0.2 + 1.2 - 0.44 = 0.96, well clear of the floor. On the
  // ground, staying still would prove nothing about the removal.
  ASSERT_GT(crate.GetTransform().Position().y, 0.5f) << "still in the air";
  world.GetScene().Destroy(Body(crate));  // takes effect at the end of the next frame
  world.Run(1);
  // Read after the extra frame, since the body may still move the crate during the frame in which
  // it is destroyed.
  const glm::vec3 frozen = crate.GetTransform().Position();
  const glm::quat turned = crate.GetTransform().Rotation();
  world.RunSeconds(1.f);
  // Compared exactly, without a tolerance: once the body is gone nothing should write to the
  // transform at all.
  EXPECT_EQ(crate.GetTransform().Position(), frozen);
  EXPECT_EQ(crate.GetTransform().Rotation(), turned);
  EXPECT_EQ(crate.GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(physics.BodyCount(), 0);
  // Its collider stays, static, where the body left it.
  const auto hit = physics.Raycast(frozen + glm::vec3(0, 3, 0), {0, -1, 0}, 10.f);
  // The ray starts 3 above the frozen crate and would also find the floor, so the next check on
  // which object was hit matters.
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject.Get(), &crate);
  EXPECT_EQ(hit->rigidbody.Get(), nullptr);
}

TEST_F(BodyTest, ABodyCarriesTheCollidersBelowItTurnedAsTheyStand) {
  GameObject& board = world.GetScene().CreateGameObject("Board");
  board.GetTransform().SetPosition({0, 2, 0});
  GameObject& plank = world.GetScene().CreateGameObject("Plank", &board.GetTransform());
  // The body sits on the board, which has no collider of its own; the plank starts half a unit
  // above it, at y = 2.5.
  plank.GetTransform().SetLocalPosition({0, 0.5f, 0});
  plank.GetTransform().SetLocalEulerAngles({0, 90, 0});
  plank.AddComponent<BoxCollider>().SetSize({2, 0.1f, 0.5f});  // turned, it runs along z
  Rigidbody& body = board.AddComponent<Rigidbody>();
  world.RunSeconds(2.f);
  // The plank's underside is 0.5 - 0.05 = 0.45 above the board's origin, so when the plank lies on
  // the floor the origin is 0.45 below it.
  EXPECT_NEAR(board.GetTransform().Position().y, -0.45f, 0.02f) << "it rests on the plank below it";
  EXPECT_EQ(plank.GetComponent<BoxCollider>()->AttachedRigidbody(), &body);
  // Turned a quarter, the plank reaches 1 either way along z but only 0.25 along x. A point 0.9
  // out is therefore over it on z and past it on x.
  auto hit = physics.Raycast({0, 5, 0.9f}, {0, -1, 0}, 10.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject.Get(), &plank);
  EXPECT_EQ(hit->rigidbody.Get(), &body);
  hit = physics.Raycast({0.9f, 5, 0}, {0, -1, 0}, 10.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->Name(), "Floor") << "the plank is narrow across x";
  // Taken out from under the body, the plank is static geometry of its own.
  plank.GetTransform().SetParent(nullptr);
  // No frame is run after the change of parent, so the attachment has to be up to date at once.
  EXPECT_EQ(plank.GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
}

TEST_F(BodyTest, ABodyAsleepOnWhatMovesOrGoesAwayWakesAndFalls) {
  // The top of the shelf is at 1.1, so a crate centred at 1.3 starts out standing on it; the table
  // is laid out the same way.
  GameObject& shelf = MakeBox(world.GetScene(), "Shelf", {0, 1, 0}, {1, 0.2f, 1});
  GameObject& table = MakeBox(world.GetScene(), "Table", {3, 1, 0}, {1, 0.2f, 1});
  GameObject& onShelf = Crate("OnShelf", {0, 1.3f, 0});
  GameObject& onTable = Crate("OnTable", {3, 1.3f, 0});
  world.RunSeconds(3.f);
  // Sleep is asserted first, because a crate still awake would fall anyway and hide a missing
  // wake-up.
  ASSERT_TRUE(Body(onShelf).IsSleeping());
  ASSERT_TRUE(Body(onTable).IsSleeping());
  // Support is lost in two ways, by a collider switched off and by a transform moved, and both
  // must wake the body above.
  shelf.GetComponent<BoxCollider>()->SetEnabled(false);
  table.GetTransform().SetPosition({3, 1, 5});  // moved away by code, as a door swings
  world.RunSeconds(1.f);
  EXPECT_NEAR(onShelf.GetTransform().Position().y, 0.2f, 0.02f);
  EXPECT_NEAR(onTable.GetTransform().Position().y, 0.2f, 0.02f);
}

TEST_F(BodyTest, ATriggerReportsOneEnterAndOneExit) {
  // The zone spans y from 1.5 to 2.5, so the ball dropped from 4 passes right through it before
  // reaching the floor.
  GameObject& zone = MakeBox(world.GetScene(), "Zone", {0, 2, 0}, {2, 1, 2});
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  zone.AddComponent<ContactRecorder>();
  GameObject& ball = world.GetScene().CreateGameObject("Ball");
  ball.GetTransform().SetPosition({0, 4, 0});
  ball.AddComponent<SphereCollider>().SetRadius(0.2f);
  ball.AddComponent<ContactRecorder>();
  ball.AddComponent<Rigidbody>();
  world.RunSeconds(3.f);
  // Comparing the whole list rules out repeated or extra events; stays are counted apart in
  // triggerStays and do not appear here.
  EXPECT_EQ(Recorder(zone).events, (std::vector<std::string>{"Enter:Ball", "Exit:Ball"}));
  EXPECT_GT(Recorder(zone).triggerStays, 0);
  // The ball is told as well. Its list is searched by name because it also records hitting the
  // floor.
  EXPECT_EQ(Recorder(ball).Count("Enter:Zone"), 1);
  EXPECT_EQ(Recorder(ball).Count("Exit:Zone"), 1);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.2f, 0.02f) << "the trigger stopped nothing; the floor did";
}

TEST_F(BodyTest, AColliderDisabledInsideATriggerLeavesIt) {
  // The zone reaches from y = -0.5 to 1.5 and so overlaps the floor too, yet the exact list below
  // names only the crate.
  GameObject& zone = MakeBox(world.GetScene(), "Zone", {5, 0.5f, 0}, {2, 2, 2});
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  zone.AddComponent<ContactRecorder>();
  GameObject& crate = Crate("Crate", {5, 0.2f, 0});
  world.RunSeconds(0.2f);
  ASSERT_EQ(Recorder(zone).events, (std::vector<std::string>{"Enter:Crate"}));
  crate.GetComponent<BoxCollider>()->SetEnabled(false);
  // The crate has not moved out, so the exit has to come from the collider being disabled, and
  // within one frame.
  world.Run(1);
  EXPECT_EQ(Recorder(zone).events, (std::vector<std::string>{"Enter:Crate", "Exit:Crate"}));
  // A trigger destroyed with something inside it tells nobody and leaves nothing behind.
  GameObject& other = Crate("Other", {5.5f, 0.2f, 0.5f});
  world.RunSeconds(0.2f);
  ASSERT_EQ(Recorder(other).Count("Enter:Zone"), 1);
  world.GetScene().Destroy(zone);
  world.RunSeconds(0.2f);
  EXPECT_EQ(Recorder(other).Count("Exit:Zone"), 0);
}

TEST_F(BodyTest, LayersThatDoNotCollidePassThroughEachOther) {
  physics.IgnoreLayerCollision(5, 0);
  // Asked in the reverse order to show that the setting belongs to the pair, not to a direction.
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(0, 5));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(5, 5));
  GameObject& ghostly = Crate("Ghostly", {0, 1, 0});
  // Set after the collider and body were added, so a change of layer has to reach components that
  // already exist.
  ghostly.SetLayer(5);
  GameObject& solid = Crate("Solid", {2, 1, 0});
  world.RunSeconds(1.5f);
  EXPECT_LT(ghostly.GetTransform().Position().y, -2.f) << "it fell through the floor";
  EXPECT_NEAR(solid.GetTransform().Position().y, 0.2f, 0.02f);
  // The ray ends at y = -5 and crosses the floor, which the mask leaves out. Free fall for 1.5 s
  // covers about 11 m, so the crate is already below its reach.
  EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.f, LayerBit(5))) << "rays keep their own mask";
  physics.IgnoreLayerCollision(5, 0, false);
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(0, 5));
}

TEST_F(BodyTest, GravityKinematicAndTeleportsAreTheCodesToDecide) {
  GameObject& floating = Crate("Floating", {0, 2, 0});
  Body(floating).SetUseGravity(false);
  GameObject& kinematic = Crate("Kinematic", {2, 2, 0});
  Body(kinematic).SetKinematic(true);
  GameObject& falling = Crate("Falling", {4, 2, 0});
  world.RunSeconds(1.f);
  EXPECT_NEAR(floating.GetTransform().Position().y, 2.f, 1e-3f);
  EXPECT_NEAR(kinematic.GetTransform().Position().y, 2.f, 1e-3f);
  EXPECT_NEAR(falling.GetTransform().Position().y, 0.2f, 0.02f);
  // Code moves the resting crate up: it goes there and falls again.
  falling.GetTransform().SetPosition({4, 3, 0});
  // Two frames of falling cost only about a centimetre, so a height between 2.8 and 3 shows both
  // that the move was kept and that gravity took over again.
  world.Run(2);
  const float y = falling.GetTransform().Position().y;
  EXPECT_LT(y, 3.f);
  EXPECT_GT(y, 2.8f);
  Body(kinematic).SetKinematic(false);
  world.RunSeconds(1.5f);
  EXPECT_NEAR(kinematic.GetTransform().Position().y, 0.2f, 0.02f) << "no longer kinematic, it falls";
}

TEST_F(BodyTest, ABodyAddedAtRunTimeTakesWhatItWasGiven) {
  // A dropped tool: a body added, then a velocity set at once.
  GameObject& tool = MakeBox(world.GetScene(), "Tool", {0, 1.5f, 0}, {0.2f, 0.2f, 0.2f});
  Rigidbody& body = tool.AddComponent<Rigidbody>();
  body.SetVelocity({0, 0, 5});
  EXPECT_TRUE(body.IsSimulated());
  world.Run(1);
  // One frame at 5 m/s is 0.1 m, so the velocity must act from the very first step after the body
  // was added.
  EXPECT_NEAR(tool.GetTransform().Position().z, 0.1f, 0.01f);
  // On an inactive object the body waits, keeping its velocity for when it starts.
  GameObject& parked = MakeBox(world.GetScene(), "Parked", {3, 1.5f, 0}, {0.2f, 0.2f, 0.2f});
  parked.SetActive(false);
  Rigidbody& waiting = parked.AddComponent<Rigidbody>();
  waiting.SetVelocity({5, 0, 0});
  waiting.AddForce({5, 0, 0}, ForceMode::Impulse);  // mass 1: another 5 m/s
  EXPECT_FALSE(waiting.IsSimulated());
  world.Run(1);
  EXPECT_EQ(parked.GetTransform().Position(), glm::vec3(3, 1.5f, 0));
  parked.SetActive(true);
  world.Run(1);
  // The stored velocity and the impulse add up to 10 m/s, or 0.2 m in the first active frame; with
  // either one lost, x would be 3.1.
  EXPECT_NEAR(parked.GetTransform().Position().x, 3.2f, 0.01f);
}

TEST_F(BodyTest, InputThatIsNotFiniteIsRefusedAndNeverReachesTheTransform) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  GameObject& crate = Crate("Crate", {0, 2, 0});
  Rigidbody& body = Body(crate);
  LogCapture log(world.runtime.Log());
  body.SetVelocity({nan, 0, 0});
  body.AddForce({0, inf, 0}, ForceMode::Impulse);
  body.AddTorque({0, 0, nan}, ForceMode::Impulse);
  body.SetMass(nan);
  // One message per refused call, four in all, with infinity treated like NaN.
  EXPECT_EQ(log.Messages().size(), 4u);
  EXPECT_EQ(body.Velocity(), glm::vec3(0.f));
  EXPECT_EQ(body.Mass(), 1.f);
  world.Run(5);
  // Saved after five ordinary frames as the last pose the body is known to have held before the
  // bad one.
  const glm::vec3 good = crate.GetTransform().Position();
  // The transform itself takes the NaN; it is the next physics step that must notice it, report it
  // and put a usable position back.
  crate.GetTransform().SetPosition({nan, 0, 0});
  log.Clear();
  world.Run(1);
  EXPECT_TRUE(log.ContainsFragment("Physics: 'Crate' was given a position or rotation that is not finite"));
  const glm::vec3 now = crate.GetTransform().Position();
  EXPECT_TRUE(std::isfinite(now.x) && std::isfinite(now.y) && std::isfinite(now.z));
  EXPECT_NEAR(now.x, good.x, 1e-3f);
  EXPECT_LT(now.y, good.y) << "and it falls on from where it was";
}

}  // namespace
}  // namespace sh::test
