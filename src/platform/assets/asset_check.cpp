/*
 * Goes through the packaged paths one by one, building scene files into a throwaway scene and
 * preloading everything else through the store. Failures are collected rather than ending the
 * check, so one run reports them all.
 */
#include "platform/assets/asset_check.h"

#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/runtime.h"
#include "platform/reflect/json.h"

namespace sh {
namespace {

// The parsed file when it is a scene file; other files are checked by loading them as assets.
std::optional<Json> SceneFile(const AssetFile& file) {
  if (file.extension != ".json") return std::nullopt;
  std::string notJson;
  // The parse error is dropped here: a broken file counts as no scene and goes on to Preload,
  // which reports it.
  std::optional<Json> json = ParseAssetJson(file, notJson);
  if (!json || !json->is_object() || json->value("kind", Json()) != "scene") return std::nullopt;
  return json;
}

}  // namespace

AssetCheckResult CheckAllAssets(AssetStore& store, const SceneManager* scenes) {
  AssetCheckResult result;
  Runtime& runtime = store.GetRuntime();
  for (const std::string& path : store.PackagedPaths()) {
    // Counted before reading, so unreadable files are included.
    ++result.checked;
    std::string error;
    std::optional<AssetFile> file = store.ReadFile(path, error);
    if (std::optional<Json> scene = file ? SceneFile(*file) : std::nullopt) {
      Scene scratch(runtime, "check: " + path, SceneKind::Templates);
      if (!store.BuildScene(*scene, file->origin, scratch, error)) result.problems.push_back(error);
      continue;
    }
    // If the read failed, Preload is skipped and ReadFile's own error is recorded.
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
