// shadowhill: the game's entry point.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "app/kernel_demo.h"
#include "platform/assets/asset_check.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"

namespace {

void PrintHelp() {
  std::cout << "usage: shadowhill [--frames N] [--seed N] [--assets DIR] [--check-assets] [--help]\n"
               "  --frames N      frames to run (default 300, at 60 per second)\n"
               "  --seed N        random seed\n"
               "  --assets DIR    the packaged assets folder (default: the project's assets/)\n"
               "  --check-assets  load every packaged asset and scene, list what fails, and exit\n";
}

// Exit status 0 when every asset loads, 1 otherwise.
int CheckAssets(const std::filesystem::path& root) {
  sh::Runtime runtime("check");
  runtime.Log().SetEcho(true);
  sh::AssetStore store(runtime, root);
  sh::SceneManager scenes(runtime, store);
  const sh::AssetCheckResult result = sh::CheckAllAssets(store, &scenes);
  for (const std::string& problem : result.problems) std::cerr << problem << "\n";
  std::cout << "checked " << result.checked << " files under " << root.string() << ": "
            << result.problems.size() << " problems\n";
  return result.problems.empty() ? 0 : 1;
}

bool ReadInt(std::string_view text, int& out) {
  char* end = nullptr;
  const std::string copy(text);
  const long value = std::strtol(copy.c_str(), &end, 10);
  if (end == copy.c_str() || *end != '\0' || value < 0 || value > 10'000'000) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  sh::app::KernelDemoOptions options;
  std::filesystem::path assets = SH_ASSETS_DIR;
  bool checkAssets = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    int value = 0;
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    } else if (arg == "--frames" && i + 1 < argc && ReadInt(argv[i + 1], value)) {
      options.frames = value;
      ++i;
    } else if (arg == "--seed" && i + 1 < argc && ReadInt(argv[i + 1], value)) {
      options.seed = static_cast<std::uint32_t>(value);
      ++i;
    } else if (arg == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (arg == "--check-assets") {
      checkAssets = true;
    } else {
      std::cerr << "shadowhill: unknown or incomplete option '" << arg << "'\n";
      PrintHelp();
      return 2;
    }
  }
  if (checkAssets) return CheckAssets(assets);
  sh::Runtime runtime("shadowhill", options.seed);
  runtime.Log().SetEcho(true);
  sh::app::RunKernelDemo(runtime, options);
  return 0;
}
