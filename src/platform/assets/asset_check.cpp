#include "platform/assets/asset_check.h"

#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/runtime.h"
#include "platform/media/json_text.h"

namespace sh {
namespace {

bool IsSceneFile(const AssetFile& file) {
  if (file.extension != ".json") return false;
  std::optional<Json> json =
      ParseJson(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
  return json && json->is_object() && json->value("kind", Json()) == "scene";
}

}  // namespace

AssetCheckResult CheckAllAssets(AssetStore& store, const SceneManager* scenes) {
  AssetCheckResult result;
  Runtime& runtime = store.GetRuntime();
  for (const std::string& path : store.PackagedPaths()) {
    ++result.checked;
    std::string error;
    std::optional<AssetFile> file = store.ReadFile(path, error);
    if (file && IsSceneFile(*file)) {
      Scene scratch(runtime, "check: " + path, SceneKind::Templates);
      if (!store.BuildScene(path, scratch, error)) result.problems.push_back(error);
      continue;
    }
    if (!file || !store.Preload(path, &error)) result.problems.push_back(error);
  }
  if (scenes) {
    for (const std::string& name : scenes->BuildScenes()) {
      if (!store.Exists("Scenes/" + name)) {
        result.problems.push_back("the build list names \"" + name + "\" but there is no Scenes/" + name +
                                  ".json");
      }
    }
  }
  return result;
}

}  // namespace sh
