/*
 * Runs a timed ritual on the host: a use starts a routine that waits, drops the book, checks the
 * conditions and then counts seconds until the ghost is killed. It moves the ghost to
 * ExorcismState while counting, back to SecretRoomState when broken off, or to HuntState when
 * refused. The leave event and the routine meet in playerLeftRoomDuringExorcism, set by the one
 * and read once a second by the other.
 */
#include "tools/exorcism_book.h"

#include "ghost/ghost.h"
#include "ghost/ghost_sync.h"
#include "ghost/hunt_states.h"
#include "ghost/secret_room_state.h"
#include "ghost/exorcism_state.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "mission/game_data_collector.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "player/player_behaviour.h"

SH_DESCRIBE(ExorcismBook) { SH_FIELD(exorcismAudioSource); }

void ExorcismBook::Start() {
  ToolItem::Start();
  sh::Scene& scene = GetScene();
  gameDataCollector = scene.FindObjectOfType<GameDataCollector>();
  roomManager = scene.FindObjectOfType<RoomManager>();
  FindGhost();
}

void ExorcismBook::FindGhost() {
  // Returning early for a known ghost keeps the leave listener to one registration, since both
  // Start and ExorcismProcess call here.
  if (ghost) return;
  ghost = GetScene().FindObjectOfType<Ghost>();
  if (ghost) leaveListener_ = ghost->onPlayerLeaveRoomWithGhost.Add(this, [this] { OnPlayerLeaveRoomWithGhost(); });
}

void ExorcismBook::Use() {
  isUsed = !isUsed;
  if (!IsHost()) return;
  StartRoutine(ExorcismProcess());
  if (exorcismAudioSource) exorcismAudioSource->Play();
}

void ExorcismBook::OnPlayerLeaveRoomWithGhost() {
  playerLeftRoomDuringExorcism = true;
  if (exorcismAudioSource) exorcismAudioSource->Stop();
}

bool ExorcismBook::CheckConditions() {
  ForceDrop();
  if (!gameDataCollector) gameDataCollector = GetScene().FindObjectOfType<GameDataCollector>();
  const bool match = gameDataCollector && gameDataCollector->CanKillGhost();
  const Room* secretRoom = roomManager ? roomManager->activeSecretRoom.Get() : nullptr;
  const bool inSecretRoom =
      secretRoom && roomManager->IsInOneRoom(GetTransform().Position(), secretRoom->GetTransform().Position());
  const bool ghostWaits = ghost && ghost->IsCurrentState<SecretRoomState>();
  if (match && inSecretRoom && ghostWaits) return true;
  GetRuntime().Log().Info(
      "Exorcism conditions not met - Frequency/Amplitude Match: {0}, In Secret Room: {1}, Ghost in SecretRoomState: {2}",
      match, inSecretRoom, ghostWaits);
  if (ghost && !ghost->IsCurrentState<HuntState>()) ghost->SetState<HuntState>();
  return false;
}

bool ExorcismBook::CheckPlayerAlive() {
  bool found = false;
  if (ghost && roomManager) {
    for (const sh::Ref<PlayerBehaviour>& player : ghost->players) {
      if (player && !player->isDead && roomManager->IsInHouse(player->GetTransform().Position())) found = true;
    }
  }
  GetRuntime().Log().Info(found ? "living players are found" : "No living players are found");
  return found;
}

sh::Routine ExorcismBook::ExorcismProcess() {
  GetRuntime().Log().Info("Start Exorcism Process");
  FindGhost();
  // Cleared before the delay, so a leave during those two seconds still counts and is seen on the
  // loop's first tick.
  playerLeftRoomDuringExorcism = false;
  co_await sh::WaitSeconds(kStartDelay);
  if (!CheckConditions()) co_return;
  // CheckConditions returns true only with a ghost, so it is used unchecked here; after later
  // waits it is checked again.
  ghost->SetState<ExorcismState>();
  int seconds = 0;
  while (true) {
    co_await sh::WaitSeconds(1.f);
    ++seconds;
    // Tested before the time limit: a leave noticed on the sixth tick, about 2 + 6 = 8 seconds
    // after use, still prevents the kill.
    if (playerLeftRoomDuringExorcism) {
      if (exorcismAudioSource) exorcismAudioSource->Stop();
      if (ghost) ghost->SetState<SecretRoomState>();
      co_return;
    }
    if (seconds >= kExorcismSeconds) {
      if (CheckPlayerAlive() && ghost && ghost->IsCurrentState<ExorcismState>()) {
        GhostSync* sync = gameDataCollector ? gameDataCollector->ghostSync.Get() : nullptr;
        if (!sync) sync = GetScene().FindObjectOfType<GhostSync>();
        if (sync) sync->KillGhost();
      }
      co_return;
    }
  }
}
