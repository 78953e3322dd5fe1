/*
 * Carries the ghost's effects from the peer that decides them to the others. A sending operation
 * draws or looks up what is needed, then sends plain values such as an index or a view id, and the
 * matching remote call applies them to each peer's own objects. Indices work only because the
 * peers hold the same lists in the same order. Init fills those lists and finds the parts, so it
 * must run after the ghost has its players and profile. Ghost events feed in here too: a reached
 * target becomes a kill, and a fear change a broadcast.
 */
#include "ghost/ghost_sync.h"

#include <algorithm>

#include "core/audio_manager.h"
#include "core/windows_manager.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_view.h"
#include "ghost/secret_room_state.h"
#include "location/light_manager.h"
#include "location/light_switcher.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "player/player_behaviour.h"

// Methods entered with SH_HOST_METHOD are for calls the host sends; those with SH_METHOD may come
// from any peer, so they must do their own checking where it matters, as ChangeToSecretRoomState
// does.
SH_DESCRIBE(GhostSync) {
  SH_FIELD(successConfigSoundClip);
  SH_FIELD(backgroundExorcismSound);
  // The ghost's effects: only the host decides them.
  SH_HOST_METHOD(SetHuntConditions);
  SH_HOST_METHOD(SyncSetFearValue);
  SH_HOST_METHOD(SyncSetGhostVisibility);
  SH_HOST_METHOD(SyncKill);
  SH_HOST_METHOD(SyncTryDoPanic);
  SH_HOST_METHOD(SyncStopPanic);
  SH_HOST_METHOD(SyncStopSound);
  SH_HOST_METHOD(SyncSetHandPrint);
  SH_HOST_METHOD(SyncEndGame);
  SH_HOST_METHOD(SyncPlayHuntSound);
  SH_HOST_METHOD(SyncPlayPreHuntSound);
  SH_HOST_METHOD(SyncPlayScreamSound);
  // What a player's tool or configuration sends.
  SH_METHOD(SyncKillGhost);
  SH_METHOD(ChangeToSecretRoomState);
  SH_METHOD(PlaySuccessConfigSound);
  SH_METHOD(PerformExorcismEffect);
  SH_HOST_METHOD(SyncPresenterPose);
}

void GhostSync::Start() {
  // Init makes the same lookup; whichever runs first fills the source and the other leaves it
  // alone.
  if (!globalAudioSource) globalAudioSource = GetComponent<sh::AudioSource>();
}

void GhostSync::Init() {
  sh::Log& log = GetRuntime().Log();
  if (AudioManager* audio = AudioManager::instance(GetRuntime())) {
    // The play calls send a position in these lists rather than a clip.
    ghostHuntSounds = audio->GetClipsList(huntSoundsPath);
    ghostPreHuntSounds = audio->GetClipsList(preHuntSoundsPath);
    ghostScreamsList = audio->GetClipsList(screamsPath);
  } else {
    log.Warning("GhostSync: there is no AudioManager; the ghost's hunt and scream sounds are not loaded");
  }
  if (!globalAudioSource) globalAudioSource = GetComponent<sh::AudioSource>();
  windowsManager = GetScene().FindObjectOfType<WindowsManager>();
  View();
  ghostPresenter = GetComponentInChildren<GhostPresenter>(true);
  ghost = GetComponent<Ghost>();
  if (!ghost) {
    log.Error("GhostSync on '{0}': there is no Ghost on its object", Name());
    // Returning here leaves the events unsubscribed and the profile lists and death effects
    // unloaded.
    return;
  }
  // Cleared first so that a repeated Init cannot keep a player from an earlier set-up.
  localPlayer = nullptr;
  for (const sh::Ref<PlayerBehaviour>& player : ghost->players) {
    if (player && player->IsMine()) localPlayer = player;
  }
  // Removing before adding keeps a single subscription when Init runs again; two would handle one
  // reached target twice.
  ghost->onWantToKill.Remove(this, &GhostSync::Kill);
  ghost->onWantToKill.Add(this, &GhostSync::Kill);
  // Only the host forwards fear, as SyncSetFearValue is a host method.
  if (IsHost()) {
    ghost->onFearChanged.Remove(this, &GhostSync::SetFearValue);
    ghost->onFearChanged.Add(this, &GhostSync::SetFearValue);
  }
  availableGhostProfiles = ghost->GetAvailableGhosts(false);
  availableGhostProfilesWithTutorial = ghost->GetAvailableGhosts(true);
  currentProfile = ghost->profile;
  LoadDeathEffects();
  log.Info("Ghost profile: {0}", currentProfile ? currentProfile->name : std::string("none"));
}

void GhostSync::LoadDeathEffects() {
  deathEffects.clear();
  sh::AssetStore* store = sh::AssetStore::Of(GetRuntime());
  if (!store) return;
  // The folder's path without its closing slash.
  const std::string_view folder = deathEffectsPath.substr(0, deathEffectsPath.size() - 1);
  for (const sh::GameObject* effect : store->LoadAll<sh::GameObject>(folder)) deathEffects.push_back(effect);
  // Sorted by name because KillGhost sends an index, which must pick the same effect on every peer
  // whatever order the store loads them in.
  std::stable_sort(deathEffects.begin(), deathEffects.end(),
                   [](const sh::GameObject* a, const sh::GameObject* b) { return a->Name() < b->Name(); });
  if (deathEffects.empty()) GetRuntime().Log().Warning("GhostSync: no death effect in \"{0}\"", deathEffectsPath);
}

// ---- sending operations

void GhostSync::SetHunt(bool hunt) { Rpc(&GhostSync::SetHuntConditions, sh::NetTarget::All, hunt); }

void GhostSync::SetFearValue(int value) { Rpc(&GhostSync::SyncSetFearValue, sh::NetTarget::All, value); }

void GhostSync::SetGhostVisibility(bool visibility) {
  Rpc(&GhostSync::SyncSetGhostVisibility, sh::NetTarget::All, visibility);
}

// The state changes first: the hunt ends (its stop hides the ghost), and the idle or secret-room
// state's watch sees, a second later, whether this was the last living player.
void GhostSync::Kill(PlayerBehaviour* targetPlayer) {
  const sh::NetView* view = targetPlayer ? targetPlayer->View() : nullptr;
  // Checked before the state changes, so a target that cannot be named to other peers does not end
  // the hunt.
  if (!view) {
    GetRuntime().Log().Error("GhostSync: the hunt's target has no NetView; nobody is killed");
    return;
  }
  // A view id means the same player on every peer, which a pointer does not.
  const int targetViewID = view->ViewId();
  if (ghost) ghost->EnterSecretRoomOrIdle();
  Rpc(&GhostSync::SyncKill, sh::NetTarget::All, targetViewID);
}

void GhostSync::DoPlayersPanic() { Rpc(&GhostSync::SyncTryDoPanic, sh::NetTarget::All); }

void GhostSync::StopPlayersPanic() { Rpc(&GhostSync::SyncStopPanic, sh::NetTarget::All); }

void GhostSync::StopSound() { Rpc(&GhostSync::SyncStopSound, sh::NetTarget::All); }

void GhostSync::SetHandPrint(glm::vec3 ghostPos, glm::vec3 ghostRot) {
  Rpc(&GhostSync::SyncSetHandPrint, sh::NetTarget::All, ghostPos, ghostRot);
}

void GhostSync::KillGhost() {
  if (deathEffects.empty()) GetRuntime().Log().Warning("GhostSync: the ghost dies without a death effect");
  // The caller draws once and sends the result, so peers do not each pick their own effect. With
  // no effects loaded it sends 0 and skips the draw, whose upper bound would be -1; the death
  // itself is still sent.
  const int effect = deathEffects.empty()
                         ? 0
                         : GetRuntime().Random().RangeInclusive(0, static_cast<int>(deathEffects.size()) - 1);
  Rpc(&GhostSync::SyncKillGhost, sh::NetTarget::All, effect);
}

void GhostSync::EndGame() { Rpc(&GhostSync::SyncEndGame, sh::NetTarget::All); }

void GhostSync::PlayHuntSound(int soundID) { Rpc(&GhostSync::SyncPlayHuntSound, sh::NetTarget::All, soundID); }

void GhostSync::PlayPreHuntSound(int soundID) {
  Rpc(&GhostSync::SyncPlayPreHuntSound, sh::NetTarget::All, soundID);
}

// Goes to the host alone, since the state machine runs there.
void GhostSync::RequestChangeToSecretRoomState() { Rpc(&GhostSync::ChangeToSecretRoomState, sh::NetTarget::Host); }

void GhostSync::TriggerSuccessConfigSound() { Rpc(&GhostSync::PlaySuccessConfigSound, sh::NetTarget::All); }

void GhostSync::PlayRandomScream() {
  // An empty list would make the upper bound of the draw -1.
  if (ghostScreamsList.empty()) return;
  const int index = GetRuntime().Random().RangeInclusive(0, static_cast<int>(ghostScreamsList.size()) - 1);
  PlayScreamSound(ghostScreamsList[static_cast<std::size_t>(index)]);
}

void GhostSync::PlayScreamSound(sh::AudioClip* clip) {
  // Turns the clip into its place in the list, so the third scream is sent as 2. A null or unknown
  // clip has no place and is only logged.
  const auto found = std::find(ghostScreamsList.begin(), ghostScreamsList.end(), clip);
  if (found == ghostScreamsList.end()) {
    GetRuntime().Log().Warning("GhostSync: '{0}' is not one of the ghost's screams", clip ? clip->Name() : std::string("none"));
    return;
  }
  Rpc(&GhostSync::SyncPlayScreamSound, sh::NetTarget::All, static_cast<int>(found - ghostScreamsList.begin()));
}

// ---- remote calls

void GhostSync::SetHuntConditions(bool hunt) {
  // Set before the lights are looked up, so the flag is right even in a scene without a
  // LightManager.
  isHunt = hunt;
  sh::Scene& scene = GetScene();
  LightManager* lights = scene.FindObjectOfType<LightManager>();
  if (!lights) return;
  // Runs at the end of a hunt as well as at its start, and the switcher acts before the block is
  // changed.
  if (lights->currentLightStatus()) {
    if (LightSwitcher* light = scene.FindObjectOfType<LightSwitcher>()) light->Action(true);
  }
  lights->SetBlockForAll(hunt);
}

void GhostSync::SyncSetFearValue(int value) { fearValue = value; }

void GhostSync::SyncSetGhostVisibility(bool visibility) {
  if (ghostPresenter && ghostPresenter->ghostView) ghostPresenter->ghostView->SetVisibility(visibility);
}

void GhostSync::SyncKill(int targetViewID) {
  PlayerBehaviour* victim = nullptr;
  // Searches the scene's players rather than the ghost's own list.
  for (PlayerBehaviour* player : GetScene().FindObjectsOfType<PlayerBehaviour>()) {
    if (player->View() && player->View()->ViewId() == targetViewID) victim = player;
  }
  if (!victim) {
    GetRuntime().Log().Warning("GhostSync: SyncKill names view {0}, which is no player here", targetViewID);
    return;
  }
  // A repeated call stops here, so one player's death does not run twice.
  if (victim->isDead) {
    GetRuntime().Log().Warning("GhostSync: SyncKill for '{0}', who is dead already", victim->Name());
    return;
  }
  // Marked before either death routine runs, so both already find the player dead.
  victim->isDead = true;
  // The victim's own peer runs the local death; the others run only the version for a remote
  // player.
  if (victim->IsMine()) {
    victim->LocalDeath();
  } else {
    victim->SyncDeath();
  }
}

void GhostSync::SyncTryDoPanic() {
  // Sent to all, but each peer acts only on the player it owns; a peer without one does nothing.
  if (localPlayer) localPlayer->TryDoPanic();
}

void GhostSync::SyncStopPanic() {
  if (localPlayer) localPlayer->StopPanic();
}

void GhostSync::SyncStopSound() {
  if (ghostPresenter && ghostPresenter->audioSource) ghostPresenter->audioSource->Stop();
}

void GhostSync::SyncSetHandPrint(glm::vec3 ghostPos, glm::vec3 ghostRot) {
  sh::AssetStore* store = sh::AssetStore::Of(GetRuntime());
  const sh::GameObject* print = store ? store->Load<sh::GameObject>(handPrintPath) : nullptr;
  if (!print) {
    GetRuntime().Log().Error("GhostSync: the hand print \"{0}\" did not load", handPrintPath);
    return;
  }
  // The copy is made locally from the pose in the call, so each peer places its own print where
  // the ghost stood when the host sent it, not where it stands on arrival.
  sh::GameObject& copy = GetScene().Instantiate(*print);
  copy.GetTransform().SetPosition(ghostPos);
  copy.GetTransform().SetEulerAngles(ghostRot);
}

void GhostSync::SyncPlayHuntSound(int soundID) { PlayFromList(ghostHuntSounds, soundID); }

void GhostSync::SyncPlayPreHuntSound(int soundID) { PlayFromList(ghostPreHuntSounds, soundID); }

void GhostSync::SyncPlayScreamSound(int soundIndex) { PlayFromList(ghostScreamsList, soundIndex); }

// Any peer may ask; the host's own view of the configuration decides, so no peer can end the
// investigation by sending this alone.
void GhostSync::ChangeToSecretRoomState(const sh::CallInfo& call) {
  // Only the host runs states, so the call has no effect on another peer.
  if (!IsHost() || !ghost) return;
  if (!ghost->ConfigurationMatches()) {
    GetRuntime().Log().Warning(
        "ChangeToSecretRoomState from actor {0} refused: the configuration does not match on the host",
        call.senderActor);
    return;
  }
  ghost->SetState<SecretRoomState>();
}

void GhostSync::PlaySuccessConfigSound() {
  // Comes from the source on this object, not from the ghost's body as the hunt and scream sounds
  // do.
  if (globalAudioSource) globalAudioSource->PlayOneShot(successConfigSoundClip.Get());
}

// An index out of range (content that differs, or a forged call) is ignored.
void GhostSync::PlayFromList(const std::vector<sh::AudioClip*>& clips, int index) {
  // The size is cast to int so that the comparison stays signed; with an empty list every index is
  // refused.
  if (index < 0 || index >= static_cast<int>(clips.size())) return;
  PlayOnPresenter(clips[static_cast<std::size_t>(index)]);
}

void GhostSync::PlayOnPresenter(sh::AudioClip* clip) {
  AudioManager* audio = AudioManager::instance(GetRuntime());
  // With no audio manager, presenter or source the sound is dropped without a log entry.
  if (audio && ghostPresenter && ghostPresenter->audioSource) audio->PlaySound(clip, *ghostPresenter->audioSource);
}
