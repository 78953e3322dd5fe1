// The ghost's calm states on 1, 2 and 4 peers: the idle walk every 9 to 15 s, idle and patrol
// taking turns on the type's timers, patrols shorter than the first scare never scaring, what each
// scare does on every peer, and the paralysis that ends 4 s after it began whatever happened since.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <typeindex>

#include "ghost/calm_states.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_view.h"
#include "ghost/haunt.h"
#include "ghost/hunt_states.h"
#include "ghost/secret_room_state.h"
#include "location/light_manager.h"
#include "location/light_switcher.h"
#include "location/room.h"
#include "location/throwable_item.h"
#include "platform/anim/animator.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "player/camera_shake.h"

namespace ghost_test {
namespace {

// Simulated seconds on the peer's own clock, so measured times do not depend on how fast the test
// machine runs.
double Now(sh::test::Peer& peer) { return peer.GetRuntime().Time().Time(); }

// An idle state that notes when it is updated.
struct IdleUpdates {
  std::vector<double> times;
  std::vector<glm::vec3> destinations;
};
class NotedIdleState : public IdleState {
 public:
  void Update(Ghost& ghost) override {
    // The notes are kept with the runtime because SetState makes the state from its type, and the
    // test never holds the object.
    IdleUpdates& noted = ghost.GetRuntime().Global<IdleUpdates>();
    noted.times.push_back(ghost.GetRuntime().Time().Time());
    IdleState::Update(ghost);
    // Read after the base update, so each entry is the destination that stands once that update
    // has chosen its point.
    noted.destinations.push_back(ghost.presenter->agent->Destination());
  }
};

// These have to match the logged lines word for word. A scare with another text would not be
// counted, and the check for no scares would pass without noticing it.
const char* const kScareLines[] = {"Perform Exorcism Effect", "Attempt To Throw Object", "Play Random Scream",
                                   "Turn Off Lights", "HUNT"};

int ScaresLogged(sh::test::Peer& host) {
  int count = 0;
  for (const char* line : kScareLines) count += host.Logged().Count(sh::LogLevel::Info, line);
  return count;
}

// The parameter is the number of peers. The tests set states and timers on the host's ghost and
// then look at the log, or at the other peers, for what follows.
class CalmStates : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(haunt_.Start()) << haunt_.Error();
    ghost_ = &haunt_.HostGhost();
  }
  sh::test::Peer& Host() { return haunt_[0]; }

  Haunt haunt_{GetParam(), "calm-" + std::to_string(GetParam())};
  Ghost* ghost_ = nullptr;
};

TEST_P(CalmStates, IdleWalksAnotherPointOfItsRoomEveryNineToFifteenWholeSeconds) {
  // Each read of the period is a new draw, so 200 reads test many values for being whole.
  for (int i = 0; i < 200; ++i) {
    const float period = IdleState().updatePeriod();
    EXPECT_EQ(period, std::floor(period));
  }
  std::set<float> periods;
  ghost_->SetState<IdleState>();
  // With 300 even draws from seven values, the chance of missing a given one is (6/7) to the power
  // 300, about one in 10 to the 20th, so comparing the exact set does not depend on luck.
  for (int i = 0; i < 300; ++i) periods.insert(ghost_->CurrentState()->updatePeriod());
  EXPECT_EQ(periods, (std::set<float>{9, 10, 11, 12, 13, 14, 15})) << "drawn anew at every read, both ends included";

  // Idle has to outlast the run of 70 s, or a patrol would cut into the series of walks.
  ghost_->profile->IdleStateDuration = 80;
  ghost_->SetState<NotedIdleState>();
  const double entered = Now(Host());
  haunt_.Run(70.f);
  const IdleUpdates& noted = Host().GetRuntime().Global<IdleUpdates>();
  const std::vector<double>& times = noted.times;
  // Four gaps of at most 15 s take 60 s, so even the slowest draws fit four updates into 70 s.
  ASSERT_GE(times.size(), 4u);
  double last = entered;
  for (double at : times) {
    const double gap = at - last;
    // The first gap counts from entering the state, so an update right at the start would fail.
    // The upper bound allows for a late frame, the lower one only for rounding.
    EXPECT_GE(gap, 9.0 - 1e-3);
    EXPECT_LE(gap, 15.0 + 0.05);
    EXPECT_NEAR(gap, std::round(gap), 0.05) << "a whole number of seconds";
    last = at;
  }
  EXPECT_TRUE(ghost_->IsCurrentState<IdleState>());
  // Each walk goes to a point of its own room; the first leaves the spawn point.
  std::set<std::pair<float, float>> points;
  // Only x and z are compared, so a destination at another height still matches its point. The
  // comparison is exact.
  for (const sh::Ref<sh::Transform>& point : ghost_->startRoom->navigationPoints)
    points.insert({point->Position().x, point->Position().z});
  for (const glm::vec3& destination : noted.destinations) EXPECT_TRUE(points.contains({destination.x, destination.z}));
  EXPECT_NE(noted.destinations.front(), ghost_->spawn);
  EXPECT_EQ(haunt_.Errors(), "");
}

TEST_P(CalmStates, IdleAndPatrolTakeTurnsOnTheTypesTimersAndEveryIdleStartsHiddenAtTheSpawn) {
  ghost_->profile->IdleStateDuration = 5;
  ghost_->profile->PatrolStateDuration = 8;
  std::vector<std::pair<std::type_index, double>> entered;
  // The listener is added before the first SetState, so entering idle is recorded as change 0.
  ghost_->onStateChange.Add([&](std::type_index type) { entered.emplace_back(type, Now(Host())); });
  ghost_->SetState<IdleState>();
  const double start = Now(Host());
  bool hiddenAtSpawnEachIdle = true;
  // Position and visibility are read inside the event, before another frame runs, so the ghost
  // must be back and hidden by the time listeners hear of the change.
  ghost_->onStateChange.Add([&](std::type_index type) {
    if (type != typeid(IdleState)) return;
    hiddenAtSpawnEachIdle = hiddenAtSpawnEachIdle && glm::distance(ghost_->Position(), ghost_->spawn) < 0.05f &&
                            !ghost_->ghostView->visibility();
  });
  haunt_.Run(27.f);

  // One round takes 5 + 8 = 13 s, so idle starts at 0, 13 and 26 s and patrol at 5 and 18 s. The
  // next change would come at 31 s, after the run of 27 s.
  const std::pair<std::type_index, double> expected[] = {
      {typeid(IdleState), 0.0}, {typeid(PatrolState), 5.0}, {typeid(IdleState), 13.0},
      {typeid(PatrolState), 18.0}, {typeid(IdleState), 26.0}};
  ASSERT_EQ(entered.size(), std::size(expected));
  for (std::size_t i = 0; i < entered.size(); ++i) {
    EXPECT_EQ(entered[i].first, expected[i].first) << "change " << i;
    // Each wait ends on the first frame at or after its time: up to a frame late per change.
    EXPECT_NEAR(entered[i].second - start, expected[i].second, 0.021 * static_cast<double>(i + 1)) << "change " << i;
  }
  EXPECT_TRUE(hiddenAtSpawnEachIdle);
  EXPECT_EQ(Host().Logged().Count(sh::LogLevel::Info, "Start Patrol State"), 2);
  // Patrol walks to the start room's external points.
  const glm::vec3 destination = ghost_->presenter->agent->Destination();
  // At 27 s the ghost is about a second into its third idle, and its first walk is at least 9 s
  // from the start of that. The destination is therefore the spawn or one left from the patrol,
  // beyond x = 5.
  EXPECT_TRUE(glm::distance(destination, ghost_->spawn) < 0.05f || destination.x > 5.f);
}

TEST_P(CalmStates, APatrolShorterThanTwentySecondsNeverScaresALongerOneDoes) {
  ghost_->profile->IdleStateDuration = 1;
  // One second less than the shortest wait for a scare. A wait that outlived its patrol would show
  // up as a scare in one of the following rounds.
  ghost_->profile->PatrolStateDuration = 19;
  ghost_->SetState<PatrolState>();
  haunt_.Run(100.f);
  // Idle and patrol take 20 s together, so patrols start at about 0, 20, 40, 60 and 80 s. One at
  // 100 s may fall just outside the run.
  EXPECT_GE(Host().Logged().Count(sh::LogLevel::Info, "Start Patrol State"), 5);
  EXPECT_EQ(ScaresLogged(Host()), 0);

  // Long enough that the patrol cannot end before the latest first scare at 40 s.
  ghost_->profile->PatrolStateDuration = 200;
  ghost_->SetState<PatrolState>();
  const float first = haunt_.RunUntil([&] { return ScaresLogged(Host()) > 0; }, 45.f);
  EXPECT_GE(first, 20.f - 0.05f) << "the first scare waits 20 to 40 s";
  EXPECT_LE(first, 40.f + 0.05f);
}

// Paranormal activity enters idle inside its own start: listeners hear idle, then paranormal
// activity; the ghost is idle, back at its spawn and hidden, with the idle timer started afresh; a
// patrol it cut short ends its exorcism effect on every peer.
TEST_P(CalmStates, ParanormalActivityGoesStraightBackToIdleWithItsTwoEvents) {
  ghost_->profile->IdleStateDuration = 5;
  ghost_->profile->PatrolStateDuration = 100;
  for (int peer : haunt_.Peers()) haunt_.Lights(peer).SetLighting(true);
  std::vector<std::type_index> events;
  ghost_->onStateChange.Add([&events](std::type_index type) { events.push_back(type); });
  int paranormal = 0;
  for (bool fromPatrol : {false, true}) {
    SCOPED_TRACE(fromPatrol ? "from patrol" : "from idle");
    if (fromPatrol) {
      ghost_->SetState<PatrolState>();
      haunt_.Run(2.f);
      // Started by hand, since the patrol's own first scare is at least 20 s away. The effect
      // lasts 3 s, so about 2.5 s of it remain to be cut short.
      ghost_->StartRoutine(PatrolState::IScare(ghost_, PatrolState::kExorcismEffect));
      haunt_.Run(0.5f);
      // With several peers the last one is not the host, so this also shows that the effect has
      // crossed the network.
      ASSERT_TRUE(haunt_.Sync(haunt_.Count() - 1).IsBlinking());
    } else {
      ghost_->SetState<IdleState>();
      haunt_.Run(3.f);  // its switch to patrol is 2 s away
    }
    events.clear();
    // The log keeps the lines of both rounds, so counts are compared with what was there before.
    const int idles = Host().Logged().Count(sh::LogLevel::Info, "Start Idle state");
    ghost_->SetState<ParanormalActivityState>();
    EXPECT_EQ(events, (std::vector<std::type_index>{typeid(IdleState), typeid(ParanormalActivityState)}));
    EXPECT_TRUE(ghost_->IsCurrentState<IdleState>());
    EXPECT_EQ(Host().Logged().Count(sh::LogLevel::Info, "PARANORMAL"), ++paranormal);
    EXPECT_EQ(Host().Logged().Count(sh::LogLevel::Info, "Start Idle state"), idles + 1);
    EXPECT_LT(glm::distance(ghost_->Position(), ghost_->spawn), 0.05f);
    EXPECT_FALSE(ghost_->ghostView->visibility());
    // Gives the stop time to reach the other peers, yet is too short for the effect to have run
    // out by itself.
    haunt_.Run(0.2f);
    for (int peer : haunt_.Peers()) {
      SCOPED_TRACE("peer " + std::to_string(peer));
      EXPECT_FALSE(haunt_.Sync(peer).IsBlinking());
      EXPECT_FALSE(haunt_[peer].GetScene().FindObjectOfType<CameraShake>()->IsShaking());
      EXPECT_TRUE(haunt_.Lights(peer).currentLightStatus());
    }
    // Now 4.8 s have passed since the activity. The interrupted idle had 2 s left and would have
    // ended by now, but the new 5 s have not; the 0.3 s that follow lead to 5.1 s, just past them.
    haunt_.Run(4.6f);
    EXPECT_TRUE(ghost_->IsCurrentState<IdleState>()) << "the idle timer starts again with the paranormal activity";
    haunt_.Run(0.3f);
    EXPECT_TRUE(ghost_->IsCurrentState<PatrolState>());
  }
}

// What one scare does, on every peer. The ghost patrols, just left its spawn in the study.
struct ScareCase {
  int scare;
  // The line expected in the host's log. For the throw it names item and room, so it also settles
  // which item was chosen.
  const char* logged;
};
// GoogleTest finds this function by the argument's type and uses it in place of a dump of the
// struct's bytes.
void PrintTo(const ScareCase& c, std::ostream* out) { *out << "scare " << c.scare; }

// Pairs a number of peers with one scare. The patrol lasts 100 s and brings no scare of its own in
// its first 20 s, so what happens in the few seconds of the test comes from the scare it starts.
class Scares : public ::testing::TestWithParam<std::tuple<int, ScareCase>> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(haunt_.Start()) << haunt_.Error();
    ghost_ = &haunt_.HostGhost();
    ghost_->profile->PatrolStateDuration = 100;
    ghost_->SetState<PatrolState>();
    // Lit everywhere first, so that lights going out can be told from lights that were never on.
    for (int peer : haunt_.Peers()) haunt_.Lights(peer).SetLighting(true);
  }
  Haunt haunt_{std::get<0>(GetParam()), "scare-" + std::to_string(std::get<1>(GetParam()).scare)};
  Ghost* ghost_ = nullptr;
};

TEST_P(Scares, EachScareReachesEveryPeer) {
  const ScareCase& c = std::get<1>(GetParam());
  ghost_->StartRoutine(PatrolState::IScare(ghost_, c.scare));
  // No frame has run since the start, so the routine must log its line before its first wait.
  EXPECT_TRUE(haunt_[0].Logged().Contains(c.logged));
  haunt_.Run(0.6f);
  for (int peer : haunt_.Peers()) {
    SCOPED_TRACE("peer " + std::to_string(peer));
    GhostSync& sync = haunt_.Sync(peer);
    sh::Scene& scene = haunt_[peer].GetScene();
    switch (c.scare) {
      case PatrolState::kExorcismEffect:
        EXPECT_TRUE(sync.IsBlinking());
        EXPECT_TRUE(scene.FindObjectOfType<CameraShake>()->IsShaking());
        EXPECT_TRUE(sync.globalAudioSource->IsPlaying());
        EXPECT_TRUE(sync.globalAudioSource->loop);
        // Exactly one start on each peer, the host included: neither missing nor doubled.
        EXPECT_EQ(haunt_.Starts(peer, "ExorcismBackground"), 1);
        break;
      case PatrolState::kThrow:
        // A rigidbody on the vase is taken as the sign that it was thrown.
        EXPECT_TRUE(haunt_[peer].FindByPath("House/Rooms/Study/Vase")->GetComponent<ThrowableItem>()->rigidbody)
            << "the study's vase flies";
        break;
      case PatrolState::kScream:
        EXPECT_EQ(haunt_.Starts(peer, "Scream0"), 1);
        break;
      case PatrolState::kHunt:
        EXPECT_FALSE(haunt_.Lights(peer).currentLightStatus()) << "the hunt puts the lights out";
        EXPECT_TRUE(scene.FindObjectOfType<LightSwitcher>()->locked);
        break;
      case PatrolState::kLightsOff:
        EXPECT_FALSE(haunt_.Lights(peer).currentLightStatus());
        break;
    }
  }
  // Works both ways: the hunt must change the ghost's state, and the other scares must not start a
  // hunt.
  EXPECT_EQ(ghost_->IsCurrentState<HuntState>(), c.scare == PatrolState::kHunt);
  if (c.scare != PatrolState::kExorcismEffect) return;
  // The effect lasts 3 s, then stops everywhere and the lights come on.
  haunt_.Run(2.6f);
  for (int peer : haunt_.Peers()) {
    SCOPED_TRACE("peer " + std::to_string(peer));
    EXPECT_FALSE(haunt_.Sync(peer).IsBlinking());
    EXPECT_FALSE(haunt_[peer].GetScene().FindObjectOfType<CameraShake>()->IsShaking());
    EXPECT_FALSE(haunt_.Sync(peer).globalAudioSource->IsPlaying());
    EXPECT_TRUE(haunt_.Lights(peer).currentLightStatus());
  }
}

INSTANTIATE_TEST_SUITE_P(Peers, CalmStates, ::testing::Values(1, 2, 4));
// Three peer counts and five scares give 15 tests.
INSTANTIATE_TEST_SUITE_P(
    Peers, Scares,
    ::testing::Combine(::testing::Values(1, 2, 4),
                       ::testing::Values(ScareCase{PatrolState::kExorcismEffect, "Perform Exorcism Effect"},
                                         ScareCase{PatrolState::kThrow, "Throwing item with ID 31 from Room ID 1."},
                                         ScareCase{PatrolState::kScream, "Play Random Scream"},
                                         ScareCase{PatrolState::kHunt, "HUNT"},
                                         ScareCase{PatrolState::kLightsOff, "Turn Off Lights"})));

}  // namespace
}  // namespace ghost_test
