#pragma once
// What one running copy of the game keeps around its Runtime for as long as it runs: the packaged
// assets (with the downloaded content behind them), the scene manager, the saved preferences, the
// content folder and the link to the multiplayer service. The game and the tests that play whole
// scenes make one after registering the game's classes, then start at the first scene.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/net_transport.h"

namespace sh {
class AssetStore;
class ContentStore;
class PrefsStore;
class Runtime;
class SceneManager;
}  // namespace sh

class GameNetwork;

struct GameDeviceOptions {
  std::filesystem::path assets;
  // Preferences and the "Content" folder live here; none: nothing is kept between runs.
  std::optional<std::filesystem::path> dataFolder;
  // The multiplayer transport (ENet in the game); null: only offline play.
  std::unique_ptr<sh::NetTransport> transport;
  // The address this game may host itself when nobody answers there.
  std::string localServer;
};

class GameDevice {
 public:
  GameDevice(sh::Runtime& runtime, GameDeviceOptions options);
  ~GameDevice();
  GameDevice(const GameDevice&) = delete;
  GameDevice& operator=(const GameDevice&) = delete;

  // Loads the first scene ("StartScreen"); false when it cannot be read.
  bool Start();

  sh::AssetStore& Assets() { return *assets_; }
  sh::SceneManager& Scenes() { return *scenes_; }
  GameNetwork& Network() { return *network_; }
  sh::PrefsStore* Prefs() { return prefs_.get(); }
  sh::ContentStore* Content() { return content_.get(); }

 private:
  sh::Runtime& runtime_;
  std::unique_ptr<sh::PrefsStore> prefs_;
  std::unique_ptr<sh::ContentStore> content_;
  std::unique_ptr<sh::AssetStore> assets_;
  std::unique_ptr<sh::SceneManager> scenes_;
  std::unique_ptr<GameNetwork> network_;
};
