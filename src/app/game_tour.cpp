/*
 * Plays through the game without a display by running frames and calling the screens' own methods,
 * and saves a picture at each stage. TakeGameTour starts a GameDevice on a temporary data folder,
 * WalkTheFlow takes it from character creation to the mission, and the house tour then adds its
 * views. Each step waits until an object of the expected type is in the active scene, so the steps
 * work only in this order. The first step that fails stops the walk, and the pictures saved so far
 * are still returned.
 */
#include "app/game_tour.h"

#include <stdlib.h>

#include <functional>

#include "app/house_tour.h"
#include "core/windows_manager.h"
#include "flow/character_selection.h"
#include "flow/game_device.h"
#include "flow/mission_scene.h"
#include "flow/settings_window.h"
#include "flow/start_screen_initer.h"
#include "platform/app/headless_host.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/ui/input_field.h"
#include "player/player_behaviour.h"

namespace sh::app {

namespace {

// The number of Picture calls in WalkTheFlow (character, start-screen, settings, mission). Change
// it with them, or GameTourPictureCount promises the wrong total.
constexpr std::size_t kFlowPictures = 4;
// Bounds each wait in Until, so a screen that never appears fails its step instead of hanging the
// tour.
constexpr int kMostFramesPerStep = 600;

// A folder of its own under the system's temporary one, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "shadowhill-tour-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, hence the mutable string. On failure
    // path_ stays empty, which TakeGameTour checks.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder while the other object still used it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class Tour {
 public:
  Tour(Runtime& runtime, HeadlessHost& host, std::filesystem::path folder)
      : runtime_(runtime), host_(host), folder_(std::move(folder)) {}

  void Frames(int frames) {
    HostRun run;
    run.frames = frames;
    host_.Run(run);
  }
  bool Until(const std::function<bool()>& done) {
    // The condition is tested before each frame, so one that already holds costs no frames.
    for (int i = 0; i < kMostFramesPerStep && !done(); ++i) Frames(1);
    return done();
  }
  // A few frames so the screen settles, the last one kept.
  bool Picture(const std::string& name) {
    HostRun run;
    run.frames = 3;
    // The number comes from the pictures already saved, so the first is flow-1-character.png and a
    // failed one uses up no number.
    run.screenshot = folder_ / ("flow-" + std::to_string(saved.size() + 1) + "-" + name + ".png");
    if (!host_.Run(run).screenshotSaved) return false;
    saved.push_back(run.screenshot);
    return true;
  }
  template <typename T>
  T* Find() {
    return runtime_.ActiveScene().FindObjectOfType<T>();
  }

  std::vector<std::filesystem::path> saved;

 private:
  Runtime& runtime_;
  HeadlessHost& host_;
  std::filesystem::path folder_;
};

// The player the mission's start spawned for this peer, once it is there.
PlayerBehaviour* OwnPlayer(Scene& scene) {
  for (PlayerBehaviour* player : scene.FindObjectsOfType<PlayerBehaviour>())
    if (player->IsMine()) return player;
  return nullptr;
}

// Returns false so that a caller can set the reason and leave in one expression.
bool Fail(std::string& failure, const char* why) {
  failure = why;
  return false;
}

bool WalkTheFlow(Runtime& runtime, Tour& tour, std::string& failure) {
  if (!tour.Until([&] { return tour.Find<CharacterSelection>(); })) return Fail(failure, "no character creation");
  CharacterSelection& selection = *tour.Find<CharacterSelection>();
  selection.Right();
  tour.Frames(60);  // the viewpoint glides to the second character
  if (!tour.Picture("character")) return Fail(failure, "no picture of the character creation");
  if (selection.inputField) selection.inputField->SetText("Visitor");
  selection.SaveChoose();
  if (!tour.Until([&] { return tour.Find<StartScreenIniter>(); })) return Fail(failure, "no start screen");
  StartScreenIniter& start = *tour.Find<StartScreenIniter>();
  if (!tour.Picture("start-screen")) return Fail(failure, "no picture of the start screen");
  if (start.windowsManager) start.windowsManager->Open(WindowType::SettingsWindow);
  if (!tour.Until([&] { return tour.Find<SettingsWindow>(); })) return Fail(failure, "no settings window");
  if (!tour.Picture("settings")) return Fail(failure, "no picture of the settings");
  tour.Find<SettingsWindow>()->Close();
  tour.Frames(2);
  start.SinglePlay();
  // The scene's name alone is not enough: the scene can be active before this peer's player has
  // been spawned.
  if (!tour.Until([&] { return runtime.ActiveScene().Name() == kMissionScene && OwnPlayer(runtime.ActiveScene()); }))
    return Fail(failure, "no player in the mission");
  return tour.Picture("mission") || Fail(failure, "no picture of the mission");
}

}  // namespace

// With six house views this gives 4 + 2 * 6 = 16.
std::size_t GameTourPictureCount() { return kFlowPictures + 2 * HouseTourViews().size(); }

std::vector<std::filesystem::path> TakeGameTour(Runtime& runtime, HeadlessHost& host, const std::filesystem::path& assets,
                                                const std::filesystem::path& folder, std::string& failure) {
  // Declared before the device, so it is destroyed after it: the folder outlives everything that
  // keeps its data there.
  ScratchFolder scratch;
  if (scratch.Path().empty()) {
    failure = "no scratch folder for the tour's profile";
    return {};
  }
  GameDeviceOptions options;
  options.assets = assets;
  options.dataFolder = scratch.Path();
  GameDevice device(runtime, std::move(options));
  Tour tour(runtime, host, folder);
  if (!device.Start()) {
    failure = "the first scene did not load";
    return {};
  }
  if (!WalkTheFlow(runtime, tour, failure)) return tour.saved;
  // The house's views are taken by a camera of their own: the player, its eyes and its screen, steps aside.
  OwnPlayer(runtime.ActiveScene())->GetGameObject().SetActive(false);
  for (std::filesystem::path& file : TakeHouseTour(runtime, host, folder)) tour.saved.push_back(std::move(file));
  return tour.saved;
}

}  // namespace sh::app
