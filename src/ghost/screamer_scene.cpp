/*
 * Plays a jump scare: a copy of the ghost's skin appears at an anchor, a camera is switched on to
 * show it, and a scream sounds. Init must come first, since it finds the camera and the audio
 * source and picks the skin; Screamer then runs the timed sequence, raises onScreamerEnd and
 * removes the copy. A missing part is skipped and the sequence still runs to its end.
 */
#include "ghost/screamer_scene.h"

#include <algorithm>

#include "core/audio_manager.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(ScreamerScene) { SH_FIELD(ghostPosition); }

namespace {

std::vector<sh::GameObject*> SkinsByName(sh::Runtime& runtime) {
  sh::AssetStore* store = sh::AssetStore::Of(runtime);
  if (!store) return {};
  std::vector<sh::GameObject*> skins = store->LoadAll<sh::GameObject>("GhostSkins");
  // ghostSkinID is an index into this list, so sorting by name keeps a number on the same skin
  // whatever order the store returns.
  std::stable_sort(skins.begin(), skins.end(),
                   [](const sh::GameObject* a, const sh::GameObject* b) { return a->Name() < b->Name(); });
  return skins;
}

}  // namespace

void ScreamerScene::Init(sh::AnimatorController* screamerAnimationController, int ghostSkinID) {
  audioSource = GetComponent<sh::AudioSource>();
  camera = GetComponentInChildren<sh::Camera>(true);
  if (camera) camera->GetGameObject().SetActive(false);
  const std::vector<sh::GameObject*> skins = SkinsByName(GetRuntime());
  if (ghostSkinID >= 0 && ghostSkinID < static_cast<int>(skins.size())) {
    ghostSkin = skins[static_cast<std::size_t>(ghostSkinID)];
  } else {
    ghostSkin = nullptr;
    GetRuntime().Log().Error("ScreamerScene: there is no ghost skin {0} in \"GhostSkins\" ({1} found)",
                             ghostSkinID, skins.size());
  }
  screamerAnimation = screamerAnimationController;
}

void ScreamerScene::Screamer() {
  // A request made while a scare is running is dropped, so two copies never stand at the anchor
  // together.
  if (scare_) return;
  scare_ = StartRoutine(IScreamer());
}

sh::Routine ScreamerScene::IScreamer() {
  sh::Ref<sh::GameObject> copy;
  if (ghostSkin && ghostPosition) {
    sh::Transform& anchor = *ghostPosition;
    copy = &GetScene().Instantiate(*ghostSkin, anchor.Position(), anchor.Rotation(), &anchor);
    animator = copy->GetComponentInChildren<sh::Animator>(true);
    if (animator) {
      if (screamerAnimation) animator->SetController(screamerAnimation.Get());
      animator->SetTrigger("Screamer");
    }
  } else {
    GetRuntime().Log().Warning("ScreamerScene: no skin or anchor; the jump scare shows no ghost");
  }
  // The copy's animation is triggered before the camera comes on at 0.1 s; the scream follows at
  // about 0.6 s and the end at about 2.6 s.
  co_await sh::WaitSeconds(0.1f);
  if (camera) camera->GetGameObject().SetActive(true);
  co_await sh::WaitSeconds(0.5f);
  AudioManager* audio = AudioManager::instance(GetRuntime());
  if (audio && audioSource) audio->PlaySound(Sound::Ghost_scream, *audioSource);
  co_await sh::WaitRealSeconds(2.f);
  if (camera) camera->GetGameObject().SetActive(false);
  // Raised before the copy is destroyed, and also when no ghost could be shown, so listeners
  // waiting for the end are still told.
  onScreamerEnd.Raise();
  if (audioSource) audioSource->Stop();
  if (copy) GetScene().Destroy(*copy);
}
