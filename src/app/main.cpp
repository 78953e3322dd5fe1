// shadowhill: the game's entry point.

#include <iostream>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/game.h"
#include "core/game_classes.h"
#include "platform/assets/asset_check.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/runtime.h"

namespace {

// Exit status 0 when every asset loads, 1 otherwise.
int CheckAssets(const std::filesystem::path& root) {
  sh::Runtime runtime("check");
  // Classes and loaders are registered before the check, which needs them to build what the files
  // describe.
  RegisterGameClasses(runtime.Classes());
  runtime.Log().SetEcho(true);
  sh::AssetStore store(runtime, root);
  RegisterGameLoaders(store);
  sh::SceneManager scenes(runtime, store);
  const sh::AssetCheckResult result = sh::CheckAllAssets(store, &scenes);
  // Problems go to the error stream and the summary to standard output, so the two can be
  // redirected apart.
  for (const std::string& problem : result.problems) std::cerr << problem << "\n";
  std::cout << "checked " << result.checked << " files under " << root.string() << ": "
            << result.problems.size() << " problems\n";
  return result.problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  // Skips argv[0], the program's name. The assets folder built in as SH_ASSETS_DIR is passed along
  // for the parser.
  const auto options = sh::app::ParseAppOptions(std::vector<std::string>(argv + 1, argv + argc), SH_ASSETS_DIR, error);
  if (!options) {
    std::cerr << "shadowhill: " << error << "\n" << sh::app::AppUsage();
    // Status 2 marks a bad command line, apart from the 1 of a failed asset check.
    return 2;
  }
  if (options->help) {
    std::cout << sh::app::AppUsage();
    return 0;
  }
  // Help wins over the check, and either one ends the program before the game starts.
  if (options->checkAssets) return CheckAssets(options->assets);
  return sh::app::RunGame(*options);
}
