// Hunts on 1, 2 and 4 peers: the lead-in and the chase as every peer sees them, hidden and exposed
// players, prowling every 1.25 s, the kill chance near the end, equal distances, the inclusive
// kill distance, a hunt stopped in its lead-in, the longer pre-hunt, and the paralysis that ends a
// hunt and ends itself 4 s later whatever happened meanwhile.
#include <gtest/gtest.h>

#include <cmath>

#include "core/windows_manager.h"
#include "ghost/calm_states.h"
#include "ghost/emf_broken_zone.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_view.h"
#include "ghost/haunt.h"
#include "ghost/hunt_states.h"
#include "ghost/screamer_scene.h"
#include "ghost/secret_room_state.h"
#include "location/door.h"
#include "location/light_manager.h"
#include "location/light_switcher.h"
#include "location/room.h"
#include "platform/anim/animator.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "player/player_behaviour.h"
#include "player/player_controller.h"

namespace ghost_test {
namespace {

// Seconds from entering HuntState to the chase. The tests add small margins to it: 0.05 s to be
// just past the switch, 0.55 s or more to include the chase's first update.
constexpr float kLeadIn = 3.f;

// Counts the windows instead of stopping at the first, so a second opening on the same peer shows
// up as 2. Empty references in the list are skipped.
int ResultsWindows(sh::test::Peer& peer) {
  int count = 0;
  for (const sh::Ref<Window>& window : peer.GetScene().FindObjectOfType<WindowsManager>()->windows())
    if (window && window->Name() == "MissionResults") ++count;
  return count;
}

// The parameter is the number of peers. Every peer holds its own copy of every player, hence
// Player(owner, peer): whose player it is, then on which peer to look. The ghost's states are set
// and read on the host, and the other peers are checked for what reached them.
class Hunts : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test uses ghost_ while it
    // is still null.
    ASSERT_TRUE(haunt_.Start()) << haunt_.Error();
    ghost_ = &haunt_.HostGhost();
    // The lights start on everywhere, so finding them off in the lead-in proves that the hunt
    // switched them.
    for (int peer : haunt_.Peers()) haunt_.Lights(peer).SetLighting(true);
    // The players stand exactly where they are put: their controllers' fall and capsules would move them.
    for (int owner = 0; owner < Peers(); ++owner)
      for (int peer : haunt_.Peers())
        if (auto* controller = haunt_.Player(owner, peer).GetComponent<PlayerController>()) controller->SetEnabled(false);
  }
  int Peers() const { return GetParam(); }
  // Call it only while the ghost is in a HuntState or a state derived from it: in another state
  // the cast yields null, which is dereferenced here.
  HuntState& Hunt() { return *dynamic_cast<HuntState*>(ghost_->CurrentState()); }
  // Asks every peer's copy of the player, so waiting on it also waits for the death to reach the
  // slowest peer.
  bool DeadEverywhere(int owner) {
    for (int peer : haunt_.Peers())
      if (!haunt_.Player(owner, peer).isDead) return false;
    return true;
  }
  // Peer `owner`'s player in the ghost's own room, `distance` from it across the floor, on the
  // ghost's height (the player's place is where its feet are).
  void PlaceInStudy(int owner, float distance) {
    const glm::vec3 at = ghost_->Position();
    const float toward = at.x > 0.f ? -1.f : 1.f;  // into the room, whichever corner the ghost took
    // With the ghost at x 3 a distance of 2 gives x 1, and with the ghost at x -3 it gives x -1.
    // Only x differs, so the distance is exactly the one asked for.
    haunt_.Place(owner, {at.x + toward * distance, at.y, at.z});
  }

  Haunt haunt_{GetParam(), "hunt-" + std::to_string(GetParam())};
  Ghost* ghost_ = nullptr;
};

TEST_P(Hunts, TheLeadInAndTheChaseReachEveryPeerAndTheNearestExposedPlayerDies) {
  // The last peer is a client whenever there is more than one, so the death has to cross the
  // network; alone, the host is its own victim.
  const int victim = Peers() - 1;
  // The others line up at x 10, half a metre apart, and the victim is then moved from that line to
  // x 6.
  for (int owner = 0; owner < Peers(); ++owner) haunt_.Place(owner, {10.f, 0.f, 0.5f * static_cast<float>(owner)});
  haunt_.Place(victim, {6.f, 0.f, 0.f});
  // Read before the hunt, since the chase raises the speed and the kill must bring back exactly
  // this value.
  const float defaultSpeed = ghost_->presenter->agent->Speed();
  ghost_->SetState<HuntState>();
  haunt_.Run(1.f);
  for (int peer : haunt_.Peers()) {
    SCOPED_TRACE("lead-in, peer " + std::to_string(peer));
    EXPECT_TRUE(haunt_.Own(peer).isPanicking()) << "every player in the house panics";
    EXPECT_FALSE(haunt_.Lights(peer).currentLightStatus()) << "the lights go out";
    EXPECT_TRUE(haunt_[peer].GetScene().FindObjectOfType<LightSwitcher>()->locked);
    EXPECT_EQ(haunt_.Starts(peer, "PreHunt"), 1);
    EXPECT_FALSE(haunt_.Sync(peer).ghostPresenter->ghostView->visibility());
  }
  EXPECT_FALSE(Hunt().HasHuntBegun);
  EXPECT_TRUE(haunt_[0].GetScene().FindObjectOfType<EMFBrokenZone>()) << "the host's zone is on";

  // One second has already run, so this ends at 3.05 s, just past the lead-in.
  haunt_.Run(kLeadIn - 1.f + 0.05f);
  for (int peer : haunt_.Peers()) {
    SCOPED_TRACE("chase, peer " + std::to_string(peer));
    EXPECT_FALSE(haunt_.Own(peer).isPanicking());
    EXPECT_TRUE(haunt_.Sync(peer).ghostPresenter->ghostView->visibility()) << "the chase shows the ghost";
    EXPECT_EQ(haunt_.Starts(peer, "Hunt0"), 1);
  }
  ASSERT_TRUE(Hunt().HasHuntBegun);
  EXPECT_EQ(Hunt().targetPlayer.Get(), &haunt_.Player(victim, 0));
  EXPECT_EQ(Hunt().alivePlayersInHouse.size(), static_cast<std::size_t>(Peers()));
  const float chaseSpeed = ghost_->presenter->agent->Speed();
  // The chase adds between 0.5 and 2 to the normal speed, so the test checks a range and not one
  // value.
  EXPECT_GE(chaseSpeed, defaultSpeed + 0.5f);
  EXPECT_LE(chaseSpeed, defaultSpeed + 2.f);

  ASSERT_GE(haunt_.RunUntil([&] { return DeadEverywhere(victim); }, 10.f), 0.f) << "the ghost never reached its target";
  // Gives the ghost's return to idle, and what it hides and unlocks, time to reach the other
  // peers.
  haunt_.Run(0.1f);
  EXPECT_TRUE(ghost_->IsCurrentState<IdleState>()) << "the configuration does not match";
  EXPECT_FLOAT_EQ(ghost_->presenter->agent->Speed(), defaultSpeed);
  for (int peer : haunt_.Peers()) {
    SCOPED_TRACE("after the kill, peer " + std::to_string(peer));
    const bool owner = peer == victim;
    EXPECT_EQ(haunt_[peer].GetScene().FindObjectOfType<ScreamerScene>()->IsPlaying(), owner)
        << "the dying screen plays on the victim's own peer only";
    const PlayerBehaviour& dead = haunt_.Player(victim, peer);
    // Away from the victim's own peer the skin must exist and have no parent, which means it was
    // detached from the player. On the victim's peer that must not have happened.
    EXPECT_EQ(dead.skin && !dead.skin->GetTransform().Parent(), !owner) << "the corpse falls where it died, elsewhere";
    EXPECT_FALSE(haunt_.Sync(peer).ghostPresenter->ghostView->visibility());
    EXPECT_FALSE(haunt_[peer].GetScene().FindObjectOfType<LightSwitcher>()->locked);
    for (int other = 0; other < Peers(); ++other)
      EXPECT_EQ(haunt_.Player(other, peer).isDead, other == victim) << "player " << other;
  }
  EXPECT_EQ(haunt_.Errors(), "");
}

TEST_P(Hunts, TheResultsOpenOneAndSixSecondsAfterTheLastPlayerDiedOnEveryPeerOnce) {
  // The players stand at x 6, 7, 8 and 9, so the hunts are expected to take them in the order of
  // their index, one each.
  for (int owner = 0; owner < Peers(); ++owner) haunt_.Place(owner, {6.f + static_cast<float>(owner), 0.f, 0.f});
  double lastKill = 0.0;
  for (int killed = 0; killed < Peers(); ++killed) {
    ghost_->SetState<HuntState>();
    // 16 s covers the 3 s lead-in and the 12 s that the hunt may last after it.
    ASSERT_GE(haunt_.RunUntil([&] { return DeadEverywhere(killed); }, 16.f), 0.f) << "hunt " << killed;
    lastKill = haunt_[0].GetRuntime().Time().UnscaledTime();
    if (killed + 1 < Peers()) {
      // Longer than the 7 s the results take after the last death, so an ending started too early
      // would already be in the log.
      haunt_.Run(7.5f);
      EXPECT_FALSE(haunt_[0].Logged().Contains("ISyncEndGame started")) << "somebody is still alive";
    }
  }
  // -1 marks a peer whose results have not opened yet.
  std::vector<double> opened(static_cast<std::size_t>(Peers()), -1.0);
  haunt_.RunUntil(
      [&] {
        bool all = true;
        for (int peer : haunt_.Peers()) {
          // The predicate is asked again and again, so only the first sighting on each peer is
          // noted; later ones would overwrite the opening time.
          if (opened[static_cast<std::size_t>(peer)] < 0.0 && haunt_.Sync(peer).ResultsOpened())
            opened[static_cast<std::size_t>(peer)] = haunt_[peer].GetRuntime().Time().UnscaledTime();
          all = all && opened[static_cast<std::size_t>(peer)] >= 0.0;
        }
        return all;
      },
      10.f);
  for (int peer : haunt_.Peers()) {
    SCOPED_TRACE("peer " + std::to_string(peer));
    // Both times are unscaled because the wait runs in real time. The tolerance covers frame steps
    // and the delay between peers.
    EXPECT_NEAR(opened[static_cast<std::size_t>(peer)] - lastKill, 7.0, 0.1) << "1 s to notice, 6 s of real time";
    EXPECT_TRUE(haunt_[peer].Logged().Contains("All players are dead"));
  }
  // Runs well past the opening, so that a repeated one would be counted below.
  haunt_.Run(10.f);
  for (int peer : haunt_.Peers()) EXPECT_EQ(ResultsWindows(haunt_[peer]), 1) << "peer " << peer;
}

TEST_P(Hunts, AHuntStoppedInItsLeadInLeavesTheSpeedAndOneStoppedInTheChaseRestoresIt) {
  const float defaultSpeed = ghost_->presenter->agent->Speed();
  haunt_.Place(0, {6.f, 0.f, 2.5f});
  struct Case {
    float stopAfter;
    bool chasing;
  };
  // The first case stops at 1 s, inside the 3 s lead-in and before the speed is raised; the second
  // at 3.5 s, with the raised speed to undo.
  for (const Case c : {Case{1.f, false}, Case{kLeadIn + 0.5f, true}}) {
    ghost_->SetState<HuntState>();
    haunt_.Run(c.stopAfter);
    ASSERT_EQ(Hunt().HasHuntBegun, c.chasing);
    // Both sides are booleans: the speed must be raised in the chase and must not be raised in the
    // lead-in.
    EXPECT_EQ(ghost_->presenter->agent->Speed() > defaultSpeed, c.chasing);
    // The players' configuration succeeds from the last peer: the ghost withdraws.
    haunt_.ConfigureToMatch(Peers() - 1);
    // The request is made on the last peer, so with several peers it has to travel to the host,
    // which the next 0.1 s allows for.
    haunt_.Sync(Peers() - 1).RequestChangeToSecretRoomState();
    haunt_.Run(0.1f);
    EXPECT_TRUE(ghost_->IsCurrentState<SecretRoomState>()) << c.stopAfter;
    EXPECT_FLOAT_EQ(ghost_->presenter->agent->Speed(), defaultSpeed) << c.stopAfter;
    EXPECT_EQ(ghost_->activity, 0.f);
    // Replaces the matching configuration before the next case starts its hunt.
    haunt_.Configure(5.f, 5.f);
  }
  EXPECT_FALSE(haunt_.Player(0, 0).isDead);
}

// Every player hidden in a wardrobe with its door shut.
struct HiddenCase {
  const char* name;
  // A chance of -1 is expected never to kill, and 100 to kill at the roll.
  int killChance;
  // Whether the configuration is set to match before the hunt. It decides the state after a hunt
  // without a kill: the secret room if it matches, idle if not.
  bool matches;
  bool nearestDies;
};
// GoogleTest finds this by argument lookup and prints the case's name; without it the parameter
// would be shown as raw bytes.
void PrintTo(const HiddenCase& c, std::ostream* out) { *out << c.name; }

// Notes each hunt update's time.
struct HuntUpdates {
  // Both lists grow together, so the same index in each refers to the same update.
  std::vector<double> times;
  std::vector<bool> prowling;
};
// Behaves as HuntState and only adds the notes, so the dynamic_cast in the test still finds a
// HuntState. The notes belong to the runtime and not to the state, which lets the test read them
// after the ghost has left the hunt.
class NotedHuntState : public HuntState {
 public:
  void Update(Ghost& ghost) override {
    HuntUpdates& noted = ghost.GetRuntime().Global<HuntUpdates>();
    noted.times.push_back(ghost.GetRuntime().Time().Time());
    // Noted before the base update runs, so the flag is the one that update starts with, not the
    // one it may leave behind.
    noted.prowling.push_back(isPatroling);
    HuntState::Update(ghost);
  }
};

class HiddenHunts : public ::testing::TestWithParam<std::tuple<int, HiddenCase>> {
 protected:
  void SetUp() override { ASSERT_TRUE(haunt_.Start()) << haunt_.Error(); }
  Haunt haunt_{std::get<0>(GetParam()), std::string("hidden-") + std::get<1>(GetParam()).name};
};

TEST_P(HiddenHunts, NobodyExposedTheGhostProwlsTheNearestRoomEveryOneAndAQuarterSeconds) {
  const HiddenCase& c = std::get<1>(GetParam());
  Ghost& ghost = haunt_.HostGhost();
  ghost.profile->killChanceWhenInHaven = c.killChance;
  if (c.matches) haunt_.ConfigureToMatch();
  const int peers = haunt_.Count();
  for (int owner = 0; owner < peers; ++owner) {
    // Two to a wardrobe stand side by side: the players' capsules (0.3 m) must not push each other out.
    glm::vec3 at = owner % 2 == 0 ? kInWardrobeA : kInWardrobeB;
    // With four peers, players 0 and 2 share wardrobe A and 1 and 3 share B. One of each pair
    // moves 0.3 m left and the other 0.3 m right, which puts them 0.6 m apart.
    if (peers > 2) at.x += owner / 2 == 0 ? -0.3f : 0.3f;
    haunt_.Place(owner, at);
  }
  ghost.SetState<NotedHuntState>();
  const double start = haunt_[0].GetRuntime().Time().Time();
  // 3.6 s takes in the chase's first update, by which time the ghost has looked for a target and
  // settled on a room.
  haunt_.Run(kLeadIn + 0.6f);
  // Used only for the checks right below: during the next run the ghost may leave this state.
  HuntState& hunt = *dynamic_cast<HuntState*>(ghost.CurrentState());
  EXPECT_FALSE(hunt.targetPlayer) << "nobody is exposed";
  ASSERT_TRUE(hunt.nearestRoom);
  EXPECT_EQ(hunt.nearestRoom->id(), 2) << "the wardrobes stand in the hall";

  // Already 3.6 s in, so 12 s more reach 15.6 s, past the hunt's end at 15 s. A negative result
  // means the player was still alive when the time ran out.
  const float died = haunt_.RunUntil([&] { return haunt_.Player(0, 0).isDead; }, 12.f);
  EXPECT_EQ(died >= 0.f, c.nearestDies);
  EXPECT_EQ(haunt_[0].Logged().Contains("Kill chance."), c.killChance == 100);
  const HuntUpdates& noted = haunt_[0].GetRuntime().Global<HuntUpdates>();
  if (c.nearestDies) {
    // The roll falls 4 or 5 s before the end; the nearest, hidden or not, is the target then.
    const double at = haunt_[0].GetRuntime().Time().Time() - start;
    // With a 3 s lead-in and a 12 s hunt the kill must fall between 10 s and 15 s after the start.
    EXPECT_GE(at, kLeadIn + 12.0 - 5.0);
    EXPECT_LE(at, kLeadIn + 12.0);
    for (int owner = 1; owner < peers; ++owner) EXPECT_FALSE(haunt_.Player(owner, 0).isDead);
    // A kill cuts the hunt short, so the checks on prowling and on how the hunt ends do not apply.
    return;
  }
  // Prowling, once begun, updates every 1.25 s to the end of the hunt.
  std::size_t first = 0;
  while (first < noted.prowling.size() && !noted.prowling[first]) ++first;
  // Asks for at least five notes from the first prowling one on, which gives the loop below four
  // gaps or more to measure.
  ASSERT_LT(first + 4, noted.times.size()) << "prowling began";
  // Starts one past the first prowling update, so the gap that led into prowling is not measured.
  // The tolerance allows for waits that end on a frame rather than exactly on time.
  for (std::size_t i = first + 1; i < noted.times.size(); ++i)
    EXPECT_NEAR(noted.times[i] - noted.times[i - 1], 1.25, 0.021);
  haunt_.Run(1.f);
  EXPECT_EQ(c.matches, ghost.IsCurrentState<SecretRoomState>());
  EXPECT_EQ(!c.matches, ghost.IsCurrentState<IdleState>());
  for (int owner = 0; owner < peers; ++owner) EXPECT_FALSE(haunt_.Player(owner, 0).isDead);
}

// Two peer counts and three cases make six runs.
INSTANTIATE_TEST_SUITE_P(
    Peers, HiddenHunts,
    ::testing::Combine(::testing::Values(1, 4),
                       ::testing::Values(HiddenCase{"no_chance", -1, false, false},
                                         HiddenCase{"no_chance_configured", -1, true, false},
                                         HiddenCase{"certain_chance", 100, false, true})));

// Nobody in the house when the chase begins: the ghost shows itself, goes nowhere, and the hunt
// runs out its time.
TEST_P(Hunts, WithNobodyInTheHouseTheHuntRunsOutItsTime) {
  for (int owner = 0; owner < Peers(); ++owner) haunt_.Place(owner, kOutside);
  ghost_->SetState<HuntState>();
  haunt_.Run(kLeadIn + 0.6f);
  ASSERT_TRUE(Hunt().HasHuntBegun);
  EXPECT_TRUE(Hunt().alivePlayersInHouse.empty());
  EXPECT_FALSE(Hunt().targetPlayer);
  EXPECT_FALSE(Hunt().nearestRoom) << "no prowling either";
  for (int peer : haunt_.Peers()) EXPECT_TRUE(haunt_.Sync(peer).ghostPresenter->ghostView->visibility());
  // With a 12 s hunt this stops at 14.6 s, just short of the end at 15 s, and the 0.6 s further
  // down goes to 15.2 s, just past it. The two checks together pin the length from both sides.
  haunt_.Run(static_cast<float>(ghost_->profile->huntDuration) - 1.f);
  EXPECT_TRUE(ghost_->IsCurrentState<HuntState>());
  haunt_.Run(0.6f);
  EXPECT_TRUE(ghost_->IsCurrentState<IdleState>());
  for (int owner = 0; owner < Peers(); ++owner) EXPECT_FALSE(haunt_.Player(owner, 0).isDead);
  EXPECT_EQ(haunt_.Errors(), "");
}

// A target that hides, or leaves the house, after it was chosen is still the one chased.
TEST_P(Hunts, OnceChosenATargetIsChasedWhereverItGoes) {
  // Everybody starts outside, so the one player brought into the hall is the only possible target.
  for (int owner = 0; owner < Peers(); ++owner) haunt_.Place(owner, kOutside);
  const int target = Peers() - 1;
  for (const glm::vec3 away : {kInWardrobeA, kOutside}) {
    SCOPED_TRACE(away.x);
    haunt_.Place(target, kHallMiddle);
    ghost_->SetState<HuntState>();
    // 3.1 s is past the moment the target is chosen but before the chase's first update at about
    // 3.5 s, so the player moves between the two.
    haunt_.Run(kLeadIn + 0.1f);
    ASSERT_EQ(Hunt().targetPlayer.Get(), &haunt_.Player(target, 0));
    haunt_.Place(target, away);
    // Takes the hunt to 3.7 s, past an update that could have dropped or replaced the target.
    haunt_.Run(0.6f);
    EXPECT_EQ(Hunt().targetPlayer.Get(), &haunt_.Player(target, 0));
    EXPECT_LT(glm::distance(ghost_->presenter->agent->Destination(), away), 1.5f) << "it walks at the target";
    // Ends this hunt, so the second place is tried with a new one and a newly chosen target.
    ghost_->SetState<IdleState>();
  }
}

TEST_P(Hunts, AnOpenWardrobeDoorExposesWhoeverHidesBehindIt) {
  for (bool open : {false, true}) {
    SCOPED_TRACE(open ? "door open" : "door shut");
    // Player 0 hides alone in A, the only wardrobe whose door changes. The others share B, so they
    // must not become the target in either round.
    for (int owner = 0; owner < Peers(); ++owner) haunt_.Place(owner, owner == 0 ? kInWardrobeA : kInWardrobeB);
    // The flag is set directly on every peer's copy of the door, so the test does not depend on it
    // being passed between peers.
    for (int peer : haunt_.Peers()) haunt_.WardrobeDoor(peer, 'A').isOpened = open;
    ghost_->SetState<HuntState>();
    haunt_.Run(kLeadIn + 0.6f);
    EXPECT_EQ(Hunt().targetPlayer.Get(), open ? &haunt_.Player(0, 0) : nullptr);
    ghost_->SetState<IdleState>();
  }
}

TEST_P(Hunts, TheKillDistanceIsInclusive) {
  ghost_->presenter->agent->Stop();  // it stands where it is; only the distance counts
  struct Case {
    float distance;
    bool killed;
  };
  // The order matters: the player has to survive the first case to be used in the second. 2.001
  // lies just outside the limit and 2 exactly on it.
  for (const Case c : {Case{2.001f, false}, Case{2.f, true}}) {
    SCOPED_TRACE(c.distance);
    for (int owner = 0; owner < Peers(); ++owner) haunt_.Place(owner, kOutside);
    PlaceInStudy(Peers() - 1, c.distance);
    ghost_->SetState<HuntState>();
    haunt_.Run(kLeadIn + 0.55f);  // the chase's first update
    EXPECT_EQ(haunt_.Player(Peers() - 1, 0).isDead, c.killed);
    // After a kill the ghost leaves the hunt by itself; after a miss the test has to end it before
    // going on.
    if (!c.killed) ghost_->SetState<IdleState>();
  }
}

// Takes two players at least.
class TeamHunts : public Hunts {};

TEST_P(TeamHunts, OfTwoPlayersAtTheSameDistanceTheEarlierInTheGhostsListIsTheTarget) {
  // A walking ghost would come nearer to one of the two and break the tie.
  ghost_->presenter->agent->Stop();
  const glm::vec3 at = ghost_->Position();
  const float toward = at.x > 0.f ? -1.f : 1.f;
  // The tie is settled by the order of the ghost's own list, which need not be the order of the
  // peers, so both players are looked up there.
  const PlayerBehaviour* first = ghost_->players[0].Get();
  const PlayerBehaviour* second = ghost_->players[1].Get();
  for (int owner = 0; owner < Peers(); ++owner) {
    const PlayerBehaviour* player = &haunt_.Player(owner, 0);
    const bool placed = player == first || player == second;
    // Both stand 1.5 m away in x and 1 m to either side in z. Each distance is the root of 2.25 +
    // 1, about 1.8 m: equal, and within the 2 m at which the ghost kills.
    const glm::vec3 side{at.x + toward * 1.5f, at.y, at.z + (player == first ? 1.f : -1.f)};
    haunt_.Place(owner, placed ? side : kOutside);
  }
  ghost_->SetState<HuntState>();
  haunt_.Run(kLeadIn + 0.55f);
  EXPECT_TRUE(first->isDead) << "the earlier of two at the same distance";
  EXPECT_FALSE(second->isDead);
}

TEST_P(Hunts, ThePreHuntLeadsIntoAHuntWithTwoPreHuntSoundsAndTwoPanics) {
  haunt_.Place(0, {10.f, 0.f, 0.f});
  ghost_->SetState<PreHuntState>();
  haunt_.Run(1.f);
  EXPECT_TRUE(haunt_.Own(0).isPanicking());
  // Ends 0.05 s after preHuntDelay: the panic is over, but the short real-time wait before the
  // hunt is not.
  haunt_.Run(static_cast<float>(ghost_->profile->preHuntDelay) - 1.f + 0.05f);
  EXPECT_FALSE(haunt_.Own(0).isPanicking()) << "its wait ends the panic";
  EXPECT_TRUE(ghost_->IsCurrentState<PreHuntState>()) << "0.2 s of real time before the hunt";
  // Now 0.35 s past the delay, which is beyond the 0.2 s wait and early in the hunt's lead-in.
  haunt_.Run(0.3f);
  ASSERT_TRUE(ghost_->IsCurrentState<HuntState>());
  for (int peer : haunt_.Peers()) {
    SCOPED_TRACE("peer " + std::to_string(peer));
    // One sound comes from the pre-hunt and one from the lead-in of the hunt it turned into.
    EXPECT_EQ(haunt_.Starts(peer, "PreHunt"), 2);
  }
  EXPECT_TRUE(haunt_.Own(0).isPanicking()) << "the hunt's own lead-in";
  EXPECT_EQ(haunt_[0].Logged().Count(sh::LogLevel::Info, "Start Prehunt State"), 1);

  // A pre-hunt that was left never starts its hunt later.
  ghost_->SetState<PreHuntState>();
  haunt_.Run(1.f);
  ghost_->SetState<IdleState>();
  // Checked without running a frame: leaving the state has to end the panic itself, as its wait
  // will not get to do it.
  EXPECT_FALSE(haunt_.Own(0).isPanicking());
  // One second more than the whole delay, so a wait that had outlived the state would have started
  // its hunt by now.
  haunt_.Run(static_cast<float>(ghost_->profile->preHuntDelay) + 1.f);
  EXPECT_TRUE(ghost_->IsCurrentState<IdleState>());
}

// ---- paralysis

struct ParalysisCase {
  const char* name;
  // Decides where the paralysis ends: in the secret room if the configuration matches, in idle if
  // not.
  bool matches;
  int meanwhile;  // 0 nothing, 1 a new hunt, 2 paranormal activity (back to idle)
};
void PrintTo(const ParalysisCase& c, std::ostream* out) { *out << c.name; }

class Paralysis : public ::testing::TestWithParam<std::tuple<int, ParalysisCase>> {
 protected:
  void SetUp() override { ASSERT_TRUE(haunt_.Start()) << haunt_.Error(); }
  Haunt haunt_{std::get<0>(GetParam()), std::string("paralysis-") + std::get<1>(GetParam()).name};
};

TEST_P(Paralysis, EndsFourSecondsAfterItBeganInIdleOrTheSecretRoomWhateverHappenedMeanwhile) {
  const ParalysisCase& c = std::get<1>(GetParam());
  Ghost& ghost = haunt_.HostGhost();
  if (c.matches) haunt_.ConfigureToMatch();
  haunt_.Place(0, {10.f, 0.f, 0.f});
  ghost.SetState<HuntState>();
  // 3.2 s is past the lead-in, with the ghost already shown, but before the chase's first update
  // could kill anyone.
  haunt_.Run(kLeadIn + 0.2f);
  // An exorcism effect was running: the paralysis stops its blinking and leaves the lights be.
  ghost.ghostSync->Rpc(&GhostSync::PerformExorcismEffect, sh::NetTarget::All, true);
  haunt_.Run(0.1f);
  ghost.SetState<ParalyzedState>();  // the cross worked
  // This and the next three checks run before another frame passes, so entering the state must do
  // all of it at once.
  EXPECT_TRUE(haunt_[0].Logged().Contains("Paralysis started. Will end in 4 seconds."));
  EXPECT_TRUE(ghost.presenter->agent->IsStopped());
  EXPECT_TRUE(ghost.ghostView->animator->GetBool("crossActive"));
  EXPECT_FALSE(ghost.ghostSync->IsBlinking());
  // Leaves time for the ghost's visibility to reach the other peers.
  haunt_.Run(0.1f);
  for (int peer : haunt_.Peers())
    EXPECT_TRUE(haunt_.Sync(peer).ghostPresenter->ghostView->visibility()) << "visible on peer " << peer;

  haunt_.Run(1.4f);
  // Comes 1.5 s into the paralysis. The new hunt's lead-in would last until 4.5 s, so at 4 s the
  // end of the paralysis breaks it off before any chase.
  if (c.meanwhile == 1) ghost.SetState<HuntState>();
  if (c.meanwhile == 2) ghost.SetState<ParanormalActivityState>();
  EXPECT_EQ(ghost.presenter->agent->IsStopped(), c.meanwhile == 0) << "leaving the paralysis resumes the walk";
  // 0.1 + 1.4 + 2.3 makes 3.8 s since the paralysis began; the 0.2 s and one frame below take it
  // just past 4 s.
  haunt_.Run(2.3f);
  EXPECT_FALSE(ghost.IsCurrentState<SecretRoomState>()) << "not before its time";
  haunt_.Run(0.2f + kFrame);  // a wait ends on the first frame at or after its time
  EXPECT_EQ(ghost.IsCurrentState<SecretRoomState>(), c.matches);
  EXPECT_EQ(ghost.IsCurrentState<IdleState>(), !c.matches);
  EXPECT_FALSE(ghost.ghostView->animator->GetBool("crossActive"));
  for (int peer : haunt_.Peers())
    EXPECT_FALSE(haunt_.Sync(peer).ghostPresenter->ghostView->visibility()) << "hidden on peer " << peer;
  EXPECT_FALSE(haunt_.Player(0, 0).isDead);
}

// Three peer counts and five cases make fifteen runs.
INSTANTIATE_TEST_SUITE_P(
    Peers, Paralysis,
    ::testing::Combine(::testing::Values(1, 2, 4),
                       ::testing::Values(ParalysisCase{"alone", false, 0}, ParalysisCase{"alone_configured", true, 0},
                                         ParalysisCase{"then_a_hunt", false, 1},
                                         ParalysisCase{"then_a_hunt_configured", true, 1},
                                         ParalysisCase{"then_paranormal", false, 2})));

INSTANTIATE_TEST_SUITE_P(Peers, Hunts, ::testing::Values(1, 2, 4));
// One peer is left out because the test reads the second player in the ghost's list. Only the
// tests declared on TeamHunts run here; those declared on Hunts are not repeated.
INSTANTIATE_TEST_SUITE_P(Peers, TeamHunts, ::testing::Values(2, 4));

}  // namespace
}  // namespace ghost_test
