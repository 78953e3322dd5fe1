#pragma once
// Loads every packaged asset and builds every scene file, to catch broken data before it ships
// (the game's --check-assets and the asset tests run this). Scenes are built into a scratch scene
// that runs no hooks, so checking has no effect on the game.

#include <string>
#include <vector>

namespace sh {

class AssetStore;
class SceneManager;

struct AssetCheckResult {
  int checked = 0;                    // files looked at
  std::vector<std::string> problems;  // one line per failure, naming the file
};

// With a scene manager, also checks that every scene in the build list has its file.
AssetCheckResult CheckAllAssets(AssetStore& store, const SceneManager* scenes = nullptr);

}  // namespace sh
