#include "ghost/secret_room_state.h"

#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/hunt_states.h"
#include "location/door.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

void SecretRoomState::Start(Ghost& ghost) {
  ghost_ = &ghost;
  enterListener_ = ghost.onPlayerEnterRoomWithGhost.Add(&ghost, [this] { StartHuntCountdown(); });
  leaveListener_ = ghost.onPlayerLeaveRoomWithGhost.Add(&ghost, [this] { StopHuntCountdown(); });
  // The volume tagged for it, as the player's blur takes it, else the scene's first.
  sh::Scene& scene = ghost.GetScene();
  if (sh::GameObject* tagged = scene.FindWithTag("PostProcessing")) volume_ = tagged->GetComponent<sh::PostProcessVolume>();
  if (!volume_) volume_ = scene.FindObjectOfType<sh::PostProcessVolume>();
  WalkIntoSecretRoom(ghost);
  watch_ = ghost.StartRoutine(ICheckAllPlayersDead(&ghost));
}

void SecretRoomState::Stop(Ghost& ghost) {
  ghost.onPlayerEnterRoomWithGhost.Remove(enterListener_);
  ghost.onPlayerLeaveRoomWithGhost.Remove(leaveListener_);
  if (huntCountdown_) ghost.StopRoutine(huntCountdown_);
  huntCountdown_ = {};
  if (watch_) ghost.StopRoutine(watch_);
  watch_ = {};
}

// Without a hidden room the ghost stays where it is and no door opens.
void SecretRoomState::WalkIntoSecretRoom(Ghost& ghost) {
  Room* room = ghost.roomManager ? ghost.roomManager->activeSecretRoom.Get() : nullptr;
  if (!room) return;
  if (room->secretDoor) room->secretDoor->ActivateSecretDoor();
  std::vector<glm::vec3> points;
  for (const sh::Ref<sh::Transform>& point : room->navigationPoints)
    if (point) points.push_back(point->Position());
  if (points.empty() || !ghost.presenter) return;
  const int pick = ghost.GetRuntime().Random().RangeInclusive(0, static_cast<int>(points.size()) - 1);
  ghost.presenter->GoTo(points[static_cast<std::size_t>(pick)]);
}

void SecretRoomState::StartHuntCountdown() {
  if (huntCountdown_ || !ghost_) return;
  ToggleGhostVisibility();
  TriggerBlurEffect();
  // The countdown may end this state: it forgets its handle first and touches nothing of the state
  // after the change.
  huntCountdown_ = ghost_->StartRoutine([this, ghost = ghost_]() -> sh::Routine {
    co_await sh::WaitSeconds(kHuntCountdown);
    huntCountdown_ = {};
    if (!ghost->IsCurrentState<HuntState>()) ghost->SetState<HuntState>();
  });
}

// The flash and the blur are not undone.
void SecretRoomState::StopHuntCountdown() {
  if (!huntCountdown_ || !ghost_) return;
  ghost_->StopRoutine(huntCountdown_);
  huntCountdown_ = {};
}

// Shown on every peer for half a second; the flash outlives the state.
void SecretRoomState::ToggleGhostVisibility() {
  ghost_->StartRoutine([ghost = ghost_]() -> sh::Routine {
    if (ghost->ghostSync) ghost->ghostSync->SetGhostVisibility(true);
    co_await sh::WaitSeconds(kFlashSeconds);
    if (ghost->ghostSync) ghost->ghostSync->SetGhostVisibility(false);
  });
}

// Only on the host's own view, and only when the volume's profile has a depth of field.
void SecretRoomState::TriggerBlurEffect() {
  if (!volume_ || !volume_->GetDepthOfField()) return;
  volume_->GetDepthOfField()->active = true;
  ghost_->StartRoutine([volume = volume_]() -> sh::Routine {
    co_await sh::WaitSeconds(kBlurSeconds);
    if (volume && volume->GetDepthOfField()) volume->GetDepthOfField()->active = false;
  });
}

// Once a second from a second after entry; it asks for the end once and ends.
sh::Routine SecretRoomState::ICheckAllPlayersDead(Ghost* ghost) {
  co_await sh::WaitSeconds(1.f);
  while (ghost->AnyPlayerAlive()) co_await sh::WaitSeconds(1.f);
  ghost->RequestMissionEnd();
}
