#pragma once
// One copy of the game on the shipped assets, in this process, driven frame by frame with a fixed
// delta: its device (assets, scenes, preferences in a fresh folder, the network), a scripted player's
// hands and a capture of its log. Several copies over one in-memory network make a lobby of peers
// stepped in lockstep (FlowLobby).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "flow/game_device.h"
#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/input/input_script.h"
#include "platform/net/in_memory_network.h"
#include "platform/net/net_session.h"
#include "platform/prefs/temp_folder.h"

namespace sh {
class Selectable;
class RectTransform;
}  // namespace sh

namespace flow_test {

constexpr float kFrame = 1.f / 60.f;

std::filesystem::path ShippedAssets();

class FlowGame {
 public:
  explicit FlowGame(std::string name, std::unique_ptr<sh::NetTransport> transport = nullptr,
                    glm::ivec2 screen = {1920, 1080});
  ~FlowGame();

  sh::Runtime& Runtime() { return runtime_; }
  GameDevice& Device() { return *device_; }
  sh::LogCapture& Logged() { return *log_; }
  sh::Scene& Scene() { return runtime_.ActiveScene(); }
  const std::string& SceneName() { return runtime_.ActiveScene().Name(); }
  sh::NetSession& Session();

  // A saved profile, as character creation leaves one.
  void SaveProfile(const SaveManager::PlayerData& profile);
  std::optional<SaveManager::PlayerData> Profile();

  void Frame();
  void Frames(int frames);
  bool RunUntil(const std::function<bool()>& done, int maxFrames);

  // The scripted player taps the control's centre (as laid out now) and lifts the finger a frame
  // later; call Frames afterwards for it to land.
  void Tap(const sh::Selectable& control);
  void Type(std::string text);
  void PressKey(sh::Key key);
  // Where the control is on the window now (window pixels).
  glm::vec2 CentreOf(const sh::Selectable& control);

  template <typename T>
  T* Find(bool includeInactive = false) {
    return Scene().FindObjectOfType<T>(includeInactive);
  }
  // Error lines the game logged so far.
  std::vector<std::string> Errors() const;

 private:
  std::unique_ptr<sh::test::TempFolder> data_;
  sh::Runtime runtime_;
  std::unique_ptr<sh::LogCapture> log_;
  std::unique_ptr<GameDevice> device_;
  std::unique_ptr<sh::InputScript> hands_;
};

// Peers over one in-memory room server, stepped in lockstep (the network's clock, then each peer).
class FlowLobby {
 public:
  explicit FlowLobby(int peers);
  ~FlowLobby();

  FlowGame& operator[](int index) { return *games_.at(static_cast<std::size_t>(index)); }
  int Count() const { return static_cast<int>(games_.size()); }
  // A peer that starts later (its game is made now, at the first scene).
  FlowGame& Add();

  void Frame();
  void Frames(int frames);
  bool RunUntil(const std::function<bool()>& done, int maxFrames);

 private:
  sh::Log serverLog_;
  sh::InMemoryNetwork network_{serverLog_};
  std::vector<std::unique_ptr<FlowGame>> games_;
};

}  // namespace flow_test
