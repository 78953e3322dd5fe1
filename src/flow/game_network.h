#pragma once
// The game's link to the multiplayer service, which outlives every scene: the NetSession (bound to
// the runtime's networked objects) and, for the local default address, the room server this game
// starts in its own process when nobody answers there. The app makes one per runtime (tests may
// wrap a session of their own); scenes reach it with GameNetwork::Of.

#include <functional>
#include <memory>
#include <string>

#include "platform/net/net_session.h"
#include "platform/net/net_transport.h"

namespace sh {
class LocalServerFallback;
class Runtime;
}  // namespace sh

class GameNetwork {
 public:
  // A session of its own over `transport`; `localDefault` is the address it may host itself.
  GameNetwork(sh::Runtime& runtime, std::unique_ptr<sh::NetTransport> transport, std::string localDefault);
  // Over a session someone else owns and steps (the multi-peer harness's); nothing is hosted.
  GameNetwork(sh::Runtime& runtime, sh::NetSession& session);
  ~GameNetwork();
  GameNetwork(const GameNetwork&) = delete;
  GameNetwork& operator=(const GameNetwork&) = delete;

  // The runtime's network, or null.
  static GameNetwork* Of(sh::Runtime& runtime);
  // Its session; without a GameNetwork the one the runtime's networked objects are bound to; or null.
  static sh::NetSession* SessionOf(sh::Runtime& runtime);
  // Whether `session` is still the runtime's (bound to its networked objects): whoever destroys a
  // session unbinds it first, so listeners can tell whether it is still there to leave.
  static std::function<bool()> StillBound(sh::Runtime& runtime, const sh::NetSession& session);

  sh::NetSession& Session() { return *session_; }
  // Connects to `address`, hosting the local default here when nobody answers there.
  bool Connect(const std::string& address);
  void Disconnect();
  // True once this game runs the room server itself.
  bool HostsServer() const;

 private:
  void Install();

  sh::Runtime& runtime_;
  std::unique_ptr<sh::NetSession> ownSession_;
  sh::NetSession* session_ = nullptr;
  std::unique_ptr<sh::LocalServerFallback> fallback_;
};
