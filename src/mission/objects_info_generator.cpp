/*
 * Fills the reference page with one button per loaded ghost profile and shows the pressed one's
 * name and description. Start loads the profiles, binds the authored button to the first and
 * copies it for the rest; each press goes through the listener added by Bind to ShowProfile.
 */
#include "mission/objects_info_generator.h"

#include "ghost/ghost_profile.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(ObjectsInfoGenerator) {
  SH_FIELD(ghostButtonContainer);
  SH_FIELD(ghostButtonTemplate);
  SH_FIELD(ghostNameText);
  SH_FIELD(ghostDescriptionText);
}

void ObjectsInfoGenerator::Start() {
  if (sh::AssetStore* assets = sh::AssetStore::Of(GetRuntime())) {
    ghostsInfoList = assets->LoadAll<GhostProfile>(profilesFolder);
  } else {
    GetRuntime().Log().Warning("ObjectsInfoGenerator: no AssetStore to read the ghost types from");
  }
  if (!ghostButtonTemplate) return;
  if (ghostsInfoList.empty()) {
    // With no profile to bind, the authored button is hidden.
    ghostButtonTemplate->GetGameObject().SetActive(false);
    return;
  }
  Bind(*ghostButtonTemplate, ghostsInfoList.front());
  // Starts at 1 because the template itself serves profile 0: three profiles make two copies.
  for (std::size_t i = 1; i < ghostsInfoList.size(); ++i) {
    sh::Button& copy = GetScene().Instantiate(*ghostButtonTemplate, ghostButtonContainer.Get());
    // Clears whatever listeners the copy may carry from the already bound template, so that a
    // press shows only its own type.
    copy.onClick.RemoveAllListeners();
    Bind(copy, ghostsInfoList[i]);
  }
  ShowProfile(ghostsInfoList.front());
}

void ObjectsInfoGenerator::Bind(sh::Button& button, const GhostProfile* profile) {
  // The profile must not be null here, as its name is read without a check.
  if (sh::Text* label = button.GetComponentInChildren<sh::Text>(true)) label->SetText(profile->name);
  sh::Ref<const GhostProfile> kept(profile);
  button.onClick.Add(this, [this, kept] { ShowProfile(kept.Get()); });
}

void ObjectsInfoGenerator::ShowProfile(const GhostProfile* profile) {
  if (!profile) return;
  if (ghostNameText) ghostNameText->SetText(profile->name);
  if (ghostDescriptionText) ghostDescriptionText->SetText(profile->ghostDescription);
}
