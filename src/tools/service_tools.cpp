/*
 * Lets a button press act straight on the ghost. Each tool looks up its target once in Start, and
 * Use logs an error and stops if there was none. SyncUse handles the press on the pressing peer,
 * Use its effect on every peer the call reaches.
 */
#include "tools/service_tools.h"

#include "ghost/ghost.h"
#include "ghost/ghost_sync.h"
#include "ghost/hunt_states.h"
#include "ghost/secret_room_state.h"
#include "ghost/exorcism_state.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(DeathButtonTool) {}

SH_DESCRIBE(StateButtonChanger) {
  SH_FIELD(cooldownTime);
}

void DeathButtonTool::Start() {
  ToolItem::Start();
  ghostSync = GetScene().FindObjectOfType<GhostSync>();
  if (!ghostSync) GetRuntime().Log().Error("GhostSync component not found");
}

void DeathButtonTool::SyncUse() {
  // Every peer runs Use once, this one at once inside the send.
  Rpc(&ToolItem::Use, sh::NetTarget::All);
}

void DeathButtonTool::Use() {
  isUsed = !isUsed;
  if (!ghostSync) {
    GetRuntime().Log().Error("Failed to kill ghost");
    return;
  }
  // Use runs on every peer, so this check leaves the kill to the host's copy.
  if (IsHost()) ghostSync->KillGhost();
}

void StateButtonChanger::Start() {
  ToolItem::Start();
  ghost = GetScene().FindObjectOfType<Ghost>();
  if (!ghost) GetRuntime().Log().Error("StateButtonChanger '{0}': there is no Ghost in the scene", Name());
}

void StateButtonChanger::SyncUse() {
  const float now = static_cast<float>(GetRuntime().Time().Time());
  // With the default values (last press -1, cool-down 3) a press at time 1.5 is 2.5 after the last
  // and is ignored; from time 2 on it counts.
  if (now - lastPressTime < cooldownTime) return;
  if (IsHost()) Rpc(&ToolItem::Use, sh::NetTarget::All);
  lastPressTime = now;
}

void StateButtonChanger::Use() {
  sh::Log& log = GetRuntime().Log();
  log.Info("Use method called.");
  log.Info("ChangeGhostState called. isFirstPress: {0}", isFirstPress);
  // Returns before isFirstPress is flipped, so a press without a ghost does not use up a turn.
  if (!ghost) {
    log.Error("Failed to change ghost state because Ghost is null.");
    return;
  }
  if (isFirstPress) {
    ghost->SetState<ExorcismState>();
    isFirstPress = false;
    log.Info("Changed ghost state to ExorcismState.");
  } else {
    ghost->SetState<PreHuntState>();
    isFirstPress = true;
    log.Info("Changed ghost state to PreHuntState.");
  }
}
