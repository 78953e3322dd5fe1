/*
 * Turns the ghost's state changes into effects for the players. Start waits ten seconds, then
 * subscribes to the ghost's state changes and to its death. Entering the exorcism sets a flag that
 * keeps the throws going; leaving it or dying starts a delayed stop that clears the flag and ends
 * the effect.
 */
#include "ghost/exorcism_perform.h"

#include "ghost/exorcism_state.h"
#include "ghost/ghost.h"
#include "ghost/ghost_sync.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(ExorcismPerform) {}

void ExorcismPerform::Start() { StartRoutine(IFindGhost()); }

// Only the host keeps its Ghost after set-up; every peer keeps GhostSync.
sh::Routine ExorcismPerform::IFindGhost() {
  co_await sh::WaitSeconds(kFindDelay);
  sh::Scene& scene = GetScene();
  ghost = scene.FindObjectOfType<Ghost>();
  if (ghost) {
    ghost->onStateChange.Add(this, [this](std::type_index state) { OnStateChange(state); });
  } else {
    GetRuntime().Log().Warning("Ghost not found!");
  }
  ghostSync = scene.FindObjectOfType<GhostSync>();
  if (ghostSync) ghostSync->onGhostKilled.Add(this, [this] { OnGhostKilled(); });
}

void ExorcismPerform::OnStateChange(std::type_index state) {
  if (state == typeid(ExorcismState)) {
    StartExorcismPerformance();
  } else if (isInExorcismState) {
    StartRoutine(StopExorcismAfterDelay());
  }
}

void ExorcismPerform::OnGhostKilled() { StartRoutine(StopExorcismAfterDelay()); }

void ExorcismPerform::StartExorcismPerformance() {
  isInExorcismState = true;
  if (ghostSync) ghostSync->PlayRandomScream();
  StartRoutine(DropItemsDuringExorcism());
  SendEffect(true);
}

sh::Routine ExorcismPerform::DropItemsDuringExorcism() {
  sh::Random& random = GetRuntime().Random();
  for (int i = 0; i < kMaxDrops && isInExorcismState; ++i) {
    // Each wait is 0.5 to 2 real seconds, so three throws take between 1.5 and 6 seconds in all.
    co_await sh::WaitRealSeconds(random.RangeInclusive(kMinDropWait, kMaxDropWait));
    if (!ghost) co_return;  // the ghost died meanwhile
    ++drops_;
    ghost->AttemptToThrowObject();
  }
}

sh::Routine ExorcismPerform::StopExorcismAfterDelay() {
  co_await sh::WaitSeconds(kStopDelay);
  isInExorcismState = false;
  SendEffect(false);
}

// Through the ghost object's view, to every peer.
void ExorcismPerform::SendEffect(bool start) {
  // Looks again in case GhostSync was not found earlier.
  if (!ghostSync) ghostSync = GetScene().FindObjectOfType<GhostSync>();
  if (ghostSync) ghostSync->Rpc(&GhostSync::PerformExorcismEffect, sh::NetTarget::All, start);
}
