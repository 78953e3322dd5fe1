/*
 * Chooses between a packaged and a downloaded scene by asking the runtime's SceneManager about the
 * name.
 */
#include "core/scene_loader.h"

#include <string>

#include "platform/assets/scene_manager.h"
#include "platform/core/runtime.h"

namespace {
// Downloaded scenes load ahead of other downloaded content.
constexpr int kSceneLoadPriority = 100;
}  // namespace

bool SceneLoader::LoadScene(sh::Runtime& runtime, std::string_view sceneName) {
  sh::SceneManager* scenes = sh::SceneManager::Of(runtime);
  if (!scenes) {
    runtime.Log().Error("SceneLoader: no SceneManager; cannot load {0}", sceneName);
    return false;
  }
  if (scenes->IsPackaged(sceneName)) return scenes->LoadScene(sceneName);
  runtime.Log().Warning("Scene {0} is not among the packaged scenes; loading it from the downloaded content",
                        sceneName);
  // The request's outcome is not looked at, so true here means only that the load was asked for. A
  // name such as "Camp" is requested as "Scenes/Camp".
  scenes->LoadSceneAsync("Scenes/" + std::string(sceneName), kSceneLoadPriority);
  return true;
}
