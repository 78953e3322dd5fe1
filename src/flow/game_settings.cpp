/*
 * Reads and writes settings by key in the runtime's PrefsStore, which is looked up again for each
 * access. Text serves the string settings and returns the fallback when there is no store. The
 * server address passes the same check on writing and on reading.
 */
#include "flow/game_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/core/runtime.h"
#include "platform/net/enet_transport.h"
#include "platform/prefs/prefs_store.h"

namespace {

// Checks the form only, not whether the host exists: "room-1.lan" passes, "room_1" fails on the
// underscore.
bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.') return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    // The cast is needed because std::isalnum is undefined for the negative values a plain char
    // can hold.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-';
  });
}

}  // namespace

GameSettings::Events& GameSettings::EventsOf(sh::Runtime& runtime) { return runtime.Global<Events>(); }

sh::PrefsStore* GameSettings::Prefs() { return sh::PrefsStore::Of(runtime_); }

std::string GameSettings::Text(std::string_view key, std::string_view fallback) {
  sh::PrefsStore* prefs = Prefs();
  return prefs ? prefs->GetString(key, fallback) : std::string(fallback);
}

bool GameSettings::IsServerAddress(std::string_view address) {
  std::string host;
  std::uint16_t port = 0;
  return sh::ParseNetAddress(address, host, port) && IsHostName(host);
}

std::string GameSettings::ServerAddress() {
  std::string address = Text(serverAddressKey, localServer);
  if (IsServerAddress(address)) return address;
  // The rejected text stays in the store; only this reading is replaced.
  runtime_.Log().Warning("GameSettings: the stored server address \"{0}\" is not usable; using {1}", address,
                         localServer);
  return std::string(localServer);
}

bool GameSettings::SetServerAddress(std::string_view address) {
  if (!IsServerAddress(address)) {
    runtime_.Log().Warning("GameSettings: \"{0}\" is not a server address (host or host:port)", address);
    return false;
  }
  sh::PrefsStore* prefs = Prefs();
  if (!prefs) {
    runtime_.Log().Warning("GameSettings: no PrefsStore; the server address is not kept");
    return false;
  }
  return prefs->SetString(serverAddressKey, address);
}

bool GameSettings::Fullscreen() {
  sh::PrefsStore* prefs = Prefs();
  // Only a stored 1 means full screen; a missing value or another number reads as windowed.
  return prefs && prefs->GetInt(fullscreenKey, 0) == 1;
}

void GameSettings::SetFullscreen(bool fullscreen) {
  if (sh::PrefsStore* prefs = Prefs()) prefs->SetInt(fullscreenKey, fullscreen ? 1 : 0);
  // Raised even without a store, so listeners can still apply a change that will not be kept.
  EventsOf(runtime_).fullscreenChanged.Raise(fullscreen);
}

std::string GameSettings::StorePageAddress() { return Text(storePageKey, defaultStorePage); }

std::string GameSettings::PrivacyPolicyAddress() { return Text(privacyPolicyKey, defaultPrivacyPolicy); }

std::vector<std::string> GameSettings::ContentBundleAddresses() {
  // Both places are filled even when no address is set; ContentLoader skips a blank one but counts
  // it.
  return {Text(shaderBundleKey, ""), Text(sceneBundleKey, "")};
}
