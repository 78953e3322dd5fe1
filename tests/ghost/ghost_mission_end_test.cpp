// The end of a mission in which every player died, on 1, 2 and 4 peers: the host notices a second
// after the ghost went idle, every peer checks again 6 s of real time later and opens the results
// only when everybody is still dead, and opens them once however often the end was asked for; in
// the tutorial the host opens the revive window instead, 3 s of real time later.
#include <gtest/gtest.h>

#include "core/windows_manager.h"
#include "ghost/calm_states.h"
#include "ghost/ghost.h"
#include "ghost/ghost_sync.h"
#include "ghost/haunt.h"
#include "ghost/secret_room_state.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "player/player_behaviour.h"

namespace ghost_test {
namespace {

constexpr const char* kEndStarted = "ISyncEndGame started";
constexpr const char* kAllDead = "All players are dead";
constexpr const char* kContinuing = "Not all players are dead. Continuing game...";

int OpenWindows(sh::test::Peer& peer, std::string_view name) {
  int count = 0;
  for (const sh::Ref<Window>& window : peer.GetScene().FindObjectOfType<WindowsManager>()->windows())
    if (window && window->Name() == name) ++count;
  return count;
}

class MissionEnd : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(haunt_.Start()) << haunt_.Error();
    ghost_ = &haunt_.HostGhost();
  }
  // The host's ghost reaches peer `owner`'s player.
  void Kill(int owner) { haunt_.Sync(0).Kill(&haunt_.Player(owner, 0)); }
  int Ended(int peer) { return haunt_[peer].Logged().Count(sh::LogLevel::Info, kEndStarted); }

  Haunt haunt_{GetParam(), "end-" + std::to_string(GetParam())};
  Ghost* ghost_ = nullptr;
};

// Each case starts a mission of its own.
class EndChecks : public ::testing::TestWithParam<int> {};

TEST_P(EndChecks, TheResultsOpenOnlyWhenEveryPlayerIsStillDeadSixSecondsLater) {
  const int peers = GetParam();
  struct Case {
    const char* name;
    int killed;
  };
  const Case cases[] = {{"nobody dead", 0}, {"one left alive", peers - 1}, {"everybody dead", peers}};
  for (const Case& c : cases) {
    if (c.killed == peers - 1 && peers == 1) continue;  // the same as nobody dead
    SCOPED_TRACE(c.name);
    Haunt haunt(peers, std::string("end-") + std::to_string(peers) + "-" + std::to_string(c.killed));
    ASSERT_TRUE(haunt.Start()) << haunt.Error();
    // One kill at a time, as hunts kill: only the check after the last one finds everybody dead.
    for (int owner = 0; owner < c.killed; ++owner) {
      if (owner > 0) haunt.Run(1.5f);
      haunt.Sync(0).Kill(&haunt.Player(owner, 0));
    }
    const bool allDead = c.killed == peers;
    if (allDead) {
      haunt.Run(1.f + 2.f * kFrame);  // the host's check a second later; its request reaches everybody
    } else {
      haunt.Run(1.5f);
      haunt.Sync(0).EndGame();  // asked for all the same
      haunt.Run(2.f * kFrame);
    }
    for (int peer : haunt.Peers())
      EXPECT_EQ(haunt[peer].Logged().Count(sh::LogLevel::Info, kEndStarted), 1) << "asked once, peer " << peer;
    haunt.Run(5.8f);
    for (int peer : haunt.Peers()) EXPECT_FALSE(haunt[peer].Logged().Contains(kAllDead)) << "not before 6 s";
    haunt.Run(0.4f);
    for (int peer : haunt.Peers()) {
      SCOPED_TRACE("peer " + std::to_string(peer));
      EXPECT_EQ(haunt[peer].Logged().Contains(kAllDead), allDead);
      EXPECT_EQ(haunt[peer].Logged().Contains(kContinuing), !allDead);
      EXPECT_EQ(OpenWindows(haunt[peer], "MissionResults"), allDead ? 1 : 0);
      EXPECT_EQ(OpenWindows(haunt[peer], "TutorialRevive"), 0);
    }
    EXPECT_EQ(haunt.Errors(), "");
  }
}

// The last kill sends the ghost to idle, and the players' configuration succeeds within the
// second: idle's check and the secret room's watch both ask for the end.
TEST_P(MissionEnd, TheResultsOpenOnceWhenTheEndIsAskedForTwice) {
  for (int owner = 0; owner + 1 < haunt_.Count(); ++owner) Kill(owner);
  haunt_.Run(1.5f);
  Kill(haunt_.Count() - 1);
  haunt_.ConfigureToMatch();
  haunt_.Sync(0).RequestChangeToSecretRoomState();
  haunt_.Run(0.2f);
  ASSERT_TRUE(ghost_->IsCurrentState<SecretRoomState>());
  haunt_.Run(1.5f);
  for (int peer : haunt_.Peers()) EXPECT_EQ(Ended(peer), 2) << "peer " << peer;
  haunt_.Run(8.f);
  for (int peer : haunt_.Peers()) {
    SCOPED_TRACE("peer " + std::to_string(peer));
    EXPECT_EQ(OpenWindows(haunt_[peer], "MissionResults"), 1) << "a mission credits its rewards once";
    EXPECT_TRUE(haunt_.Sync(peer).ResultsOpened());
    EXPECT_TRUE(haunt_[peer].Logged().Contains(sh::LogLevel::Warning, "GhostSync: the results of this mission are open already"));
  }
}

// Earlier visits to the secret room leave no watch behind: the end is asked for once.
TEST_P(MissionEnd, EarlierSecretRoomVisitsLeaveNoWatchThatAsksForTheEndAgain) {
  haunt_.ConfigureToMatch();
  for (int visit = 0; visit < 3; ++visit) {
    ghost_->SetState<SecretRoomState>();
    ASSERT_TRUE(dynamic_cast<SecretRoomState*>(ghost_->CurrentState())->IsWatching());
    haunt_.Run(1.5f);
    ghost_->SetState<IdleState>();
    haunt_.Run(1.5f);
  }
  ghost_->SetState<SecretRoomState>();
  for (int owner : haunt_.Peers()) Kill(owner);
  haunt_.Run(0.1f);
  ASSERT_TRUE(ghost_->IsCurrentState<SecretRoomState>()) << "a kill while the configuration matches";
  haunt_.Run(3.f);
  for (int peer : haunt_.Peers()) EXPECT_EQ(Ended(peer), 1) << "peer " << peer;
  haunt_.Run(6.f);
  for (int peer : haunt_.Peers()) EXPECT_EQ(OpenWindows(haunt_[peer], "MissionResults"), 1) << "peer " << peer;
}

// In the tutorial the host alone opens the revive window, 1 s after the ghost went idle and 3 s of
// real time later (the tutorial may have stopped the game's time by then).
TEST_P(MissionEnd, InTheTutorialTheHostOpensTheReviveWindowInstead) {
  ghost_->isTutorial = true;
  for (int owner : haunt_.Peers()) Kill(owner);
  haunt_.Run(1.f + kFrame);
  haunt_[0].GetRuntime().Time().SetTimeScale(0.f);
  haunt_.Run(2.9f);
  EXPECT_EQ(OpenWindows(haunt_[0], "TutorialRevive"), 0) << "not before 3 s";
  haunt_.Run(0.2f);
  EXPECT_EQ(OpenWindows(haunt_[0], "TutorialRevive"), 1);
  // Every player died at once: each kill's entry to idle checked, and asked, once.
  EXPECT_EQ(haunt_[0].Logged().Count(sh::LogLevel::Warning, "GhostSync: the revive window is on its way already"),
            haunt_.Count() - 1);
  haunt_[0].GetRuntime().Time().SetTimeScale(1.f);
  haunt_.Run(8.f);
  for (int peer : haunt_.Peers()) {
    SCOPED_TRACE("peer " + std::to_string(peer));
    EXPECT_EQ(OpenWindows(haunt_[peer], "TutorialRevive"), peer == 0 ? 1 : 0) << "local to the host";
    EXPECT_EQ(Ended(peer), 0);
    EXPECT_EQ(OpenWindows(haunt_[peer], "MissionResults"), 0);
  }
  EXPECT_EQ(haunt_.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Peers, EndChecks, ::testing::Values(1, 2, 4));
INSTANTIATE_TEST_SUITE_P(Peers, MissionEnd, ::testing::Values(1, 2, 4));

}  // namespace
}  // namespace ghost_test
