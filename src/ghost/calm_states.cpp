/*
 * Drives the ghost while it is not hunting. Each Start sets up the scene and starts timed routines
 * on the ghost, and those routines move it on: idle leads to patrol, patrol back to idle or into a
 * hunt, and paralysis to the secret room or idle. The routines hold the ghost pointer rather than
 * the state, because a change of state retires the object that started them. Handles are kept only
 * for routines that must end with their state; the others run on.
 */
#include "ghost/calm_states.h"

#include <glm/geometric.hpp>

#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_view.h"
#include "ghost/hunt_states.h"
#include "location/light_switcher.h"
#include "location/room.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "player/player_behaviour.h"
#include "tools/emf_reader.h"

namespace {

// One second after the ghost went idle: when nobody is left alive, the mission ends (in the
// tutorial, the revive window opens). Since a kill always sends the ghost to idle or to the secret
// room, this is how the host notices that the last living player has just died.
sh::Routine IAllDeadCheck(Ghost* ghost) {
  co_await sh::WaitSeconds(1.f);
  if (!ghost->AnyPlayerAlive()) ghost->RequestMissionEnd();
}

}  // namespace

// ---- IdleState

float IdleState::updatePeriod() {
  // The ghost is unknown until Start has run, so a read before that gets the lower bound instead
  // of a draw.
  if (!ghost_) return 9.f;
  return static_cast<float>(ghost_->GetRuntime().Random().RangeInclusive(9, 15));
}

void IdleState::Start(Ghost& ghost) {
  ghost_ = &ghost;
  ghost.GetRuntime().Log().Info("Start Idle state");
  if (ghost.presenter) ghost.presenter->TeleportTo(ghost.spawn);
  if (EMFReader* reader = ghost.GetScene().FindObjectOfType<EMFReader>()) reader->SetBrokenStatus(false);
  // No handle is kept, so Stop cannot cancel this check. It still runs when the idle time is
  // shorter than its one second.
  ghost.StartRoutine(IAllDeadCheck(&ghost));
  const float duration = ghost.profile ? static_cast<float>(ghost.profile->IdleStateDuration) : 0.f;
  // The handle lets Stop cancel the timer when something else ends idle first; otherwise a late
  // SetState would pull the ghost out of its newer state. Without a profile the duration is 0 and
  // patrol follows almost at once.
  toPatrol_ = ghost.StartRoutine([g = &ghost, duration]() -> sh::Routine {
    co_await sh::WaitSeconds(duration);
    g->SetState<PatrolState>();
  });
}

void IdleState::Update(Ghost& ghost) {
  if (!ghost.startRoom || !ghost.presenter) return;
  std::vector<glm::vec3> elsewhere;
  for (const sh::Ref<sh::Transform>& point : ghost.startRoom->navigationPoints) {
    // Leaving out the point the ghost stands on makes each stroll a real move. With four points
    // and the ghost on one of them, the draw runs over indices 0 to 2.
    if (point && !ghost.StandsAt(point->Position())) elsewhere.push_back(point->Position());
  }
  // Guards the draw below, whose upper bound would be -1 for an empty list.
  if (elsewhere.empty()) return;
  const int pick = ghost.GetRuntime().Random().RangeInclusive(0, static_cast<int>(elsewhere.size()) - 1);
  ghost.presenter->GoTo(elsewhere[static_cast<std::size_t>(pick)]);
}

void IdleState::Stop(Ghost& ghost) {
  if (toPatrol_) ghost.StopRoutine(toPatrol_);
}

// ---- PatrolState

void PatrolState::Start(Ghost& ghost) {
  ghost.GetRuntime().Log().Info("Start Patrol State");
  // ChooseTarget reads ghost_ and the point list, so both must be filled before it is called. The
  // positions are copied here; a point moved later does not change this patrol.
  ghost_ = &ghost;
  externalPatrolPoints.clear();
  if (ghost.startRoom) {
    for (const sh::Ref<sh::Transform>& point : ghost.startRoom->externalNavigationPoints) {
      if (point) externalPatrolPoints.push_back(point->Position());
    }
  }
  ChooseTarget();
  scares_ = ghost.StartRoutine(IRandomScares(&ghost));
  const float duration = ghost.profile ? static_cast<float>(ghost.profile->PatrolStateDuration) : 0.f;
  toIdle_ = ghost.StartRoutine([g = &ghost, duration]() -> sh::Routine {
    co_await sh::WaitSeconds(duration);
    g->SetState<IdleState>();
  });
}

void PatrolState::ChooseTarget() {
  if (externalPatrolPoints.empty()) {
    ghost_->GetRuntime().Log().Warning("Patrol: the ghost's room has no external navigation point");
    return;
  }
  const int pick =
      ghost_->GetRuntime().Random().RangeInclusive(0, static_cast<int>(externalPatrolPoints.size()) - 1);
  currentTargetPoint = externalPatrolPoints[static_cast<std::size_t>(pick)];
  if (ghost_->presenter) ghost_->presenter->GoTo(currentTargetPoint);
}

void PatrolState::Update(Ghost& ghost) {
  // The target changes only on arrival within one unit, tested once a second. ChooseTarget does
  // not exclude the current point, so the same one may be drawn again.
  if (glm::distance(ghost.Position(), currentTargetPoint) < 1.f) ChooseTarget();
}

void PatrolState::Stop(Ghost& ghost) {
  // A scare cut off during its three seconds never reaches its own switch-off, so the effect is
  // ended here for every peer. The call is made even when no effect is running.
  if (ghost.IsMine() && ghost.ghostSync) {
    ghost.ghostSync->Rpc(&GhostSync::PerformExorcismEffect, sh::NetTarget::All, false);
  }
  if (toIdle_) ghost.StopRoutine(toIdle_);
  if (scares_) ghost.StopRoutine(scares_);
}

// Written as free routines of the ghost: a scare may end the patrol, and with it this state.
sh::Routine PatrolState::IRandomScares(Ghost* ghost) {
  sh::Random& random = ghost->GetRuntime().Random();
  for (;;) {
    co_await sh::WaitSeconds(random.RangeInclusive(20.f, 40.f));
    // The scare is awaited, so the next wait of 20 to 40 seconds starts after it has finished.
    // Both bounds of the draw count, giving the five values of Scare.
    co_await IScare(ghost, random.RangeInclusive(0, 4));
  }
}

sh::Routine PatrolState::IScare(Ghost* ghost, int scare) {
  sh::Log& log = ghost->GetRuntime().Log();
  switch (scare) {
    case kExorcismEffect:
      log.Info("Perform Exorcism Effect");
      if (ghost->ghostSync) ghost->ghostSync->Rpc(&GhostSync::PerformExorcismEffect, sh::NetTarget::All, true);
      co_await sh::WaitSeconds(3.f);
      if (ghost->ghostSync) ghost->ghostSync->Rpc(&GhostSync::PerformExorcismEffect, sh::NetTarget::All, false);
      break;
    case kThrow:
      log.Info("Attempt To Throw Object");
      ghost->AttemptToThrowObject();
      break;
    case kScream:
      log.Info("Play Random Scream");
      if (ghost->ghostSync) ghost->ghostSync->PlayRandomScream();
      break;
    case kHunt:
      // This runs inside the routine that PatrolState::Stop cancels, so nothing after it may rely
      // on the patrol state.
      ghost->SetState<HuntState>();
      break;
    case kLightsOff:
      log.Info("Turn Off Lights");
      if (LightSwitcher* light = ghost->GetScene().FindObjectOfType<LightSwitcher>()) {
        light->Rpc(&LightSwitcher::ToggleLightState, sh::NetTarget::All, false);
      }
      break;
    default:
      log.Warning("Patrol: there is no scare {0}", scare);
      break;
  }
}

// ---- ParanormalActivityState

void ParanormalActivityState::Start(Ghost& ghost) {
  ghost.GetRuntime().Log().Info("PARANORMAL");
  // The change happens inside this Start. EnterState allows for that and leaves idle as the
  // current state.
  ghost.SetState<IdleState>();
}

// ---- ParalyzedState

void ParalyzedState::Start(Ghost& ghost) {
  ghost.GetRuntime().Log().Info("Start Paralized state");
  if (ghost.presenter) ghost.presenter->StopMovement();
  if (ghost.ghostSync) {
    ghost.ghostSync->SetGhostVisibility(true);
    // A running exorcism effect stops blinking here; the lights stay as they are.
    ghost.ghostSync->StopEffects();
  }
  if (ghost.ghostView) ghost.ghostView->SetAnimationBool(kCrossActive, true);
  // The duration is passed by value and no handle is kept, so the routine needs nothing from this
  // state and Stop does not end it.
  ghost.StartRoutine(IParalysis(&ghost, paralysisDuration));
  if (ghost.presenter) ghost.presenter->PlaySound(ghost.paralysisSound.Get());
}

void ParalyzedState::Stop(Ghost& ghost) {
  // Movement resumes whenever the state is left, even before the paralysis time is over.
  if (ghost.presenter) ghost.presenter->ResumeMovement();
}

sh::Routine ParalyzedState::IParalysis(Ghost* ghost, float duration) {
  ghost->GetRuntime().Log().Info("Paralysis started. Will end in {0} seconds.", duration);
  co_await sh::WaitSeconds(duration);
  if (ghost->ghostSync) ghost->ghostSync->SetGhostVisibility(false);
  if (ghost->ghostView) ghost->ghostView->SetAnimationBool(kCrossActive, false);
  ghost->EnterSecretRoomOrIdle();
}
