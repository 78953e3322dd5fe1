/*
 * Builds the services of one running game in the order they depend on each other and takes them
 * down in reverse. The asset store comes after the content store because it is given the content
 * catalogue, and the scene manager is built on the asset store. The constructor, the destructor
 * and Start each open a Runtime::Scope before they touch the runtime.
 */
#include "flow/game_device.h"

#include "core/game_classes.h"
#include "flow/game_initer.h"
#include "flow/game_network.h"
#include "flow/game_settings.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/content_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/runtime.h"
#include "platform/netview/net_objects.h"
#include "platform/prefs/prefs_store.h"

GameDevice::GameDevice(sh::Runtime& runtime, GameDeviceOptions options) : runtime_(runtime) {
  sh::Runtime::Scope scope(runtime_);
  if (options.dataFolder) {
    prefs_ = std::make_unique<sh::PrefsStore>(runtime_, *options.dataFolder);
    content_ = std::make_unique<sh::ContentStore>(runtime_, *options.dataFolder);
    content_->UpdateCatalogues();
  } else {
    runtime_.Log().Warning("GameDevice: no data folder; the profile and settings are not kept");
  }
  assets_ = std::make_unique<sh::AssetStore>(runtime_, options.assets);
  RegisterGameLoaders(*assets_);
  if (content_) assets_->UseContent(&content_->Catalogue());
  scenes_ = std::make_unique<sh::SceneManager>(runtime_, *assets_);
  // An empty option selects the default from the settings.
  const std::string localServer = options.localServer.empty() ? std::string(GameSettings::localServer)
                                                               : options.localServer;
  network_ = std::make_unique<GameNetwork>(runtime_, std::move(options.transport), localServer);
  // The prefab source captures this raw pointer, so it must be cleared before assets_ is reset, as
  // the destructor does.
  sh::AssetStore* store = assets_.get();
  sh::NetObjects::For(runtime_).SetPrefabSource(
      [store](std::string_view path) -> const sh::GameObject* { return store->Load<sh::GameObject>(path); });
}

GameDevice::~GameDevice() {
  sh::Runtime::Scope scope(runtime_);
  // The scene's objects go first, while the services they were made with still exist.
  runtime_.ReplaceScene("Closed");
  sh::NetObjects::For(runtime_).SetPrefabSource({});
  network_.reset();
  scenes_.reset();
  assets_.reset();
  content_.reset();
  prefs_.reset();
}

bool GameDevice::Start() {
  sh::Runtime::Scope scope(runtime_);
  return GameIniter::InitGame(runtime_);
}
