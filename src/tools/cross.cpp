/*
 * Spreads the cross's activation by remote calls and leaves the decision to fire to the host. Use
 * sends one new state to all peers; ToggleActiveState then runs Activate or Deactivate on each,
 * which send the effect calls and start or stop the check. Only the host's check goes past its
 * first second; when it succeeds, ApplyEffectsAndDestroy runs on every peer, and DestroyItem ends
 * with the host removing the object.
 */
#include "tools/cross.h"

#include "ghost/calm_states.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/hunt_states.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/netview/net_objects.h"
#include "platform/render/particle_system.h"

SH_DESCRIBE(Cross) {
  SH_FIELD(effectRadius);
  SH_FIELD(fireEffect);
  SH_FIELD(activationFXEffect);
  SH_FIELD(activationAudioSource);
  SH_METHOD(ToggleActiveState);
  SH_METHOD(SyncActivateEffects);
  SH_METHOD(SyncDeactivateEffects);
  SH_METHOD(RequestGhostCheck);
  SH_HOST_METHOD(ApplyEffectsAndDestroy);
}

namespace {
sh::ParticleSystem* EffectOf(const sh::Ref<sh::GameObject>& object) {
  return object ? object->GetComponentInChildren<sh::ParticleSystem>(true) : nullptr;
}
}  // namespace

void Cross::Start() {
  ToolItem::Start();
  ghost = GetScene().FindObjectOfType<Ghost>();
  if (IsHost()) {
    if (!ghost) GetRuntime().Log().Error("Cross '{0}': there is no Ghost in the scene", Name());
    return;
  }
  // The host destroys the cross when it fires; the one who owns it now hands it over.
  if (sh::NetView* view = View(); view && view->IsMine() && !view->IsSceneView()) {
    GetRuntime().Log().Info("Cross '{0}': ownership goes to the host", Name());
    view->TransferOwnershipToHost();
  }
}

void Cross::Use() {
  isUsed = !isUsed;
  // The sender's flipped value travels, so all peers end in the same state even if their own
  // isActive differed.
  Rpc(&Cross::ToggleActiveState, sh::NetTarget::All, !isActive);
}

void Cross::OnTaken() { Rpc(&Cross::ToggleActiveState, sh::NetTarget::All, false); }

void Cross::ToggleActiveState(bool newState) {
  isActive = newState;
  if (newState) {
    Activate();
  } else {
    Deactivate();
  }
}

void Cross::Activate() {
  ForceDrop();
  Rpc(&Cross::SyncActivateEffects, sh::NetTarget::All);
  StartRoutine(CheckForGhostAndDestroy());
}

void Cross::Deactivate() {
  Rpc(&Cross::SyncDeactivateEffects, sh::NetTarget::All);
  isActive = false;
  // Ends the pending check, so switching off and on again quickly does not leave two running.
  StopAllRoutines();
}

void Cross::SyncActivateEffects() {
  if (sh::ParticleSystem* glow = EffectOf(activationFXEffect)) glow->Play();
}

void Cross::SyncDeactivateEffects() {
  if (sh::ParticleSystem* glow = EffectOf(activationFXEffect)) glow->Stop();
  if (activationAudioSource) activationAudioSource->Stop();
}

void Cross::RequestGhostCheck() {
  if (IsHost()) StartRoutine(CheckForGhostAndDestroy());
}

// Needs a ghost; the check routine tests for one first. The distance is taken to the presenter's
// body, and a body exactly at effectRadius still counts.
bool Cross::HuntingGhostWithinReach() {
  const GhostPresenter* body = ghost->presenter.Get();
  if (!body || glm::distance(body->GetTransform().Position(), GetTransform().Position()) > effectRadius) return false;
  return ghost->IsCurrentState<HuntState>() && ghost->IsHuntStarted();
}

sh::Routine Cross::CheckForGhostAndDestroy() {
  while (isActive) {
    // The wait comes first, so a check cannot fire the cross within its first second.
    co_await sh::WaitSeconds(1.f);
    if (!ghost || !IsHost()) co_return;
    if (HuntingGhostWithinReach()) {
      Rpc(&Cross::ApplyEffectsAndDestroy, sh::NetTarget::All);
      co_return;
    }
  }
}

void Cross::ApplyEffectsAndDestroy() {
  // Each peer's activation started a check on the host: the first to see the ghost fires the cross.
  if (fired_) return;
  fired_ = true;
  if (IsHost() && ghost) ghost->SetState<ParalyzedState>();
  // PlayerUI offers no pick-up for a locked tool. Taking the cross now would run Deactivate, whose
  // StopAllRoutines would cancel the removal started below.
  _isLocked = true;
  if (activationAudioSource) activationAudioSource->Play();
  if (sh::ParticleSystem* flare = EffectOf(fireEffect)) flare->Play();
  StartRoutine(DestroyItem());
}

sh::Routine Cross::DestroyItem() {
  co_await sh::WaitSeconds(kDestroySeconds);
  if (activationAudioSource) activationAudioSource->Stop();
  // The host may remove any networked object; it removes the cross for everybody.
  if (IsHost()) sh::NetObjects::For(GetRuntime()).Destroy(GetGameObject());
}
