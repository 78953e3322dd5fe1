/*
 * Builds complete games inside the test process and steps them by hand, a sixtieth of a second at
 * a time. A FlowGame joins a runtime, a device on the shipped assets and scripted hands; input is
 * handed to the hands and takes effect in the frames that follow. A FlowLobby owns the network and
 * its peers and moves the network's clock before them. Peers of a lobby are therefore stepped
 * through the lobby, since a frame of one game alone leaves that clock and the other peers behind.
 */
#include "flow/flow_game.h"

#include "core/game_classes.h"
#include "flow/game_network.h"
#include "platform/core/format.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace flow_test {

std::filesystem::path ShippedAssets() { return std::filesystem::path(SH_SOURCE_DIR) / "assets"; }

FlowGame::FlowGame(std::string name, std::unique_ptr<sh::NetTransport> transport, glm::ivec2 screen)
    : data_(std::make_unique<sh::test::TempFolder>()), runtime_(name) {
  // Held through the whole constructor, so everything built below is made with this runtime
  // current.
  sh::Runtime::Scope scope(runtime_);
  log_ = std::make_unique<sh::LogCapture>(runtime_.Log());
  RegisterGameClasses(runtime_.Classes());
  GameDeviceOptions options;
  options.assets = ShippedAssets();
  options.dataFolder = data_->Path();
  options.transport = std::move(transport);
  device_ = std::make_unique<GameDevice>(runtime_, std::move(options));
  device_->Network().Session().SetNickname(name);
  // Input and rendering get the same size; otherwise a control's centre, taken from the layout,
  // would not be where the tap lands.
  sh::Input::Of(runtime_).SetWindowSize(screen);
  sh::RenderSystem::Of(runtime_).SetScreenSize(screen);
  hands_ = std::make_unique<sh::InputScript>(runtime_);
}

FlowGame::~FlowGame() {
  // The hands go before the device, and both before the runtime they use. The temporary folder is
  // the first member, so it is removed last.
  hands_.reset();
  device_.reset();
}

sh::NetSession& FlowGame::Session() { return device_->Network().Session(); }

void FlowGame::SaveProfile(const SaveManager::PlayerData& profile) {
  sh::Runtime::Scope scope(runtime_);
  SaveManager(runtime_).SetPlayerData(profile, true);
}

std::optional<SaveManager::PlayerData> FlowGame::Profile() {
  sh::Runtime::Scope scope(runtime_);
  SaveManager saves(runtime_);
  // Tells "never saved" apart from a saved profile.
  if (!saves.playerDataExists()) return std::nullopt;
  return saves.GetPlayerData();
}

void FlowGame::Frame() { runtime_.Frame(kFrame); }

void FlowGame::Frames(int frames) {
  for (int i = 0; i < frames; ++i) Frame();
}

bool FlowGame::RunUntil(const std::function<bool()>& done, int maxFrames) {
  // The condition is tested before each frame and once more after the last: one that already holds
  // costs no frame, and a limit of 0 still tests it once.
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

glm::vec2 FlowGame::CentreOf(const sh::Selectable& control) {
  const auto* rect = control.GetComponent<sh::RectTransform>();
  // A control without a rectangle gives a point outside the window.
  return rect ? sh::UiSystem::Of(runtime_).ScreenCenterOf(*rect) : glm::vec2(-1.f);
}

void FlowGame::Tap(const sh::Selectable& control) { hands_->Tap(1, CentreOf(control)); }

void FlowGame::Type(std::string text) { hands_->Type(std::move(text)).Wait(); }

void FlowGame::PressKey(sh::Key key) { hands_->PressKey(key); }

std::vector<std::string> FlowGame::Errors() const {
  std::vector<std::string> errors;
  for (const sh::LogMessage& m : log_->Messages())
    if (m.level == sh::LogLevel::Error) errors.push_back(m.text);
  return errors;
}

FlowLobby::FlowLobby(int peers) {
  for (int i = 0; i < peers; ++i) Add();
}

// The peers go while the network that made their transports still exists.
FlowLobby::~FlowLobby() { games_.clear(); }

FlowGame& FlowLobby::Add() {
  // Named from the count before it is added, so a peer's number is its index: the first is
  // "peer0".
  const std::string name = sh::Format("peer{0}", Count());
  games_.push_back(std::make_unique<FlowGame>(name, network_.MakeTransport(name)));
  return *games_.back();
}

void FlowLobby::Frame() {
  // Once per lobby frame, not once per peer: inside the loop, four peers would make the network's
  // time run four times too fast.
  network_.AdvanceTime(kFrame);
  for (auto& game : games_) game->Frame();
}

void FlowLobby::Frames(int frames) {
  for (int i = 0; i < frames; ++i) Frame();
}

bool FlowLobby::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

}  // namespace flow_test
