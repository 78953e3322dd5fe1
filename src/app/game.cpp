/*
 * Chooses how the game runs and returns its exit code. RunGame hands a bot run over at once;
 * otherwise it sets up the runtime, data folder and audio, then tries for a window and falls back
 * to headless when there is no display or the window cannot be made. Control then goes to Tour,
 * which saves pictures, or to Play, which builds the game device and runs the frames in a window
 * or a headless host.
 */
#include "app/game.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "app/bot_run.h"
#include "app/game_fullscreen.h"
#include "app/game_tour.h"
#include "core/game_classes.h"
#include "flow/game_device.h"
#include "flow/game_settings.h"
#include "platform/app/headless_host.h"
#include "platform/app/window_host.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/nav/navigation.h"
#include "platform/net/enet_transport.h"
#include "platform/prefs/data_folder.h"
#include "platform/prefs/prefs_store.h"

namespace sh::app {

namespace {

constexpr int kScreenshotFrames = 60;

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset.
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
  // The picture is of the last frame, so a run asked for one needs an end. A frame count given by
  // the user is kept; otherwise 60 frames are run, which is one second of game time at the
  // headless step of 1/60 s.
  if (run.frames == 0 && !options.screenshot.empty()) run.frames = kScreenshotFrames;
  run.fixedDelta = headless ? 1.f / 60.f : 0.f;
  run.paced = headless && !options.server.empty();  // the network needs real time to pass
  run.screenshot = options.screenshot;
  if (data) run.dataFolder = *data;
  return run;
}

// With no window and nothing else asked for, `make play` shows the way into the game in pictures.
int Tour(Runtime& runtime, const AppOptions& options, const std::optional<std::filesystem::path>& data) {
  if (!data) {
    runtime.Log().Error("No data folder for the game's pictures (set HOME, XDG_DATA_HOME or --data-dir)");
    return 1;
  }
  HeadlessHost host(runtime, HeadlessOptions{options.size, true});
  std::string failure;
  const std::vector<std::filesystem::path> saved = TakeGameTour(runtime, host, options.assets, *data / "Screenshots", failure);
  std::cout << "Shadow Hill: character creation, the start screen, the settings, single play into the mission, "
               "the house with its lights on and off ("
            << saved.size() << " pictures):\n";
  for (const std::filesystem::path& file : saved) std::cout << "  " << file.string() << "\n";
  if (!failure.empty()) runtime.Log().Error("The tour stopped: {0}", failure);
  // Success needs the full set of pictures. A tour that stopped early returns 1, though the files
  // it did save are listed above.
  return saved.size() == GameTourPictureCount() ? 0 : 1;
}

// A frame count, a screenshot or a server each means that a normal run is wanted, even without a
// window.
bool WantsTour(const AppOptions& options) {
  return options.frames == 0 && options.screenshot.empty() && options.server.empty();
}

// The game itself, from the start screen, in `window` or headless when there is none.
int Play(Runtime& runtime, const AppOptions& options, const std::optional<std::filesystem::path>& data,
         std::unique_ptr<WindowHost> window) {
  GameDeviceOptions deviceOptions;
  deviceOptions.assets = options.assets;
  deviceOptions.dataFolder = data;
  deviceOptions.transport = MakeEnetTransport();
  GameDevice device(runtime, std::move(deviceOptions));
  // The store can be null, and then the run is not counted.
  if (device.Prefs()) CountRun(runtime, *device.Prefs());
  GameSettings settings(runtime);
  // Set before device.Start(), so the address is already in the settings when the first scene
  // loads.
  if (!options.server.empty() && !settings.SetServerAddress(options.server)) {
    runtime.Log().Error("--server {0}: not a room server's address (HOST or HOST:PORT)", options.server);
    return 1;
  }
  std::optional<FullscreenPreference> fullscreen;
  if (window) fullscreen.emplace(runtime, *window);
  if (!device.Start()) {
    runtime.Log().Error("The first scene does not load");
    return 1;
  }

  const bool headless = !window;
  const HostRun run = MakeRun(options, headless, data);
  runtime.Log().Info("Shadow Hill: {0}", run.frames == 0 ? std::string("until the window closes")
                                                         : std::to_string(run.frames) + " frames");
  HostResult result;
  if (headless) {
    HeadlessHost host(runtime, HeadlessOptions{options.size, true});
    result = host.Run(run);
  } else {
    result = window->Run(run);
  }
  // The fullscreen preference was given the window, so it goes first. Both go while the device and
  // the runtime are still alive.
  fullscreen.reset();
  window.reset();
  runtime.Log().Info("Game done after {0} s of game time ({1} frames in {2} s)", static_cast<float>(runtime.Time().Time()),
                     result.frames, static_cast<float>(result.seconds));
  // A missing screenshot is a failure only if the run reached its full frame count. Closing the
  // window at frame 20 of 60 therefore returns 0.
  return !run.screenshot.empty() && !result.screenshotSaved && result.frames == run.frames ? 1 : 0;
}

}  // namespace

bool DisplayAvailable() {
  // SDL_VIDEODRIVER can name a driver that needs neither display server, such as SDL's dummy one.
  return EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY") || EnvironmentSet("SDL_VIDEODRIVER");
}

int RunGame(const AppOptions& options) {
  // The bot's run makes its own runtime, so it branches off before one is made here.
  if (options.bot.enabled) return RunBot(options);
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
  if (data)
    Navigation::Of(runtime).SetCacheFolder(*data / "Navigation");
  else
    runtime.Log().Warning("No data folder (set HOME, XDG_DATA_HOME or --data-dir): preferences and screenshots are off");
  AudioSystem audio(runtime, OpenAudioBackend(runtime.Log(), headless ? AudioOutput::Silent : AudioOutput::Device));

  std::unique_ptr<WindowHost> window;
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
  if (headless && WantsTour(options)) return Tour(runtime, options, data);
  // The window is null here when running headless, and that is how Play knows which host to use.
  return Play(runtime, options, data, std::move(window));
}

}  // namespace sh::app
