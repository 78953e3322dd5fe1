#include "ghost/ghost_sync.h"

#include "core/audio_manager.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_view.h"
#include "location/light_manager.h"
#include "location/light_switcher.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "player/player_behaviour.h"

SH_DESCRIBE(GhostSync) {
  SH_HOST_METHOD(SetHuntConditions);
  SH_HOST_METHOD(SyncSetFearValue);
  SH_HOST_METHOD(SyncSetGhostVisibility);
  SH_HOST_METHOD(SyncSetHandPrint);
  SH_HOST_METHOD(SyncPlayScreamSound);
  SH_HOST_METHOD(SyncEndGame);
  SH_METHOD(PerformExorcismEffect);
}

namespace {
constexpr std::string_view kHandPrintPrefab = "Prefabs/UVClue";
}

void GhostSync::Init() {
  if (AudioManager* audio = AudioManager::instance(GetRuntime())) {
    ghostHuntSounds = audio->GetClipsList("GhostHunt");
    ghostPreHuntSounds = audio->GetClipsList("GhostPreHunt");
    ghostScreamsList = audio->GetClipsList("GhostScreams");
  }
  ghostPresenter = GetComponentInChildren<GhostPresenter>(true);
  ghost = GetComponent<Ghost>();
  if (!ghost) {
    GetRuntime().Log().Error("GhostSync on '{0}': there is no Ghost on its object", Name());
    return;
  }
  localPlayer = nullptr;
  for (const sh::Ref<PlayerBehaviour>& player : ghost->players) {
    if (player && player->IsMine()) localPlayer = player;
  }
  if (IsHost()) ghost->onFearChanged.Add(this, &GhostSync::SetFearValue);
  availableGhostProfiles = ghost->GetAvailableGhosts(false);
  availableGhostProfilesWithTutorial = ghost->GetAvailableGhosts(true);
  currentProfile = ghost->profile;
  GetRuntime().Log().Info("Ghost profile: {0}", currentProfile ? currentProfile->name : std::string("none"));
}

void GhostSync::SetHunt(bool hunt) { Rpc(&GhostSync::SetHuntConditions, sh::NetTarget::All, hunt); }

void GhostSync::SetFearValue(int value) { Rpc(&GhostSync::SyncSetFearValue, sh::NetTarget::All, value); }

void GhostSync::SetGhostVisibility(bool visibility) {
  Rpc(&GhostSync::SyncSetGhostVisibility, sh::NetTarget::All, visibility);
}

void GhostSync::SetHandPrint(glm::vec3 ghostPos, glm::vec3 ghostRot) {
  Rpc(&GhostSync::SyncSetHandPrint, sh::NetTarget::All, ghostPos, ghostRot);
}

void GhostSync::PlayRandomScream() {
  if (ghostScreamsList.empty()) return;
  const int index = GetRuntime().Random().RangeInclusive(0, static_cast<int>(ghostScreamsList.size()) - 1);
  Rpc(&GhostSync::SyncPlayScreamSound, sh::NetTarget::All, index);
}

void GhostSync::EndGame() { Rpc(&GhostSync::SyncEndGame, sh::NetTarget::All); }

void GhostSync::TutorialRevive() { GetRuntime().Log().Info("TutorialRevive requested"); }

void GhostSync::SetHuntConditions(bool hunt) {
  isHunt = hunt;
  sh::Scene& scene = GetScene();
  LightManager* lights = scene.FindObjectOfType<LightManager>();
  if (!lights) return;
  if (lights->currentLightStatus()) {
    if (LightSwitcher* light = scene.FindObjectOfType<LightSwitcher>()) light->Action(true);
  }
  lights->SetBlockForAll(hunt);
}

void GhostSync::SyncSetFearValue(int value) { fearValue = value; }

void GhostSync::SyncSetGhostVisibility(bool visibility) {
  if (ghostPresenter && ghostPresenter->ghostView) ghostPresenter->ghostView->SetVisibility(visibility);
}

void GhostSync::SyncSetHandPrint(glm::vec3 ghostPos, glm::vec3 ghostRot) {
  sh::AssetStore* store = sh::AssetStore::Of(GetRuntime());
  const sh::GameObject* print = store ? store->Load<sh::GameObject>(kHandPrintPrefab) : nullptr;
  if (!print) {
    GetRuntime().Log().Error("GhostSync: the hand print \"{0}\" did not load", kHandPrintPrefab);
    return;
  }
  sh::GameObject& copy = GetScene().Instantiate(*print);
  copy.GetTransform().SetPosition(ghostPos);
  copy.GetTransform().SetEulerAngles(ghostRot);
}

void GhostSync::SyncPlayScreamSound(int soundIndex) {
  if (soundIndex < 0 || soundIndex >= static_cast<int>(ghostScreamsList.size())) return;
  PlayOnPresenter(ghostScreamsList[static_cast<std::size_t>(soundIndex)]);
}

void GhostSync::SyncEndGame() { GetRuntime().Log().Info("ISyncEndGame started"); }

void GhostSync::PerformExorcismEffect(bool start) {
  GetRuntime().Log().Info("PerformExorcismEffect {0}", start);
}

void GhostSync::PlayOnPresenter(sh::AudioClip* clip) {
  AudioManager* audio = AudioManager::instance(GetRuntime());
  if (audio && ghostPresenter && ghostPresenter->audioSource) audio->PlaySound(clip, *ghostPresenter->audioSource);
}
