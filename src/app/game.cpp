#include "app/game.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "app/demo_lobby.h"
#include "app/house_tour.h"
#include "app/house_visit.h"
#include "core/game_classes.h"
#include "platform/app/headless_host.h"
#include "platform/app/window_host.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/nav/navigation.h"
#include "platform/prefs/data_folder.h"
#include "platform/prefs/prefs_store.h"

namespace sh::app {

namespace {

constexpr int kScreenshotFrames = 60;

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

void CountRun(Runtime& runtime, PrefsStore& prefs) {
  const int runs = prefs.GetInt("GameRuns") + 1;
  prefs.SetInt("GameRuns", runs);
  runtime.Log().Info("Game run {0}; preferences in {1}", runs, prefs.DatabasePath().string());
}

HostRun MakeRun(const AppOptions& options, bool headless, const std::optional<std::filesystem::path>& data) {
  HostRun run;
  run.frames = options.frames;
  if (run.frames == 0 && !options.screenshot.empty()) run.frames = kScreenshotFrames;
  run.fixedDelta = headless ? 1.f / 60.f : 0.f;
  run.paced = headless && !options.server.empty();  // the network needs real time to pass
  run.screenshot = options.screenshot;
  if (data) run.dataFolder = *data;
  return run;
}

// With no window and nothing else asked for, `make play` shows the house in pictures.
int Tour(Runtime& runtime, const AppOptions& options, const std::optional<std::filesystem::path>& data) {
  if (!data) {
    runtime.Log().Error("No data folder for the house's pictures (set HOME, XDG_DATA_HOME or --data-dir)");
    return 1;
  }
  HeadlessHost host(runtime, HeadlessOptions{options.size, true});
  const std::vector<std::filesystem::path> saved = TakeHouseTour(runtime, host, *data / "Screenshots");
  std::cout << "Shadow Hill House, lights on and off (" << saved.size() << " pictures):\n";
  for (const std::filesystem::path& file : saved) std::cout << "  " << file.string() << "\n";
  return saved.size() == 2 * HouseTourViews().size() ? 0 : 1;
}

}  // namespace

bool DisplayAvailable() {
  return EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY") || EnvironmentSet("SDL_VIDEODRIVER");
}

int RunGame(const AppOptions& options) {
  Runtime runtime("shadowhill", options.seed);
  runtime.Log().SetEcho(true);
  runtime.Random().InitState(options.seed);
  RegisterGameClasses(runtime.Classes());

  bool headless = options.headless;
  if (!headless && !DisplayAvailable()) {
    runtime.Log().Info("No display ($DISPLAY and $WAYLAND_DISPLAY are unset): running headless");
    headless = true;
  }

  const std::optional<std::filesystem::path> data = DataFolderFromEnvironment(options.dataDir);
  std::optional<PrefsStore> prefs;
  if (data) {
    prefs.emplace(runtime, *data);
    CountRun(runtime, *prefs);
    Navigation::Of(runtime).SetCacheFolder(*data / "Navigation");
  } else {
    runtime.Log().Warning("No data folder (set HOME, XDG_DATA_HOME or --data-dir): preferences and screenshots are off");
  }

  AssetStore assets(runtime, options.assets);
  RegisterGameLoaders(assets);
  SceneManager scenes(runtime, assets);
  AudioSystem audio(runtime, OpenAudioBackend(runtime.Log(), headless ? AudioOutput::Silent : AudioOutput::Device));
  HouseServices house;
  std::string error;
  if (!OpenHouse(runtime, scenes, house, error)) {
    runtime.Log().Error("Cannot open {0}: {1}", kHouseScene, error);
    return 1;
  }
  std::optional<DemoLobby> lobby;
  if (!options.server.empty()) lobby.emplace(runtime, options.server);

  if (headless && options.frames == 0 && options.screenshot.empty() && options.server.empty()) return Tour(runtime, options, data);

  std::unique_ptr<WindowHost> window;
  if (!headless) {
    WindowOptions windowOptions;
    windowOptions.size = options.size;
    window = WindowHost::Create(runtime, windowOptions, error);
    if (!window) {
      runtime.Log().Warning("No window ({0}): running headless", error);
      headless = true;
      if (options.frames == 0 && options.screenshot.empty() && options.server.empty()) return Tour(runtime, options, data);
    }
  }

  SpawnVisitor(runtime, house);
  const HostRun run = MakeRun(options, headless, data);
  runtime.Log().Info("{0}: {1}", kHouseScene,
                     run.frames == 0 ? std::string("walk with WASD and the mouse, F to use, L for the flash light, Escape frees the mouse")
                                     : std::to_string(run.frames) + " frames");
  HostResult result;
  if (headless) {
    HeadlessHost host(runtime, HeadlessOptions{options.size, true});
    result = host.Run(run);
  } else {
    result = window->Run(run);
    window.reset();
  }
  lobby.reset();
  runtime.Log().Info("Visit done after {0} s of game time ({1} frames in {2} s)", static_cast<float>(runtime.Time().Time()),
                     result.frames, static_cast<float>(result.seconds));
  return !run.screenshot.empty() && !result.screenshotSaved && result.frames == run.frames ? 1 : 0;
}

}  // namespace sh::app
