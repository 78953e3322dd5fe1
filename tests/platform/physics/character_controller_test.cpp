// The character controller in the authored two-room fixture: walls stop it, it slides along them,
// it climbs the stair and walks through the door, a ledge higher than its step is a wall, it falls
// at a constant speed, the door's trigger sees it pass once, and bad moves do nothing.

#include <gtest/gtest.h>

#include <limits>

#include "physics_test_support.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"

namespace sh::test {
namespace {

// Moves its controller the way the player does each frame: a walk, then a constant fall.
class Walker : public Behaviour {
  SH_CLASS(Walker, Behaviour)

 public:
  // In units per second; Update scales it by the frame time.
  glm::vec3 velocity{0.f};
  // When false, only the walk is skipped and the fall still runs, which gives a straight drop.
  bool walk = true;
  float highest = -1e9f;

 protected:
  void Update() override {
    auto* controller = GetComponent<CharacterController>();
    const float dt = GetRuntime().Time().DeltaTime();
    // The walk goes first and the fall last, so after a frame IsGrounded and Velocity on the
    // controller tell of the downward move.
    if (walk) controller->Move(velocity * dt);
    // Gravity is used here as a velocity and never accumulated: 9.81 * 0.02 gives the same 0.196 m
    // drop each frame.
    controller->Move(Physics::Of(GetRuntime()).Gravity() * dt);
    // Sampled after both moves, so it is the height the frame ended at, not a peak between the
    // two.
    highest = std::max(highest, GetTransform().Position().y);
  }
};
SH_DESCRIBE(Walker) {}

// Loads the authored rooms and puts a Walker on their player. The assertions in SetUp are fatal,
// so a missing prefab, player or controller ends the test before its body uses a null pointer.
class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(world.Instantiate("Prefabs/TwoRooms"), nullptr);
    player_ = world.Find("TwoRooms/Player");
    ASSERT_NE(player_, nullptr);
    controller_ = player_->GetComponent<CharacterController>();
    ASSERT_NE(controller_, nullptr);
    walker_ = &player_->AddComponent<Walker>();
  }
  // Places the player, sets its walk, runs the world and returns where it ended. The scene is kept
  // between calls, so one test can walk several routes; the velocity also stays set afterwards.
  glm::vec3 WalkFrom(const glm::vec3& start, const glm::vec3& velocity, float seconds) {
    player_->GetTransform().SetPosition(start);
    walker_->velocity = velocity;
    // Cleared after each placement so that a height from an earlier walk does not count in this
    // one.
    walker_->highest = -1e9f;
    world.RunSeconds(seconds);
    return player_->GetTransform().Position();
  }

  FixtureWorld world;
  GameObject* player_ = nullptr;
  CharacterController* controller_ = nullptr;
  Walker* walker_ = nullptr;
};

TEST_F(ControllerTest, TheAuthoredControllerKeepsItsFields) {
  EXPECT_EQ(controller_->Radius(), 0.3f);
  EXPECT_EQ(controller_->Height(), 1.8f);
  // Half of the 1.8 height is 0.9, which puts the feet at the object's origin; that is why
  // standing on the ground floor reads as y = 0.
  EXPECT_EQ(controller_->Center(), glm::vec3(0, 0.9f, 0));
  EXPECT_EQ(controller_->StepOffset(), 0.3f);
  EXPECT_EQ(controller_->SkinWidth(), 0.02f);
  EXPECT_EQ(player_->Layer(), 8);
}

TEST_F(ControllerTest, WallsStopIt) {
  struct Case {
    const char* name;
    glm::vec3 start;
    glm::vec3 velocity;
    // An index into the vector: 0 is x and 2 is z.
    int axis;
    float limit;  // the centre stays this side of the wall, a radius and a skin away
  };
  const Case cases[] = {
      {"west wall", {-2, 0, 0}, {-3, 0, 0}, 0, -3.f + 0.3f},
      {"south wall", {-2, 0, -2}, {0, 0, -3}, 2, -3.f + 0.3f},
      {"wall between the rooms", {1, 0, -2}, {3, 0, 0}, 0, 2.9f - 0.3f},
  };
  for (const Case& c : cases) {
    // Two seconds at 3 m/s would cover 6 m, while the farthest wall is under 2 m away, so every
    // case ends pressed against its wall.
    const glm::vec3 end = WalkFrom(c.start, c.velocity, 2.f);
    // Multiplying by the sign makes larger mean farther towards the wall in either direction. For
    // the west wall an end of -2.68 becomes 2.68 against a limit of 2.7.
    const float sign = c.velocity[c.axis] < 0.f ? -1.f : 1.f;
    EXPECT_LE(end[c.axis] * sign, c.limit * sign + 1e-3f) << c.name;
    EXPECT_GE(end[c.axis] * sign, c.limit * sign - 0.05f) << c.name << ": it walked up to the wall";
    EXPECT_NEAR(end.y, 0.f, 0.03f) << c.name;
    EXPECT_TRUE(controller_->IsGrounded()) << c.name;
  }
}

TEST_F(ControllerTest, ItSlidesAlongAWall) {
  const glm::vec3 end = WalkFrom({-2.5f, 0, -2}, {-3, 0, 2}, 1.f);
  // The wall takes the x part of the walk, while z still gains 2 m/s for 1 s, from -2 to 0.
  EXPECT_NEAR(end.x, -2.7f, 0.05f) << "held off the wall";
  EXPECT_NEAR(end.z, 0.f, 0.1f) << "but it kept the part of its walk along the wall";
}

TEST_F(ControllerTest, ItClimbsTheStairAndWalksThroughTheDoor) {
  // The walk is 7 m long if nothing blocks it, enough to pass x = 5. The rise of 0.6 is twice the
  // step offset, so it cannot be taken in one step.
  const glm::vec3 end = WalkFrom({0, 0, 0}, {2, 0, 0}, 3.5f);
  EXPECT_GT(end.x, 5.f) << "it reached the other room";
  EXPECT_NEAR(end.y, 0.6f, 0.03f) << "on the higher floor";
  EXPECT_NEAR(end.z, 0.f, 0.05f);
  EXPECT_LT(walker_->highest, 0.66f) << "it stepped, it did not fly";
}

TEST_F(ControllerTest, ALedgeHigherThanItsStepIsAWall) {
  // The stair's top step stands 0.6 high beside the door; the controller steps 0.3.
  const glm::vec3 end = WalkFrom({2.7f, 0, -1.5f}, {0, 0, 2}, 1.5f);
  // The ledge's face is at z = -0.7 and the centre stops a radius short of it. Unhindered, 3 m of
  // walking would have ended at 1.5.
  EXPECT_NEAR(end.z, -0.7f - 0.3f, 0.05f);
  EXPECT_NEAR(end.y, 0.f, 0.03f);
}

TEST_F(ControllerTest, ItFallsAtAConstantSpeedAndLands) {
  walker_->walk = false;
  player_->GetTransform().SetPosition({-1, 3, -1});
  const float perFrame = 9.81f * kStep;
  float last = 3.f;
  int falling = 0;
  // The fall of 3 m at 0.196 m per frame takes about 16 frames; the cap only ends the loop if the
  // controller never lands.
  for (int frame = 0; frame < 100 && !controller_->IsGrounded(); ++frame) {
    world.Run(1);
    const float y = player_->GetTransform().Position().y;
    // The landing frame is left out, because the floor cuts its move short and the drop would not
    // match perFrame.
    if (!controller_->IsGrounded()) {
      EXPECT_NEAR(last - y, perFrame, 1e-4f) << "frame " << frame;
      ++falling;
    }
    last = y;
  }
  EXPECT_GT(falling, 10);
  EXPECT_TRUE(controller_->IsGrounded());
  EXPECT_NEAR(player_->GetTransform().Position().y, 0.f, 0.03f);
  // The tolerance leaves room for the short stretch travelled in the landing frame, while an uncut
  // fall would read about -9.81.
  EXPECT_NEAR(controller_->Velocity().y, 0.f, 2.f) << "the last move was cut short by the floor";
}

TEST_F(ControllerTest, TheDoorTriggerSeesThePlayerPassOnce) {
  GameObject* zone = world.Find("TwoRooms/DoorZone");
  ASSERT_NE(zone, nullptr);
  auto& recorder = zone->AddComponent<ContactRecorder>();
  WalkFrom({1.5f, 0, 0}, {2, 0, 0}, 2.f);
  // The controller makes two moves per frame, yet the whole passage must give a single enter and a
  // single exit.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"Enter:Player", "Exit:Player"}));
}

TEST_F(ControllerTest, BadMovesDoNothing) {
  // No frame is run in this test either, so the direct calls to Move are the only ones made.
  walker_->SetEnabled(false);
  player_->GetTransform().SetPosition({-1, 0, -1});
  LogCapture log(world.runtime.Log());
  EXPECT_EQ(controller_->Move({std::numeric_limits<float>::quiet_NaN(), 0, 0}), CollisionFlags::None);
  EXPECT_TRUE(log.ContainsFragment("CharacterController 'Player': Move by"));
  controller_->SetEnabled(false);
  controller_->Move({1, 0, 0});
  EXPECT_TRUE(log.ContainsFragment("CharacterController 'Player' is not active; Move does nothing."));
  // Checked once for both calls and without a tolerance: neither the NaN nor the disabled
  // controller may shift the player at all.
  EXPECT_EQ(player_->GetTransform().Position(), glm::vec3(-1, 0, -1));
}

}  // namespace
}  // namespace sh::test
