#include "app/game.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "app/demo_lobby.h"
#include "app/haunted_room.h"
#include "core/game_classes.h"
#include "platform/app/headless_host.h"
#include "platform/app/window_host.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/prefs/data_folder.h"
#include "platform/prefs/prefs_store.h"

namespace sh::app {

namespace {

constexpr int kHeadlessFrames = 300;
constexpr int kScreenshotFrames = 60;

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

void CountRun(Runtime& runtime, const std::filesystem::path& folder) {
  PrefsStore prefs(runtime, folder);
  const int runs = prefs.GetInt("HauntedRoomRuns") + 1;
  prefs.SetInt("HauntedRoomRuns", runs);
  runtime.Log().Info("Haunted room run {0}; preferences in {1}", runs, prefs.DatabasePath().string());
}

HostRun MakeRun(const AppOptions& options, bool headless, const std::optional<std::filesystem::path>& data) {
  HostRun run;
  run.frames = options.frames;
  if (run.frames == 0 && headless) run.frames = kHeadlessFrames;
  if (run.frames == 0 && !options.screenshot.empty()) run.frames = kScreenshotFrames;
  run.fixedDelta = headless ? 1.f / 60.f : 0.f;
  run.paced = headless && !options.server.empty();  // the network needs real time to pass
  run.screenshot = options.screenshot;
  if (data) {
    run.dataFolder = *data;
    // With no window to look at, keep a picture of the last frame to look at later.
    if (headless && run.screenshot.empty()) run.screenshot = NextScreenshotPath(*data);
  }
  return run;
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

  const std::optional<std::filesystem::path> data = DataFolderFromEnvironment(options.dataDir);
  if (data)
    CountRun(runtime, *data);
  else
    runtime.Log().Warning("No data folder (set HOME, XDG_DATA_HOME or --data-dir): preferences and screenshots are off");

  // The packaged assets: the room's captions take their font from here.
  AssetStore assets(runtime, options.assets);
  RegisterGameLoaders(assets);
  BuildHauntedRoom(runtime);
  std::optional<DemoLobby> lobby;
  if (!options.server.empty()) lobby.emplace(runtime, options.server);

  bool headless = options.headless;
  std::unique_ptr<WindowHost> window;
  if (!headless && !DisplayAvailable()) {
    runtime.Log().Info("No display ($DISPLAY and $WAYLAND_DISPLAY are unset): running headless");
    headless = true;
  }
  if (!headless) {
    WindowOptions windowOptions;
    windowOptions.size = options.size;
    std::string error;
    window = WindowHost::Create(runtime, windowOptions, error);
    if (!window) {
      runtime.Log().Warning("No window ({0}): running headless", error);
      headless = true;
    }
  }

  const HostRun run = MakeRun(options, headless, data);
  runtime.Log().Info("Haunted room: {0} frames", run.frames == 0 ? std::string("until the window closes")
                                                                  : std::to_string(run.frames));
  HostResult result;
  if (headless) {
    HeadlessOptions headlessOptions;
    headlessOptions.size = options.size;
    HeadlessHost host(runtime, headlessOptions);
    result = host.Run(run);
  } else {
    result = window->Run(run);
    window.reset();
  }
  lobby.reset();
  runtime.Log().Info("Haunted room done after {0} s of game time ({1} frames in {2} s)",
                     static_cast<float>(runtime.Time().Time()), result.frames, static_cast<float>(result.seconds));
  return !run.screenshot.empty() && !result.screenshotSaved && result.frames == run.frames ? 1 : 0;
}

}  // namespace sh::app
