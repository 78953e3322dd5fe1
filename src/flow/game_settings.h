#pragma once
// The settings a desktop game keeps beside the saved profile: where the room server is, whether the
// window fills the screen, and the external addresses (the store page, the privacy policy, the two
// content bundles). All live in the runtime's PrefsStore; a missing or unusable value reads as its
// default. A plain object, like SaveManager: make one where needed, nothing is cached.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"

namespace sh {
class PrefsStore;
class Runtime;
}  // namespace sh

class GameSettings {
 public:
  static constexpr std::string_view serverAddressKey = "ServerAddress";
  static constexpr std::string_view fullscreenKey = "Fullscreen";
  static constexpr std::string_view storePageKey = "StorePageAddress";
  static constexpr std::string_view privacyPolicyKey = "PrivacyPolicyAddress";
  static constexpr std::string_view shaderBundleKey = "ShaderBundleAddress";
  static constexpr std::string_view sceneBundleKey = "SceneBundleAddress";

  // The room server this game hosts itself when nobody answers there.
  static constexpr std::string_view localServer = "127.0.0.1:27960";
  static constexpr std::string_view defaultStorePage = "https://shadowhill.example/store";
  static constexpr std::string_view defaultPrivacyPolicy = "https://shadowhill.example/privacy";

  // Raised on the runtime's settings when something the host applies changes.
  struct Events {
    sh::Event<bool> fullscreenChanged;
  };
  static Events& EventsOf(sh::Runtime& runtime);

  explicit GameSettings(sh::Runtime& runtime) : runtime_(runtime) {}

  // host or host:port, the host a name or an IPv4 address.
  static bool IsServerAddress(std::string_view address);
  std::string ServerAddress();
  // False (logged, nothing stored) for text that is no server address.
  bool SetServerAddress(std::string_view address);

  bool Fullscreen();
  void SetFullscreen(bool fullscreen);

  std::string StorePageAddress();
  std::string PrivacyPolicyAddress();
  // The bundles to keep on the device, in order: the shared shaders, then the downloadable scenes.
  // An entry is empty when no address is set for it (the game ships with none).
  std::vector<std::string> ContentBundleAddresses();

 private:
  sh::PrefsStore* Prefs();
  std::string Text(std::string_view key, std::string_view fallback);

  sh::Runtime& runtime_;
};
