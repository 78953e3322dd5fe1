/*
 * Keeps the loaded skin templates in one list whose index is the skin id, and looks them up by id
 * or by template.
 */
#include "flow/skin_data.h"

#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"

SH_DESCRIBE(SkinData) {
  SH_FIELD(_skinHead);
  SH_FIELD(_sex);
}

void SkinDataBase::LoadSkins() {
  // Emptied first, so loading again does not append every skin twice and shift the ids.
  skins.clear();
  sh::AssetStore* assets = sh::AssetStore::Of(runtime_);
  if (!assets) {
    runtime_.Log().Error("SkinDataBase: no AssetStore to load {0} from", folder);
    return;
  }
  // The list holds each template's game object, not its SkinData component.
  for (SkinData* skin : assets->LoadAll<SkinData>(folder)) skins.emplace_back(&skin->GetGameObject());
  if (skins.empty()) runtime_.Log().Error("SkinDataBase: no skins in {0}", folder);
}

sh::GameObject* SkinDataBase::GetSkinByID(int id) const {
  // Tested while still signed: cast to size_t first, -1 would turn into a huge index.
  if (id < 0 || id >= static_cast<int>(skins.size())) {
    runtime_.Log().Warning("SkinDataBase: no skin {0} among {1}", id, static_cast<int>(skins.size()));
    return nullptr;
  }
  return skins[static_cast<std::size_t>(id)].Get();
}

int SkinDataBase::GetSkinIDBySkin(const sh::GameObject* skin) const {
  for (std::size_t i = 0; i < skins.size(); ++i)
    if (skins[i] == skin) return static_cast<int>(i);
  return -1;
}
