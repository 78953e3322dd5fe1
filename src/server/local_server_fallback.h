#pragma once
// Multiplayer's way onto a server: connect to the configured address, and when that address is the
// local default and nothing answers there, start the room server inside this process and connect to
// it. Two copies of the game on one machine then play together with no set-up: the first to look
// hosts, the second finds it.
//
// Build the session's transport with a short connect timeout (a second or two) so that a missing
// local server is noticed quickly. The session still reports the first, failed attempt through
// onDisconnected (ConnectFailed); onHostingStarted follows when this game starts hosting.

#include <memory>
#include <string>

#include "platform/core/frame_system.h"
#include "platform/net/net_session.h"
#include "server/enet_room_server.h"

namespace sh {

class LocalServerFallback : public FrameSystem {
 public:
  // `localDefault` is the address that may be hosted here ("127.0.0.1:27960").
  LocalServerFallback(NetSession& session, Log& log, std::string localDefault);
  ~LocalServerFallback() override;
  LocalServerFallback(const LocalServerFallback&) = delete;
  LocalServerFallback& operator=(const LocalServerFallback&) = delete;

  bool Connect(std::string address);
  // True once this process hosts the room server.
  bool HostsServer() const { return server_ && server_->Running(); }
  // Raised when the local server has started and the session is connecting to it again.
  Event<> onHostingStarted;

  // Reconnects outside the session's own callbacks.
  void DeliverMessages() override;

 private:
  void OnDisconnected(NetErrorCode code, const std::string& text);
  bool IsLocalDefault(const std::string& address) const;
  bool StartServer();

  NetSession& session_;
  Log& log_;
  std::string localDefault_;
  std::string address_;
  bool reconnect_ = false;
  bool triedHosting_ = false;
  Event<NetErrorCode, const std::string&>::ListenerId listener_ = 0;
  std::unique_ptr<RoomServerThread> server_;
};

}  // namespace sh
