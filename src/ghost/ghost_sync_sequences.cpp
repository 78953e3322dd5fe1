// GhostSync's longer effects on every peer: the ghost's death, the end of a mission in which every
// player died, the tutorial's revive, and the exorcism's sound, shake and blinking lights.
#include <glm/gtc/quaternion.hpp>

#include "core/audio_manager.h"
#include "core/windows_manager.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_view.h"
#include "location/light_switcher.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/render/particle_system.h"
#include "player/camera_shake.h"
#include "player/player_behaviour.h"

namespace {
constexpr float kShakeMagnitude = 0.1f;
constexpr float kShakeDelay = 0.3f;
}  // namespace

// ---- the ghost's death

// Two kills at once (two photographs) play one death.
void GhostSync::SyncKillGhost(int randomEffectID) {
  if (dying_) {
    GetRuntime().Log().Warning("GhostSync: the ghost is dying already; this death is not played again");
    return;
  }
  dying_ = true;
  StartRoutine(IKillGhost(randomEffectID));
}

sh::Routine GhostSync::IKillGhost(int randomEffectID) {
  sh::Scene& scene = GetScene();
  if (IsHost() && ghost) {
    SetHunt(false);
    ghost->SetEMFZoneEnabled(false);
    // The brain stops now and goes at the end of the frame.
    ghost->StopAllRoutines();
    scene.Destroy(*ghost);
    if (ghostPresenter && ghostPresenter->agent) ghostPresenter->agent->Stop();
  }
  onGhostKilled.Raise();
  sh::AudioSource* voice = ghostPresenter ? ghostPresenter->audioSource.Get() : nullptr;
  if (voice) voice->Stop();
  if (ghostPresenter && ghostPresenter->ghostView) ghostPresenter->ghostView->GetGameObject().SetActive(false);
  co_await sh::WaitSeconds(0.05f);

  sh::Ref<sh::GameObject> effect;
  if (randomEffectID >= 0 && randomEffectID < static_cast<int>(deathEffects.size())) {
    const glm::vec3 at = ghostPresenter ? ghostPresenter->GetTransform().Position() : glm::vec3(0.f);
    effect = &scene.Instantiate(*deathEffects[static_cast<std::size_t>(randomEffectID)], at,
                                glm::quat(1.f, 0.f, 0.f, 0.f));
    AudioManager* audio = AudioManager::instance(GetRuntime());
    if (audio && voice) audio->PlaySound(Sound::GhostDeath, *voice);
    if (sh::ParticleSystem* particles = effect->GetComponentInChildren<sh::ParticleSystem>(true)) particles->Play();
  } else {
    GetRuntime().Log().Warning("GhostSync: there is no death effect {0} ({1} loaded)", randomEffectID,
                               deathEffects.size());
  }
  co_await sh::WaitSeconds(5.f);
  if (voice) voice->Stop();
  if (effect) scene.Destroy(*effect);
  // To the origin, which the house's navigation mesh need not cover: no warp, the agent goes off.
  if (ghostPresenter) ghostPresenter->PutAway(glm::vec3(0.f));
  isDead = true;
}

// ---- the end of a mission in which every player died

void GhostSync::SyncEndGame() { StartRoutine(ISyncEndGame()); }

sh::Routine GhostSync::ISyncEndGame() {
  sh::Log& log = GetRuntime().Log();
  log.Info("ISyncEndGame started");
  co_await sh::WaitRealSeconds(6.f);
  for (const PlayerBehaviour* player : GetScene().FindObjectsOfType<PlayerBehaviour>()) {
    if (!player->isDead) {
      log.Info("Not all players are dead. Continuing game...");
      co_return;
    }
  }
  log.Info("All players are dead");
  // A mission opens its results once: every opening credits the rewards again.
  if (resultsOpened_) {
    log.Warning("GhostSync: the results of this mission are open already");
    co_return;
  }
  resultsOpened_ = true;
  if (!windowsManager) {
    log.Error("WindowsManager is not assigned.");
    co_return;
  }
  windowsManager->Open(WindowType::MissionResults);
}

// Two all-dead checks close together (a kill, then another entry to idle within the second) ask
// twice; the player is offered one revive window.
void GhostSync::TutorialRevive() {
  if (revive_) {
    GetRuntime().Log().Warning("GhostSync: the revive window is on its way already");
    return;
  }
  revive_ = StartRoutine([this]() -> sh::Routine {
    co_await sh::WaitRealSeconds(3.f);
    if (!windowsManager) {
      GetRuntime().Log().Error("WindowsManager is not assigned.");
      co_return;
    }
    windowsManager->Open(WindowType::TutorialRevive);
  });
}

// ---- the exorcism effect

void GhostSync::PerformExorcismEffect(bool start) {
  CameraShake* shaker = GetScene().FindObjectOfType<CameraShake>();
  if (start) {
    if (globalAudioSource) {
      globalAudioSource->clip = backgroundExorcismSound;
      globalAudioSource->loop = true;
      globalAudioSource->Play();
    }
    if (shaker) shaker->StartShaking(kShakeMagnitude, kShakeDelay);
    // One blinker per peer: a second start replaces the first, which a stop could not reach.
    if (blink_) StopRoutine(blink_);
    blink_ = StartRoutine(IBlinkLights());
    return;
  }
  StopEffects();
  if (globalAudioSource) globalAudioSource->Stop();
  if (shaker) shaker->StopShaking();
  // Every peer receives the stop and switches its own lights on. Were each to send that to
  // everybody, the others' messages would land after a hunt that follows (a patrol's end) had put
  // the lights out, and the hunt would run in the light.
  if (LightSwitcher* light = GetScene().FindObjectOfType<LightSwitcher>()) light->ToggleLightState(true);
}

void GhostSync::StopEffects() {
  if (blink_) StopRoutine(blink_);
  blink_ = {};
}

sh::Routine GhostSync::IBlinkLights() {
  for (;;) {
    SendHouseLights(false);
    co_await sh::WaitRealSeconds(blinkRandom_.RangeInclusive(0.1f, 0.5f));
    SendHouseLights(true);
    co_await sh::WaitRealSeconds(blinkRandom_.RangeInclusive(0.1f, 0.5f));
  }
}

// Through the first light switch: the lighting is the whole house's.
void GhostSync::SendHouseLights(bool on) {
  if (LightSwitcher* light = GetScene().FindObjectOfType<LightSwitcher>()) {
    light->Rpc(&LightSwitcher::ToggleLightState, sh::NetTarget::All, on);
  }
}
