// The secret-room phase and the exorcism on two and four peers: the walk into the hidden room and
// its door, the flash and the countdown that a player's leaving breaks off, the hunt 8 s after a
// player comes in; the exorcism's flicker, sound-and-light effect and throws, the ghost's death six
// seconds into it, its break-off when a player leaves; one results window however many secret-room
// phases a mission passed.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "ending/ending_team.h"
#include "ghost/calm_states.h"
#include "ghost/exorcism_perform.h"
#include "ghost/exorcism_state.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_view.h"
#include "ghost/hunt_states.h"
#include "ghost/secret_room_state.h"
#include "location/door.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "location/throwable_item.h"
#include "mission/game_data_collector.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/post_process.h"
#include "player/camera_shake.h"
#include "player/player_behaviour.h"
#include "tools/exorcism_book.h"

namespace ending_test {
namespace {

constexpr const char* kEntered = "Player has entered the same room as the ghost.";

bool Visible(GhostSync& sync) {
  return sync.ghostPresenter && sync.ghostPresenter->ghostView && sync.ghostPresenter->ghostView->visibility();
}

class SecretRoom : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(team_.Start()) << team_.Error();
    ghost_ = &team_.HostGhost();
    for (int peer : team_.Peers()) team_.Den(peer).secretDoor->isActive = false;
  }

  // The configuration matches and the ghost has walked into the hidden room.
  void EnterSecretRoomPhase() {
    team_.ConfigureToMatch(1);
    team_.Sync(1).RequestChangeToSecretRoomState();
    team_.Run(0.2f);
    ASSERT_TRUE(ghost_->IsCurrentState<SecretRoomState>());
    Room* den = &team_.Den(0);
    ASSERT_GE(team_.RunUntil([&] { return RoomManager::GetRoom(team_[0].GetScene(), ghost_->Position()) == den; }, 20.f),
              0.f)
        << "the ghost never reached the hidden room";
  }

  float WhenEntered(float maxSeconds) {
    const int before = team_[0].Logged().Count(sh::LogLevel::Info, kEntered);
    return team_.RunUntil([&] { return team_[0].Logged().Count(sh::LogLevel::Info, kEntered) > before; }, maxSeconds);
  }

  EndingTeam team_{GetParam(), "secret-room-" + std::to_string(GetParam())};
  Ghost* ghost_ = nullptr;
};

TEST_P(SecretRoom, TheDoorOpensOnEveryPeerAndTheGhostWaitsInTheHiddenRoom) {
  EnterSecretRoomPhase();
  for (int peer : team_.Peers()) {
    Door& door = *team_.Den(peer).secretDoor;
    EXPECT_TRUE(door.isActive) << "peer " << peer;
    EXPECT_FALSE(door.isLocked()) << "peer " << peer;
  }
  EXPECT_FALSE(team_.Den(0).secretDoor->GetComponent<sh::Collider>()->Enabled());
  auto* state = dynamic_cast<SecretRoomState*>(ghost_->CurrentState());
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(state->IsWatching());
  EXPECT_FALSE(state->IsCountingDown());
  EXPECT_EQ(team_.Errors(), "");
}

// A house without a hidden room this mission: the ghost stays where it is and no door opens.
TEST_P(SecretRoom, WithoutAHiddenRoomTheGhostStaysAndNoDoorOpens) {
  ghost_->roomManager->activeSecretRoom = nullptr;
  team_.ConfigureToMatch(0);
  team_.Run(0.5f);
  const glm::vec3 before = ghost_->Position();
  ghost_->presenter->GoTo(before);  // no idle stroll left under way
  ghost_->SetState<SecretRoomState>();
  team_.Run(3.f);
  EXPECT_TRUE(ghost_->IsCurrentState<SecretRoomState>());
  EXPECT_LT(glm::distance(ghost_->Position(), before), 0.5f);
  ghost_->SetState<ExorcismState>();
  team_.Run(3.f);
  EXPECT_LT(glm::distance(ghost_->Position(), before), 0.5f) << "the exorcism gives no destination either";
  for (int peer : team_.Peers()) EXPECT_FALSE(team_.Den(peer).secretDoor->isActive) << "peer " << peer;
  EXPECT_EQ(team_.Errors(), "");
}

// In and out within 8 s: one flash, no hunt; in again: a hunt 8 s after the room check noticed.
TEST_P(SecretRoom, ALeavingPlayerBreaksTheCountdownOffAndComingBackStartsItAgain) {
  EnterSecretRoomPhase();
  const int last = team_.Count() - 1;
  team_.Place(last, kInDen);
  ASSERT_GE(WhenEntered(1.5f), 0.f);
  auto* state = dynamic_cast<SecretRoomState*>(ghost_->CurrentState());
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(state->IsCountingDown());
  sh::PostProcessVolume* volume = team_[0].GetScene().FindObjectOfType<sh::PostProcessVolume>();
  EXPECT_TRUE(volume->GetDepthOfField()->active) << "the host's view blurs";

  // The flash: shown on every peer, hidden again half a second later.
  std::vector<int> flashes(static_cast<std::size_t>(team_.Count()), 0);
  std::vector<bool> was(static_cast<std::size_t>(team_.Count()), false);
  for (int frame = 0; frame < 150; ++frame) {  // 3 s
    for (int peer : team_.Peers()) {
      const bool now = Visible(team_.Sync(peer));
      if (now && !was[static_cast<std::size_t>(peer)]) ++flashes[static_cast<std::size_t>(peer)];
      was[static_cast<std::size_t>(peer)] = now;
    }
    team_.Frame();
  }
  for (int peer : team_.Peers()) {
    EXPECT_EQ(flashes[static_cast<std::size_t>(peer)], 1) << "peer " << peer;
    EXPECT_FALSE(Visible(team_.Sync(peer))) << "peer " << peer;
  }
  EXPECT_FALSE(volume->GetDepthOfField()->active);

  team_.Place(last, kOutside);
  team_.Run(1.2f);
  EXPECT_FALSE(state->IsCountingDown());
  EXPECT_LT(team_.RunUntil([&] { return ghost_->IsCurrentState<HuntState>(); }, 10.f), 0.f)
      << "no hunt follows a countdown that was broken off";
  EXPECT_TRUE(ghost_->IsCurrentState<SecretRoomState>());

  team_.Place(last, kInDen);
  ASSERT_GE(WhenEntered(1.5f), 0.f);
  const float hunt = team_.RunUntil([&] { return ghost_->IsCurrentState<HuntState>(); }, 10.f);
  EXPECT_NEAR(hunt, SecretRoomState::kHuntCountdown, 0.05f);

  // The hunt ends (its time out, or a kill) with the configuration still matching: the phase
  // begins again, with the door made active once more.
  EXPECT_GE(team_.RunUntil([&] { return ghost_->IsCurrentState<SecretRoomState>(); }, 20.f), 0.f);
  EXPECT_EQ(team_[0].Logged().Count(sh::LogLevel::Info, "Secret door sync: ID=50, isActive=True"), 2);
  EXPECT_EQ(team_.Errors(), "");
}

// The book read in the hidden room: two seconds of reading, then the exorcism; six seconds later
// the ghost dies on every peer, having thrown two or three things from the hidden room.
TEST_P(SecretRoom, TheExorcismFlickersThrowsAndKillsTheGhostAfterSixSeconds) {
  EnterSecretRoomPhase();
  ASSERT_GE(team_.RunUntil([&] {
    for (int peer : team_.Peers())
      if (!team_[peer].GetScene().FindObjectOfType<ExorcismPerform>()->ghostSync) return false;
    return true;
  }, 12.f), 0.f);
  for (int peer = 1; peer < team_.Count(); ++peer)
    EXPECT_TRUE(team_[peer].Logged().Contains(sh::LogLevel::Warning, "Ghost not found!")) << "only the host follows the states";
  team_.PlaceEveryone(kInDen);
  ASSERT_GE(WhenEntered(1.5f), 0.f);
  const int reader = team_.Count() - 1;
  {
    sh::Runtime::Scope scope(team_[reader].GetRuntime());
    team_[reader].FindByView<ExorcismBook>(70)->SyncUse();
  }
  const float reading = team_.RunUntil([&] { return ghost_->IsCurrentState<ExorcismState>(); }, 3.f);
  EXPECT_NEAR(reading, ExorcismBook::kStartDelay, 0.1f);  // the use reaches the host a frame later
  team_.Run(0.1f);
  for (int peer : team_.Peers()) {
    EXPECT_TRUE(team_.Sync(peer).IsBlinking()) << "peer " << peer;
    EXPECT_TRUE(team_[peer].GetScene().FindObjectOfType<CameraShake>()->IsShaking()) << "peer " << peer;
  }
  int flickers = 0;
  bool was = Visible(team_.Sync(1));
  const float death = team_.RunUntil([&] {
    const bool now = Visible(team_.Sync(1));
    if (now && !was) ++flickers;
    was = now;
    return team_.Sync(0).IsDying();
  }, 8.f);
  // Six waits of a second, each of which may end a frame late.
  EXPECT_NEAR(0.1f + death, ExorcismBook::kExorcismSeconds, 0.15f);
  EXPECT_GE(flickers, 2) << "the ghost flickers every two seconds";
  team_.Run(0.2f);
  for (int peer : team_.Peers()) EXPECT_TRUE(team_.Sync(peer).IsDying()) << "peer " << peer;

  const int drops = team_[0].GetScene().FindObjectOfType<ExorcismPerform>()->Drops();
  EXPECT_GE(drops, 2);
  EXPECT_LE(drops, ExorcismPerform::kMaxDrops);
  int fromDen = 0;
  for (const sh::LogMessage& message : team_[0].Logged().Messages())
    if (message.text.starts_with("Throwing item with ID")) {
      EXPECT_NE(message.text.find("from Room ID 3"), std::string::npos) << message.text;
      ++fromDen;
    }
  EXPECT_EQ(fromDen, drops);
  for (int peer : team_.Peers()) {
    int thrown = 0;
    for (const sh::Ref<ThrowableItem>& jar : team_.Den(peer).ThrowableItems())
      if (jar && jar->GetComponent<sh::Rigidbody>()) ++thrown;
    EXPECT_GE(thrown, 1) << "peer " << peer << " saw the throws";
  }

  team_.Run(ExorcismPerform::kStopDelay + 0.2f);
  for (int peer : team_.Peers()) {
    EXPECT_FALSE(team_.Sync(peer).IsBlinking()) << "peer " << peer;
    EXPECT_FALSE(team_[peer].GetScene().FindObjectOfType<CameraShake>()->IsShaking()) << "peer " << peer;
  }
  team_.Run(5.f);
  for (int peer : team_.Peers()) EXPECT_TRUE(team_.Sync(peer).isDead) << "peer " << peer;
  EXPECT_EQ(team_.Errors(), "");
}

TEST_P(SecretRoom, APlayerLeavingDuringTheExorcismSendsTheGhostBackToWait) {
  EnterSecretRoomPhase();
  team_.PlaceEveryone(kInDen);
  ASSERT_GE(WhenEntered(1.5f), 0.f);
  {
    sh::Runtime::Scope scope(team_[0].GetRuntime());
    team_[0].FindByView<ExorcismBook>(70)->SyncUse();
  }
  ASSERT_GE(team_.RunUntil([&] { return ghost_->IsCurrentState<ExorcismState>(); }, 3.f), 0.f);
  team_.Run(2.f);
  team_.PlaceEveryone(kOutside);
  EXPECT_GE(team_.RunUntil([&] { return ghost_->IsCurrentState<SecretRoomState>(); }, 2.5f), 0.f);
  team_.Run(6.f);
  for (int peer : team_.Peers()) EXPECT_FALSE(team_.Sync(peer).IsDying()) << "peer " << peer;
  EXPECT_TRUE(ghost_->IsCurrentState<SecretRoomState>());
  EXPECT_EQ(team_.Errors(), "");
}

// Three phases, then every player dies (each kill enters the phase again): one results window on
// every peer, and one reward.
TEST_P(SecretRoom, AMissionOpensItsResultsOnceHoweverManyPhasesItPassed) {
  team_.ConfigureToMatch(0);
  for (int phase = 0; phase < 3; ++phase) {
    ghost_->SetState<SecretRoomState>();
    team_.Run(2.f);
    ghost_->SetState<IdleState>();
    team_.Run(2.f);
  }
  for (int peer : team_.Peers()) {
    sh::Runtime::Scope scope(team_[peer].GetRuntime());
    team_.Collector(peer).Collect(EvidenceType::EMFReader);  // 2 coins a results window
  }
  ghost_->SetState<SecretRoomState>();
  for (int owner : team_.Peers()) {
    ghost_->onWantToKill.Raise(&team_.Player(owner, 0));
    team_.Run(0.5f);
  }
  team_.Run(1.f + 6.f + 1.f);
  for (int peer : team_.Peers()) {
    EXPECT_EQ(team_.OpenCount(peer, WindowType::MissionResults), 1) << "peer " << peer;
    EXPECT_EQ(team_.Record(peer).coins, 102) << "peer " << peer;
  }
  EXPECT_EQ(team_.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Peers, SecretRoom, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Peers"; });

}  // namespace
}  // namespace ending_test
