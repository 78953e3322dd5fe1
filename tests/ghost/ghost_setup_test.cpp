// Setting the ghost up and running its brain: the choice of ghost types, the host's draws, the
// state driver with its nested changes and its one update loop, the room check, throws, and the
// hunt's start as the cross asks for it.
#include <gtest/gtest.h>

#include <typeindex>

#include "ghost/calm_states.h"
#include "ghost/emf_broken_zone.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_view.h"
#include "ghost/ghost_world.h"
#include "ghost/hunt_states.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "location/system_interactive.h"
#include "location/throwable_item.h"
#include "platform/core/scene.h"
#include "platform/netview/net_objects.h"
#include "player/player_behaviour.h"

namespace ghost_test {
namespace {

// Takes a ghost through its set-up, its state driver, its room check and its throws, and checks
// which ghost types may be chosen. Most tests build a GhostWorld, let SetUpGhost make the ghost
// ready, then act on it and let game time run, because loops and checks act only as time passes.
// The driver tests swap in small states that count into a StateLog held by the runtime, so that
// the test and the state objects share one set of numbers. Results are read back from the ghost's
// fields, its events and the world's log.
std::vector<std::string> Names(const std::vector<GhostProfile*>& profiles) {
  std::vector<std::string> names;
  for (const GhostProfile* profile : profiles) names.push_back(profile->name);
  return names;
}

// ---- states the driver tests use: each counts its updates in the runtime's globals.
struct StateLog {
  int starts = 0;
  int updates = 0;
  int stops = 0;
};

// Counts into the runtime's globals and not into fields of its own: each entry makes a new state
// object, so counts kept here would start again at zero.
class CountingState : public IGhostState {
 public:
  // The bounds in the tests follow from this period: 3 s of running holds six updates at most.
  float updatePeriod() override { return 0.5f; }
  void Start(Ghost& ghost) override {
    log_ = &ghost.GetRuntime().Global<StateLog>();
    ++log_->starts;
  }
  void Update(Ghost&) override { ++log_->updates; }
  void Stop(Ghost&) override { ++log_->stops; }

 private:
  // Set in Start and used unchecked by Update and Stop, so the driver has to call Start first on
  // each new object.
  StateLog* log_ = nullptr;
};

// Changes the state from its own Start, as paranormal activity does.
class BouncingState : public IGhostState {
 public:
  float updatePeriod() override { return 0.5f; }
  // This SetState runs inside the SetState that is entering this state, so the inner change is
  // complete before the outer one goes on.
  void Start(Ghost& ghost) override { ghost.SetState<CountingState>(); }
  void Update(Ghost&) override { ADD_FAILURE() << "a state that was left is never updated"; }
  void Stop(Ghost&) override {}
};

// Changes the state from its first Update.
class LeavingState : public IGhostState {
 public:
  // Just under the 0.26 s the test runs, so the first Update has come by then.
  float updatePeriod() override { return 0.25f; }
  void Start(Ghost&) override {}
  // The change comes from inside the running update loop. The driver has to let that loop end and
  // leave the updates to the one the change starts.
  void Update(Ghost& ghost) override { ghost.SetState<CountingState>(); }
  void Stop(Ghost&) override {}
};

TEST(GhostTypes, SelectionKeepsTypesInUseUpToTheTeamsDifficultyByNameAndDropsTheFirstTutorial) {
  GhostWorld world("GhostRooms", "SelectionProfiles");
  sh::NetSession& session = *sh::NetObjects::For(world.Runtime()).Session();
  struct Case {
    Difficulty difficulty;
    std::vector<std::string> normal;
    std::vector<std::string> withTutorial;
  };
  // The lists grow with the difficulty: Easy gives Gamma and Zeta, Normal adds Beta, Hard adds
  // nothing and Professional adds Delta. Alpha is there only when the second argument asks for the
  // tutorial. The order is by name and is compared too.
  const Case cases[] = {
      {Difficulty::Easy, {"Gamma", "Zeta"}, {"Alpha", "Gamma", "Zeta"}},
      {Difficulty::Normal, {"Beta", "Gamma", "Zeta"}, {"Alpha", "Beta", "Gamma", "Zeta"}},
      {Difficulty::Hard, {"Beta", "Gamma", "Zeta"}, {"Alpha", "Beta", "Gamma", "Zeta"}},
      {Difficulty::Professional, {"Beta", "Delta", "Gamma", "Zeta"}, {"Alpha", "Beta", "Delta", "Gamma", "Zeta"}},
  };
  for (const Case& c : cases) {
    // The difficulty reaches the selection through the session property and not as an argument, so
    // one world can serve the cases in turn.
    session.SetLocalProperty("Difficulty", static_cast<std::int32_t>(c.difficulty));
    world.Frame();
    EXPECT_EQ(Names(Ghost::GetAvailableGhosts(world.Runtime(), false)), c.normal) << NameOf(c.difficulty);
    EXPECT_EQ(Names(Ghost::GetAvailableGhosts(world.Runtime(), true)), c.withTutorial) << NameOf(c.difficulty);
  }
}

TEST(GhostTypes, TheTeamsLowestDifficultyLimitsTheChoiceOnEveryPeer) {
  MissionTeam team(3, "lowest");
  ASSERT_TRUE(team.Start()) << team.Error();
  // The lowest, Normal, belongs to the middle peer. A peer that went by its own choice, or by the
  // first or last peer's, would allow types above Normal.
  const Difficulty chosen[] = {Difficulty::Professional, Difficulty::Normal, Difficulty::Hard};
  for (int i = 0; i < 3; ++i) {
    team[i].Session().SetLocalProperty("Difficulty", static_cast<std::int32_t>(chosen[i]));
  }
  // Gives each peer's property time to reach the others before the choice is read.
  team.Harness().RunFrames(5);
  for (int i = 0; i < 3; ++i) {
    for (const GhostProfile* profile : Ghost::GetAvailableGhosts(team[i].GetRuntime(), false)) {
      EXPECT_LE(static_cast<int>(profile->difficulty), static_cast<int>(Difficulty::Normal))
          << "peer " << i << ": " << profile->name;
    }
    // The limit alone would let peers offer different types; the lists have to agree in content
    // and in order.
    EXPECT_EQ(Names(Ghost::GetAvailableGhosts(team[i].GetRuntime(), false)),
              Names(Ghost::GetAvailableGhosts(team[0].GetRuntime(), false)));
  }
}

TEST(GhostSetUp, TheHostDrawsAndEveryPartOfTheGhostIsReady) {
  GhostWorld world;
  int completions = 0;
  Ghost& ghost = world.TheGhost();
  // Added before SetUpGhost, because the event is raised during set-up and a later handler would
  // miss it.
  ghost.onInitComplete.Add([&] { ++completions; });
  world.SetUpGhost();
  EXPECT_EQ(completions, 1);

  ASSERT_TRUE(ghost.startRoom);
  EXPECT_EQ(ghost.startRoom->id(), 1) << "the study is the only room the ghost may start in";
  // The spawn is drawn from the room's points, so any of them is accepted.
  bool spawnIsAPoint = false;
  for (const auto& point : ghost.startRoom->navigationPoints)
    spawnIsAPoint = spawnIsAPoint || glm::distance(point->Position(), ghost.spawn) < 1e-5f;
  EXPECT_TRUE(spawnIsAPoint);
  ASSERT_TRUE(ghost.profile);
  EXPECT_FALSE(ghost.profile->isTutorial);
  ASSERT_EQ(ghost.allSkins.size(), 3u);
  EXPECT_EQ(ghost.allSkins[0]->Name(), "LostChild") << "skins by name";
  ASSERT_TRUE(ghost.ghostView);
  // skinID is an index into allSkins, so the order of that list decides which skin a number means.
  EXPECT_EQ(ghost.ghostView->Name(), ghost.allSkins[static_cast<std::size_t>(ghost.skinID)]->Name());
  EXPECT_EQ(ghost.ghostView->GetTransform().Parent(), &ghost.presenter->GetTransform());
  EXPECT_FALSE(ghost.ghostView->visibility()) << "hidden from its creation on";
  EXPECT_FLOAT_EQ(ghost.presenter->agent->Speed(), ghost.profile->speed);
  ASSERT_TRUE(ghost.ghostSync);
  EXPECT_EQ(ghost.ghostSync->currentProfile.Get(), ghost.profile.Get());
  EXPECT_TRUE(ghost.IsCurrentState<IdleState>());
  EXPECT_TRUE(world.Log().Contains("Start Idle state"));
  // The search passes over inactive objects, so finding nothing here means the zone is not active
  // yet.
  EXPECT_FALSE(world.Scene().FindObjectOfType<EMFBrokenZone>()) << "the host's zone waits, inactive";
  world.RunSeconds(0.2f);
  EXPECT_NEAR(glm::distance(ghost.Position(), ghost.spawn), 0.f, 0.05f) << "idle warps it to its spawn point";
  for (const sh::LogMessage& message : world.Log().Messages())
    EXPECT_NE(message.level, sh::LogLevel::Error) << message.text;
}

TEST(GhostStates, ANestedChangeRaisesTheInnerEventFirstAndLeavesTheInnerState) {
  GhostWorld world;
  Ghost& ghost = world.SetUpGhost();
  std::vector<std::type_index> entered;
  // Added after set-up, so the first entry into idle is not in the list.
  ghost.onStateChange.Add([&](std::type_index type) { entered.push_back(type); });

  ghost.SetState<ParanormalActivityState>();
  // ParanormalActivityState enters idle from its own Start, and the outer event follows only once
  // Start has returned. That is why the state that was asked for comes last and the ghost ends up
  // in the inner one.
  EXPECT_EQ(entered, (std::vector<std::type_index>{typeid(IdleState), typeid(ParanormalActivityState)}));
  EXPECT_TRUE(ghost.IsCurrentState<IdleState>());
  EXPECT_TRUE(world.Log().Contains("PARANORMAL"));

  entered.clear();
  ghost.SetState<BouncingState>();
  EXPECT_EQ(entered, (std::vector<std::type_index>{typeid(CountingState), typeid(BouncingState)}));
  EXPECT_TRUE(ghost.IsCurrentState<CountingState>());
  // Ten periods of 0.5 s fit into 5.01 s. Each wait may end a little late, and the delays add up,
  // so nine updates are accepted as well.
  world.RunSeconds(5.01f);
  // Every 0.5 s (a wait ends on the first frame at or after it): two loops would give twice as many.
  EXPECT_GE(world.Runtime().Global<StateLog>().updates, 9);
  EXPECT_LE(world.Runtime().Global<StateLog>().updates, 10) << "one update loop, at the current state's period";
}

TEST(GhostStates, EveryEntryIsAFreshStateAndOnlyOneLoopRuns) {
  GhostWorld world;
  Ghost& ghost = world.SetUpGhost();
  // Refers to the object the states count into, so the counts are seen here as they change and the
  // reset below clears the states' own log.
  StateLog& log = world.Runtime().Global<StateLog>();
  ghost.SetState<CountingState>();
  ghost.SetState<CountingState>();
  ghost.SetState<CountingState>();
  EXPECT_EQ(log.starts, 3) << "a new state object on every entry";
  // The third state is still current, so three starts go with two stops.
  EXPECT_EQ(log.stops, 2);
  world.RunSeconds(3.01f);
  EXPECT_GE(log.updates, 5);
  EXPECT_LE(log.updates, 6);

  // An Update that changes the state: the loop the change started is the one that goes on.
  log = {};
  ghost.SetState<LeavingState>();
  // The one stop since the reset is that of the last CountingState; LeavingState counts nothing
  // itself.
  EXPECT_EQ(log.stops, 1);
  world.RunSeconds(0.26f);
  EXPECT_TRUE(ghost.IsCurrentState<CountingState>());
  // The change came at about 0.25 s, so CountingState has a little over 2 s: four periods of 0.5
  // s, or three updates if the waits end late. A second loop still running would go past four.
  world.RunSeconds(2.f);
  EXPECT_GE(log.updates, 3);
  EXPECT_LE(log.updates, 4);

  // Stops the current state without entering another, which makes the second stop since the reset
  // and leaves CurrentState null.
  ghost.StopCurrectState();
  EXPECT_EQ(ghost.CurrentState(), nullptr);
  EXPECT_EQ(log.stops, 2);
}

TEST(GhostStates, TheHuntReportsWhetherItHasBegunForTheCross) {
  GhostWorld world;
  Ghost& ghost = world.SetUpGhost();
  EXPECT_FALSE(ghost.IsHuntStarted());
  EXPECT_TRUE(world.Log().Contains("IsHuntStarted: false (Not in HuntState)"));
  // Being in HuntState is not enough for a yes: the hunt first has to get past its opening, which
  // it has done by 3.1 s. The log tells the two refusals apart, "false (Not in HuntState)" outside
  // the state and "False" within it.
  ghost.SetState<HuntState>();
  EXPECT_FALSE(ghost.IsHuntStarted());
  EXPECT_TRUE(world.Log().Contains("IsHuntStarted: False"));
  world.RunSeconds(3.1f);
  EXPECT_TRUE(ghost.IsHuntStarted());
  EXPECT_TRUE(world.Log().Contains("IsHuntStarted: True"));
  EXPECT_TRUE(ghost.ghostView->visibility()) << "the chase shows the ghost";
}

// ---- the room check

class RoomCheck : public ::testing::Test {
 protected:
  RoomCheck() : ghost_(world_.SetUpGhost()) {
    a_ = &world_.Get<PlayerBehaviour>("PlayerA");
    b_ = &world_.Get<PlayerBehaviour>("PlayerB");
    ghost_.onPlayerEnterRoomWithGhost.Add([this] { ++entered_; });
    ghost_.onPlayerLeaveRoomWithGhost.Add([this] { ++left_; });
    ghost_.onFearChanged.Add([this](int) { ++fearEvents_; });
    world_.RunSeconds(1.5f);  // the first check found nobody
  }
  // A point about 0.42 from the spawn, where the idle ghost stands: beside it and in the same
  // room.
  void MoveToGhost(PlayerBehaviour& player) { player.GetTransform().SetPosition(ghost_.spawn + glm::vec3(0.3f, 0.f, 0.3f)); }
  void MoveOut(PlayerBehaviour& player) { player.GetTransform().SetPosition({20.f, 0.f, 0.f}); }

  // Has to stay above ghost_: members are initialised in the order of their declaration, and
  // ghost_ is bound to what world_.SetUpGhost() returns.
  GhostWorld world_;
  Ghost& ghost_;
  PlayerBehaviour* a_ = nullptr;
  PlayerBehaviour* b_ = nullptr;
  int entered_ = 0;
  int left_ = 0;
  int fearEvents_ = 0;
};

TEST_F(RoomCheck, CountsLivingPlayersInTheGhostsRoomOnceASecond) {
  EXPECT_EQ(fearEvents_, 0);
  const GhostProfile::LevelsModifier idle = ghost_.profile->IdleEffect;
  // With a fear of zero the sums below would hold even if nobody were counted.
  ASSERT_GT(idle.fear, 0);
  MoveToGhost(*a_);
  // One second holds one check. With f for idle.fear, the first check finds A and gives f, the
  // second finds A and B and gives 3f, and the third finds only A alive and gives 4f.
  world_.RunSeconds(1.f);
  EXPECT_EQ(entered_, 1);
  EXPECT_EQ(fearEvents_, 1);
  EXPECT_FLOAT_EQ(ghost_.fear, static_cast<float>(idle.fear));
  EXPECT_EQ(world_.Log().Count(sh::LogLevel::Info, "Player has entered the same room as the ghost."), 1);

  MoveToGhost(*b_);
  world_.RunSeconds(1.f);
  EXPECT_FLOAT_EQ(ghost_.fear, static_cast<float>(3 * idle.fear)) << "two players count twice";
  b_->isDead = true;
  world_.RunSeconds(1.f);
  EXPECT_FLOAT_EQ(ghost_.fear, static_cast<float>(4 * idle.fear)) << "the dead do not count";
  // The event marks the room going from empty to occupied, so B joining A raises nothing.
  EXPECT_EQ(entered_, 1);

  MoveOut(*a_);
  // Two checks find the room empty, yet the leaving is reported once and the fear events stay at
  // three.
  world_.RunSeconds(2.f);
  EXPECT_EQ(left_, 1);
  EXPECT_EQ(world_.Log().Count(sh::LogLevel::Info, "Player is no longer in the same room with the ghost."), 1);
  EXPECT_EQ(fearEvents_, 3);
}

TEST_F(RoomCheck, ChangesNothingWhileTheGhostHuntsOrIsAboutTo) {
  ASSERT_GT(ghost_.profile->preHuntDelay, 2) << "the drawn type's lead-in outlasts this test";
  MoveToGhost(*a_);
  // Entered directly, with a player already beside the ghost. Two seconds would hold at least one
  // check that adds fear and reports the entry, if checks counted in this state.
  ghost_.SetState<PreHuntState>();
  world_.RunSeconds(2.f);
  EXPECT_EQ(fearEvents_, 0);
  EXPECT_EQ(entered_, 0);
}

// ---- throws

TEST(GhostThrows, TheGhostThrowsWhatItsRoomHoldsAndSaysWhenItCannot) {
  GhostWorld world;
  Ghost& ghost = world.SetUpGhost();
  world.Get<SystemInteractive>("House/Systems").Init();
  ghost.AttemptToThrowObject();
  EXPECT_TRUE(world.Log().Contains("Throwing item with ID 31 from Room ID 1."));
  world.RunSeconds(0.1f);
  // The log line only says that a throw was asked for; the rigidbody shows that it was carried
  // out.
  EXPECT_TRUE(world.Get<ThrowableItem>("House/Rooms/Study/Vase").rigidbody) << "the vase flies on this peer";

  // The vase is the only thing to throw in the study, so the next attempt finds the room but
  // nothing in it.
  world.Scene().Destroy(*world.Scene().Find("House/Rooms/Study/Vase"));
  world.Frame();
  ghost.AttemptToThrowObject();
  EXPECT_TRUE(world.Log().Contains("No throwable items in this room."));

  // The room is looked up from where the ghost stands now and not from startRoom, so warping it to
  // a spot that no room covers makes the lookup itself fail.
  ghost.presenter->agent->Warp({13.f, 0.f, 0.f});
  world.Frame();
  ghost.AttemptToThrowObject();
  EXPECT_TRUE(world.Log().Contains("Room not found."));
}

}  // namespace
}  // namespace ghost_test
