#include "ghost/hunt_states.h"

#include "ghost/calm_states.h"
#include "ghost/ghost.h"
#include "ghost/ghost_sync.h"
#include "platform/core/runtime.h"

// ---- HuntState

void HuntState::Start(Ghost& ghost) {
  ghost.GetRuntime().Log().Info("HUNT");
  ghost_ = &ghost;
  if (ghost.ghostSync) ghost.ghostSync->SetHunt(true);
  preHunt_ = ghost.StartRoutine(IPreHunt());
}

sh::Routine HuntState::IPreHunt() {
  ghost_->GetRuntime().Log().Info("Play Pre Hunt Sound");
  ghost_->SetEMFZoneEnabled(true);
  co_await sh::WaitSeconds(3.f);
  HasHuntBegun = true;
  ghost_->GetRuntime().Log().Info("BeginHunt");
  if (ghost_->ghostSync) ghost_->ghostSync->SetGhostVisibility(true);
  duration_ = ghost_->StartRoutine(IHuntDuration());
}

sh::Routine HuntState::IHuntDuration() {
  Ghost* ghost = ghost_;
  co_await sh::WaitSeconds(ghost->profile ? static_cast<float>(ghost->profile->huntDuration) : 0.f);
  ghost->SetHunt(false);
  ghost->SetEMFZoneEnabled(false);
  ghost->SetState<IdleState>();  // leaves this state: nothing of it is touched after this
}

void HuntState::Stop(Ghost& ghost) {
  ghost.activity = 0.f;
  if (preHunt_) ghost.StopRoutine(preHunt_);
  if (duration_) ghost.StopRoutine(duration_);
  ghost.SetEMFZoneEnabled(false);
  if (ghost.ghostSync) {
    ghost.ghostSync->SetHunt(false);
    ghost.ghostSync->SetGhostVisibility(false);
  }
}

// ---- PreHuntState

float PreHuntState::updatePeriod() {
  return ghost_ && ghost_->profile ? static_cast<float>(ghost_->profile->preHuntDelay) : 1.f;
}

void PreHuntState::Start(Ghost& ghost) {
  ghost_ = &ghost;
  ghost.GetRuntime().Log().Info("Start Prehunt State");
  ghost.SetHunt(true);
  if (ghost.hasEMFEvidence()) ghost.SetEMFZoneEnabled(true);
  const float delay = ghost.profile ? static_cast<float>(ghost.profile->preHuntDelay) : 0.f;
  wait_ = ghost.StartRoutine([g = &ghost, delay]() -> sh::Routine {
    co_await sh::WaitSeconds(delay);
    co_await sh::WaitRealSeconds(0.2f);
    g->SetState<HuntState>();
  });
}

void PreHuntState::Stop(Ghost& ghost) {
  if (wait_) ghost.StopRoutine(wait_);
}
