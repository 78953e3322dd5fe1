/*
 * Moves the ghost among the active secret room's points while a separate routine blinks it. Start
 * makes the first move and starts the blinking, Update makes the later moves, and Stop ends the
 * blinking.
 */
#include "ghost/exorcism_state.h"

#include <vector>

#include <glm/geometric.hpp>

#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "platform/core/runtime.h"

void ExorcismState::Start(Ghost& ghost) {
  ghost.GetRuntime().Log().Info("Start Exorcism State");
  TeleportToNewPoint(ghost);
  flicker_ = ghost.StartRoutine([g = &ghost]() -> sh::Routine {
    // One cycle lasts two seconds: shown for 0.5, hidden for 1.5. The loop has no end of its own
    // and relies on Stop.
    for (;;) {
      if (g->ghostSync) g->ghostSync->SetGhostVisibility(true);
      co_await sh::WaitSeconds(kShownSeconds);
      if (g->ghostSync) g->ghostSync->SetGhostVisibility(false);
      co_await sh::WaitSeconds(kHiddenSeconds);
    }
  });
}

void ExorcismState::Update(Ghost& ghost) {
  const float now = static_cast<float>(ghost.GetRuntime().Time().Time());
  // The period and this threshold are both one second, so an Update that comes slightly early
  // skips its move.
  if (now < lastTeleportTime + kMoveEvery) return;
  TeleportToNewPoint(ghost);
  lastTeleportTime = now;
}

// The visibility stays as the flicker left it.
void ExorcismState::Stop(Ghost& ghost) {
  if (flicker_) ghost.StopRoutine(flicker_);
  flicker_ = {};
  ghost.GetRuntime().Log().Info("Stop Exorcism State");
}

// The ghost walks (it is not warped) to another of the room's points, or to any of them when it
// stands on every one.
void ExorcismState::TeleportToNewPoint(Ghost& ghost) {
  const Room* room = ghost.roomManager ? ghost.roomManager->activeSecretRoom.Get() : nullptr;
  if (!room || !ghost.presenter) return;
  std::vector<glm::vec3> all;
  for (const sh::Ref<sh::Transform>& point : room->navigationPoints)
    if (point) all.push_back(point->Position());
  if (all.empty()) return;
  const glm::vec3 at = ghost.Position();
  std::vector<glm::vec3> candidates;
  for (const glm::vec3& point : all) {
    const glm::vec3 d = point - at;
    // Compares squared distances, which avoids a root: 1e-10 means about 0.00001 units, so only
    // the very point the ghost occupies is left out.
    if (glm::dot(d, d) >= 1e-10f) candidates.push_back(point);
  }
  const std::vector<glm::vec3>& from = candidates.empty() ? all : candidates;
  const int pick = ghost.GetRuntime().Random().RangeInclusive(0, static_cast<int>(from.size()) - 1);
  ghost.presenter->GoTo(from[static_cast<std::size_t>(pick)]);
}
