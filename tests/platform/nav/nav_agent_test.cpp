// The NavAgent in the authored two-room fixture: it walks from one room through the door gap and
// up the stair into the other and stops within its stopping distance, reports what is left of its
// path, warps, stops and resumes, changes speed mid-walk, and refuses what makes no sense.

#include <gtest/gtest.h>

#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "nav_test_support.h"
#include "platform/prefs/temp_folder.h"

namespace sh::test {
namespace {

// NaN makes every ordered comparison false, so a guard like "speed < 0" lets it through. The tests
// feed it in where the agent has to check for finiteness itself.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each test gets a freshly loaded scene and an agent known to be on the mesh. A fatal failure in
// SetUp skips the test body, so the tests use the agent pointer without checking it again.
class AgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(world.LoadScene("Scenes/Haunt", error)) << error;
    ASSERT_TRUE(world.Nav().HasMesh()) << world.Nav().LastBake().error;
    agent = world.Agent("Ghost");
    ASSERT_NE(agent, nullptr);
    world.Run(1);
    ASSERT_TRUE(agent->IsOnNavMesh());
  }
  glm::vec3 Position() const { return agent->GetTransform().Position(); }
  // Runs until the agent has arrived or `seconds` pass; the seconds it took.
  float RunUntilArrived(float seconds) {
    int frames = 0;
    // Time is counted in whole frames, so the limit is rounded down to a frame.
    const int limit = static_cast<int>(seconds / kStep);
    for (; frames < limit; ++frames) {
      world.Run(1);
      // PathPending is asked first because the remaining distance is kInfinity until the path is
      // planned. Being near enough isn't arrival yet: the agent may still be braking, so its
      // velocity has to be practically zero too.
      if (!agent->PathPending() && agent->RemainingDistance() <= agent->StoppingDistance() + 0.05f &&
          glm::length(agent->Velocity()) < 1e-4f)
        break;
    }
    // The break skips the increment, so the frame in which arrival is seen isn't counted: an agent
    // that is already there costs one frame and gives 0.
    return static_cast<float>(frames) * kStep;
  }

  // Declared before the world, whose initializer reads its path. Members are destroyed in reverse,
  // so the folder also outlives the world that writes into it.
  TempFolder cache;
  NavWorld world{cache.Path()};
  // Points into the world's loaded scene and owns nothing. Once a test replaces that scene it must
  // not use this pointer.
  NavAgent* agent = nullptr;
};

TEST_F(AgentTest, ItWalksIntoTheOtherRoomThroughTheDoorAndStopsWithinItsStoppingDistance) {
  ASSERT_TRUE(agent->SetDestination(kOtherRoom));
  // SetDestination only accepts the request; the path is planned in the next frame. Until then the
  // distance is kInfinity, so it can't be mistaken for an arrival.
  EXPECT_TRUE(agent->PathPending());
  EXPECT_EQ(agent->RemainingDistance(), NavAgent::kInfinity);
  world.Run(1);
  EXPECT_FALSE(agent->PathPending());
  ASSERT_TRUE(agent->HasPath());
  EXPECT_FALSE(agent->PathPartial());
  const float planned = agent->RemainingDistance();
  // The straight line from (-2, 0, -2) to (7, 0.6, 2) is about 9.87 long, so the planned way has
  // to lie between that and 16.
  EXPECT_GT(planned, glm::length(kOtherRoom - kGhostStart)) << "the wall is in the way";
  EXPECT_LT(planned, 16.f);

  bool throughTheGap = false;
  float fastest = 0.f;
  float lastRemaining = planned;
  bool alwaysCloser = true;
  bool facedItsWay = true;
  glm::vec3 last = Position();
  // The flags gather over the whole walk and are judged once after it; only the height is checked
  // in every frame. The limit of 1000 frames ends the loop if the agent never arrives.
  for (int frame = 0; frame < 1000; ++frame) {
    world.Run(1);
    const glm::vec3 now = Position();
    // Measured from x and z alone, because on the stair the change in height would add to the
    // speed over the ground.
    fastest = std::max(fastest, glm::length(glm::vec2(now.x - last.x, now.z - last.z)) / kStep);
    // Looks only at the frame that crosses x = 3, where z may be at most 0.35 either way. Without
    // a crossing the flag stays false, so an agent that never leaves its room fails as well.
    if (last.x < 3.f && now.x >= 3.f) throughTheGap = std::abs(now.z) < 0.6f - 0.3f + 0.05f;
    alwaysCloser = alwaysCloser && agent->RemainingDistance() <= lastRemaining + 1e-3f;
    // Facing is judged only at a good pace: normalizing a velocity of zero gives no usable
    // direction, and the agent may still be turning as it sets off. A dot product above 0.9 means
    // within about 26 degrees.
    if (glm::length(agent->Velocity()) > 1.5f)
      facedItsWay = facedItsWay && glm::dot(agent->GetTransform().Forward(), glm::normalize(agent->Velocity())) > 0.9f;
    lastRemaining = agent->RemainingDistance();
    last = now;
    EXPECT_GE(now.y, -0.01f);
    EXPECT_LE(now.y, 0.65f);
    // The first frames are exempt so that the start from rest isn't taken for the halt at the end.
    if (frame > 10 && glm::length(agent->Velocity()) < 1e-4f) break;
  }
  EXPECT_TRUE(throughTheGap);
  EXPECT_TRUE(alwaysCloser);
  EXPECT_TRUE(facedItsWay);
  EXPECT_LE(fastest, 2.f * 1.05f) << "over the ground it keeps to its speed";
  EXPECT_GT(fastest, 2.f * 0.9f);
  const glm::vec3 end = Position();
  EXPECT_NEAR(end.y, 0.6f, 0.05f) << "on the higher floor";
  // With a stopping distance of 0.5 the agent has to end between 0.35 and 0.55 away, height
  // included.
  const float left = glm::length(end - kOtherRoom);
  EXPECT_LE(left, 0.5f + 0.05f) << "within its stopping distance";
  EXPECT_GT(left, 0.5f - 0.15f) << "and not much closer";
  EXPECT_NEAR(agent->RemainingDistance(), left, 0.05f);
  world.RunSeconds(1.f);
  // Compared exactly: even a tiny drift after arrival would fail here.
  EXPECT_EQ(Position(), end) << "stopped, it stays";
}

TEST_F(AgentTest, ItWarpsOntoTheMeshAndNowhereElse) {
  ASSERT_TRUE(agent->SetDestination(kOtherRoom));
  world.RunSeconds(0.5f);
  struct Case {
    const char* name;
    glm::vec3 target;
    bool lands;
  };
  // The cases share one agent and run in order. The first landing drops the path it was walking,
  // so the three refusals after it start without one, and the last case shows that a warp still
  // works after them.
  const Case cases[] = {
      {"the other room", {6, 0.6f, -2}, true},
      {"outside the house", {20, 0, 20}, false},
      {"high above it", {0, 50, 0}, false},
      {"not a number", {kNaN, 0, 0}, false},
      {"back in the first room", {-1, 0.3f, 1}, true},
  };
  for (const Case& c : cases) {
    const glm::vec3 before = Position();
    const bool hadPath = agent->HasPath();
    // A new capture for each case, so the message counts below start from zero.
    LogCapture log(world.runtime.Log());
    EXPECT_EQ(agent->Warp(c.target), c.lands) << c.name;
    if (c.lands) {
      EXPECT_NEAR(Position().x, c.target.x, 0.05f) << c.name;
      EXPECT_NEAR(Position().z, c.target.z, 0.05f) << c.name;
      // Height has more room than x and z because a target may hang above the floor: the last case
      // asks for y = 0.3 and comes down to about 0.
      EXPECT_LT(std::abs(Position().y - c.target.y), 0.35f) << c.name << ": on the floor";
      EXPECT_FALSE(agent->HasPath()) << c.name;
      EXPECT_EQ(agent->Velocity(), glm::vec3(0.f)) << c.name;
      EXPECT_TRUE(log.Messages().empty()) << c.name;
    } else {
      EXPECT_EQ(Position(), before) << c.name;
      EXPECT_EQ(agent->HasPath(), hadPath) << c.name;
      EXPECT_EQ(log.Messages().size(), 1u) << c.name;
      EXPECT_TRUE(log.ContainsFragment("NavAgent 'Ghost': Warp to")) << c.name;
    }
    // Two frames let the agent act on its new state, so a bad value kept inside it would reach the
    // transform by the check below.
    world.Run(2);
    EXPECT_TRUE(std::isfinite(Position().x)) << c.name;
  }
  // From where it was warped to, it walks again.
  ASSERT_TRUE(agent->SetDestination(kOtherRoom));
  EXPECT_LT(RunUntilArrived(20.f), 20.f);
}

TEST_F(AgentTest, ItStopsAndResumes) {
  ASSERT_TRUE(agent->SetDestination(kOtherRoom));
  world.RunSeconds(1.f);
  agent->Stop();
  // Stop brakes instead of freezing the agent. From speed 2 at an acceleration of 8 that takes
  // about 0.25 s, so half a second is enough.
  world.RunSeconds(0.5f);
  EXPECT_EQ(agent->Velocity(), glm::vec3(0.f)) << "it slowed to a halt";
  const glm::vec3 held = Position();
  const float left = agent->RemainingDistance();
  world.RunSeconds(0.5f);
  EXPECT_EQ(Position(), held);
  EXPECT_TRUE(agent->HasPath()) << "stopped, it keeps its path";
  EXPECT_TRUE(agent->IsStopped());
  EXPECT_NEAR(agent->RemainingDistance(), left, 1e-4f);

  // Stopping with the velocity set to zero halts it at once.
  agent->Resume();
  world.RunSeconds(0.5f);
  ASSERT_GT(glm::length(agent->Velocity()), 1.f);
  agent->Stop();
  // Stop has to be in force as well: with the velocity zeroed alone, the agent would speed up
  // again along its path in the next frame.
  agent->SetVelocity(glm::vec3(0.f));
  const glm::vec3 halted = Position();
  world.Run(1);
  EXPECT_EQ(Position(), halted);

  agent->Resume();
  EXPECT_LT(RunUntilArrived(20.f), 20.f);
  EXPECT_LE(glm::length(Position() - kOtherRoom), 0.55f);
}

TEST_F(AgentTest, ItChangesSpeedMidWalk) {
  // With no stopping distance the walk ends at the destination itself, which the last check needs.
  // The warp then gives a straight 5 m run along z.
  agent->SetStoppingDistance(0.f);
  ASSERT_TRUE(agent->Warp({-2, 0, -2.5f}));
  ASSERT_TRUE(agent->SetDestination({-2, 0, 2.5f}));
  // Divides the straight distance between two positions by the time, which is the true speed only
  // while the path doesn't bend.
  auto speedOver = [&](float seconds) {
    const glm::vec3 from = Position();
    world.RunSeconds(seconds);
    return glm::length(Position() - from) / seconds;
  };
  world.RunSeconds(0.5f);  // up to speed
  EXPECT_NEAR(speedOver(0.5f), 2.f, 0.05f);
  agent->SetSpeed(0.5f);
  // Each wait outlasts the change of speed at an acceleration of 8: from 2 to 0.5 takes about 0.19
  // s, and from 0.5 to 3 about 0.31 s.
  world.RunSeconds(0.3f);
  EXPECT_NEAR(speedOver(0.5f), 0.5f, 0.05f);
  agent->SetSpeed(3.f);
  world.RunSeconds(0.35f);
  // A shorter window than before, so that it closes before the agent brakes for its destination;
  // by then about 3.5 of the 5 m are behind it.
  EXPECT_NEAR(speedOver(0.2f), 3.f, 0.1f);
  EXPECT_LT(RunUntilArrived(5.f), 5.f);
  EXPECT_LE(glm::length(glm::vec2(Position().x + 2.f, Position().z - 2.5f)), 0.05f);
}

TEST_F(AgentTest, RequestsThatMakeNoSenseAreRefusedAndSaid) {
  ASSERT_TRUE(agent->SetDestination(kOtherRoom));
  world.Run(1);
  const float planned = agent->RemainingDistance();
  LogCapture log(world.runtime.Log());
  EXPECT_FALSE(agent->SetDestination({kNaN, 0, 0}));
  EXPECT_FALSE(agent->SetDestination({40, 0, 40}));
  agent->SetSpeed(-1.f);
  agent->SetSpeed(kNaN);
  agent->SetAcceleration(std::numeric_limits<float>::infinity());
  agent->SetVelocity({0, kNaN, 0});
  // One message for each of the six refused calls. The count is taken before the transform is
  // spoiled below, which logs another.
  EXPECT_EQ(log.Messages().size(), 6u);
  EXPECT_TRUE(log.ContainsFragment("NavAgent 'Ghost': destination (40.00, 0.00, 40.00) is not on the navigation mesh."));
  EXPECT_EQ(agent->Speed(), 2.f);
  EXPECT_EQ(agent->Acceleration(), 8.f);
  // A refused destination must not disturb the walk in progress, so the distance still belongs to
  // the earlier path.
  EXPECT_NEAR(agent->RemainingDistance(), planned, 0.1f) << "it keeps its path";
  // A transform set to nonsense is put back where the agent was.
  agent->GetTransform().SetPosition({kNaN, kNaN, kNaN});
  world.Run(1);
  EXPECT_TRUE(std::isfinite(Position().x) && std::isfinite(Position().y) && std::isfinite(Position().z));
  EXPECT_TRUE(log.ContainsFragment("its position is not finite"));
}

TEST_F(AgentTest, AnAgentOffTheMeshSaysSoOnceAndWaits) {
  GameObject& stray = world.GetScene().CreateGameObject("Stray");
  stray.GetTransform().SetPosition({30, 0, 30});
  NavAgent& lost = stray.AddComponent<NavAgent>();
  LogCapture log(world.runtime.Log());
  // Many frames pass, yet one message is expected: the agent must not repeat its complaint each
  // frame.
  world.RunSeconds(0.5f);
  EXPECT_EQ(log.Messages().size(), 1u);
  EXPECT_TRUE(log.ContainsFragment("NavAgent 'Stray': (30.00, 0.00, 30.00) is not on the navigation mesh."));
  EXPECT_FALSE(lost.IsOnNavMesh());
  EXPECT_FALSE(lost.SetDestination(kOtherRoom));
  EXPECT_EQ(stray.GetTransform().Position(), glm::vec3(30, 0, 30));
  // Setting the transform had left the agent off the mesh; a warp to a point on it makes the same
  // component usable without creating it anew.
  ASSERT_TRUE(lost.Warp({0, 0, 0}));
  ASSERT_TRUE(lost.SetDestination(kOtherRoom));
  world.RunSeconds(1.f);
  EXPECT_GT(stray.GetTransform().Position().x, 0.5f) << "on the mesh, it walks";
}

TEST_F(AgentTest, TheMeshGoesWithItsScene) {
  world.runtime.ReplaceScene("Empty");
  EXPECT_FALSE(world.Nav().HasMesh());
  GameObject& walker = world.GetScene().CreateGameObject("Walker");
  NavAgent& lone = walker.AddComponent<NavAgent>();
  world.Run(3);
  EXPECT_FALSE(lone.IsOnNavMesh());
  // The same target lands in the haunted scene, so the refusal here comes from the missing mesh.
  EXPECT_FALSE(lone.Warp({0, 0, 0}));
}

TEST(AgentPaths, AnUnreachableDestinationEndsAtTheNearestReachablePoint) {
  TempFolder cache;
  NavWorld world(cache.Path());
  Scene& scene = world.GetScene();
  // The boxes span x from -2 to 2 and from 4 to 8, with their tops at y = 0. Both bake into one
  // mesh, but nothing joins them.
  MakeBox(scene, "Near", {0, -0.1f, 0}, {4, 0.2f, 4}).AddComponent<NavigationStatic>();
  MakeBox(scene, "Far", {6, -0.1f, 0}, {4, 0.2f, 4}).AddComponent<NavigationStatic>();  // a 2 m gap between
  NavBakeSettings settings;
  settings.agentRadius = 0.3f;
  ASSERT_TRUE(world.Nav().Bake(scene, settings).ok);
  GameObject& walker = scene.CreateGameObject("Walker");
  NavAgent& agent = walker.AddComponent<NavAgent>();
  // Accepted although it can't be reached: the point is on the mesh, and that is what the request
  // needs. That the path falls short shows only later, in PathPartial.
  ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
  world.RunSeconds(4.f);
  EXPECT_TRUE(agent.PathPartial());
  // The mesh ends one agent radius before the edge of the box, so the agent's centre stops near 2
  // - 0.3 = 1.7.
  EXPECT_NEAR(walker.GetTransform().Position().x, 2.f - 0.3f, 0.15f) << "at the edge of its floor, facing the gap";
}

}  // namespace
}  // namespace sh::test
