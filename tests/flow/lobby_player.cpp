// sh_lobby_player: one copy of the game, headless, on the shipped scenes and an ENet session, played
// by a scripted player through the menus. The leader makes a team and starts the mission once a
// member is in; a member joins by the code it is given (typed in lower case). Each prints what the
// test compares:
//
//   CODE ABC12                               (the leader, once its team exists)
//   LOADED Shadow Hill House seed=N hidden=ROOM next=N
//
// Usage: sh_lobby_player --role leader|member --server HOST:PORT [--code CODE] [--name NAME]

#include <cctype>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/game_classes.h"
#include "flow/game_device.h"
#include "flow/game_network.h"
#include "flow/game_settings.h"
#include "flow/mission_checks.h"
#include "flow/multiplayer_hub.h"
#include "flow/multiplayer_teams_manager.h"
#include "flow/start_screen_initer.h"
#include "persistence/save_manager.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/net/enet_transport.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_folder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Options {
  std::string role;
  std::string server;
  std::string code;
  std::string name;
};

// Reads the arguments as key and value pairs and refuses an unknown key. A server is required of
// both roles and a code only of a member: "--role member --server HOST:PORT" alone is refused.
bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--role") options.role = value;
    else if (key == "--server") options.server = value;
    else if (key == "--code") options.code = value;
    else if (key == "--name") options.name = value;
    else return false;
  }
  // Runs before the checks, so a nameless leader plays as "leader".
  if (options.name.empty()) options.name = options.role;
  return (options.role == "leader" || (options.role == "member" && !options.code.empty())) &&
         !options.server.empty();
}

// One scripted player from start to finish: the constructor builds the game, Play walks the menus
// and returns the status. Each step waits for the window it needs and gives up with a FAILED line
// when it does not appear.
class Player {
 public:
  explicit Player(const Options& options) : options_(options), runtime_(options.name) {
    sh::Runtime::Scope scope(runtime_);
    runtime_.Log().SetEcho(true);
    log_ = std::make_unique<sh::LogCapture>(runtime_.Log());
    RegisterGameClasses(runtime_.Classes());
    GameDeviceOptions device;
    device.assets = std::filesystem::path(SH_SOURCE_DIR) / "assets";
    device.dataFolder = data_.Path();
    device.transport = sh::MakeEnetTransport(sh::EnetTransportOptions{3000});
    device_ = std::make_unique<GameDevice>(runtime_, std::move(device));
    sh::Input::Of(runtime_).SetWindowSize({1920, 1080});
    hands_ = std::make_unique<sh::InputScript>(runtime_);
  }
  // The hands and the device are released while the runtime they were built on is still alive.
  ~Player() {
    hands_.reset();
    device_.reset();
  }

  int Play() {
    // The address and the profile are stored before Start, so the game finds them from its first
    // scene on.
    GameSettings(runtime_).SetServerAddress(options_.server);
    // The roles differ in skin and sex: the leader is skin 0, "Male", the member skin 1, "Female".
    const int skin = options_.role == "leader" ? 0 : 1;
    SaveManager(runtime_).SetPlayerData(
        SaveManager::PlayerData(options_.name, skin, Difficulty::Easy, skin ? "Female" : "Male", false, 0, 1, 100),
        true);
    device_->Start();
    if (!Until([&] { return Find<StartScreenIniter>(); })) return Failed("no start screen");
    Tap(*Find<StartScreenIniter>()->multiplayerPlayButton);
    if (!Until([&] { return Find<MultiplayerTeamsManager>(); })) return Failed("no teams window");
    if (options_.role == "leader") {
      if (!Lead()) return 1;
    } else if (!Join()) {
      return 1;
    }
    // Both roles wait here. The member taps nothing more: its mission loads because the leader
    // started it.
    if (!Until([&] { return runtime_.ActiveScene().Name() == "Shadow Hill House"; })) return Failed("no mission");
    Frames(2);
    // Drawing a number advances the generator, so "next" is read last. Equal values in two
    // processes show that both generators stand at the same point after loading, not merely that
    // they had the same seed.
    std::cout << "LOADED " << runtime_.ActiveScene().Name() << " seed=" << Seed()
              << " hidden=" << flow_test::HiddenRoomOf(runtime_.ActiveScene()) << " next=" << runtime_.Random().NextUInt()
              << std::endl;
    return 0;
  }

 private:
  bool Lead() {
    Tap(*Find<MultiplayerTeamsManager>()->createTeam);
    if (!Until([&] { return Find<MultiplayerHub>(); })) return Fail("no hub");
    // endl flushes, which matters here: the code has to reach the reader while this process keeps
    // running and waits for the member.
    std::cout << "CODE " << Session().CurrentRoom()->name << std::endl;
    // Exactly two, the leader included; a third player before this check would make the wait run
    // out.
    if (!Until([&] { return Session().Players().size() == 2; })) return Fail("nobody joined");
    // Leaves the newcomer some frames to settle before the start is tapped.
    Frames(10);
    Tap(*Find<MultiplayerHub>()->startGame);
    return true;
  }

  bool Join() {
    std::string typed = options_.code;
    // The cast matters because tolower is undefined for a negative char. "ABC12" becomes "abc12";
    // digits pass unchanged.
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The tap puts the field in focus, and the frames after it let that happen before the typing.
    Tap(*Find<MultiplayerTeamsManager>()->inputField);
    Frames(3);
    // The wait separates the text from Enter, so the code is not submitted half typed.
    hands_->Type(typed).Wait().PressKey(sh::Key::Enter);
    if (!Until([&] { return Find<MultiplayerHub>(); })) return Fail("did not get into team " + typed);
    std::cout << "JOINED " << Session().CurrentRoom()->name << std::endl;
    return true;
  }

  // The seed LoadLevel logged.
  std::string Seed() const {
    // regex_match needs the whole line to fit, and the group holds only the digits: "seeded with
    // 42 from room ABC12" gives "42". The first such line wins; without one the answer is "none".
    const std::regex seeded("LoadLevel .*: the generator is seeded with ([0-9]+) from room .*");
    std::smatch match;
    for (const sh::LogMessage& m : log_->Messages())
      if (std::regex_match(m.text, match, seeded)) return match[1];
    return "none";
  }

  // Searches the active scene anew at each call. Pointers are not kept across steps, because a
  // scene change destroys what they point to.
  template <typename T>
  T* Find() {
    return runtime_.ActiveScene().FindObjectOfType<T>();
  }
  sh::NetSession& Session() { return device_->Network().Session(); }

  // Lets the screen lay out first, then taps the control's centre.
  void Tap(const sh::Selectable& control) {
    Frames(3);
    const auto* rect = control.GetComponent<sh::RectTransform>();
    hands_->Tap(1, sh::UiSystem::Of(runtime_).ScreenCenterOf(*rect));
    // Time for the finger to lift and the click to be handled before the caller goes on.
    Frames(3);
  }
  // A frame of fixed length, then a short pause: the real network needs real time to pass.
  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) {
      runtime_.Frame(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  bool Until(const std::function<bool()>& done) {
    // At most 6000 frames: 100 seconds of game time, and at least 12 real seconds from the pauses
    // alone.
    for (int i = 0; i < 6000; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // The result is false each time, so a bool step can report and return in one statement.
  bool Fail(const std::string& why) {
    std::cout << "FAILED " << why << std::endl;
    return false;
  }
  // The same for Play, which returns a status: Fail gives false, so this gives 1.
  int Failed(const std::string& why) { return Fail(why) ? 0 : 1; }

  Options options_;
  // Declared before the runtime and the device, so the folder outlives both.
  sh::test::TempFolder data_;
  sh::Runtime runtime_;
  std::unique_ptr<sh::LogCapture> log_;
  std::unique_ptr<GameDevice> device_;
  std::unique_ptr<sh::InputScript> hands_;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::cerr << "usage: sh_lobby_player --role leader|member --server HOST:PORT [--code CODE] [--name NAME]\n";
    // Wrong usage exits with 2, which keeps it apart from a failed play, 1.
    return 2;
  }
  Player player(options);
  const int status = player.Play();
  return status == 0 ? 0 : 1;
}
