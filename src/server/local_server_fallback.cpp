/*
 * Connects a session and, when the local default does not answer, hosts a room server in this
 * process. Connect clears the flags; OnDisconnected reacts to a failed attempt by starting the
 * server and setting reconnect_, and the next DeliverMessages connects again. triedHosting_ allows
 * one hosting attempt per Connect, so a failing retry cannot loop.
 */
#include "server/local_server_fallback.h"

#include "platform/net/enet_transport.h"

namespace sh {

namespace {
bool IsLoopbackName(const std::string& host) { return host == "127.0.0.1" || host == "localhost"; }
}  // namespace

LocalServerFallback::LocalServerFallback(NetSession& session, Log& log, std::string localDefault)
    : session_(session), log_(log), localDefault_(std::move(localDefault)) {
  listener_ = session_.onDisconnected.Add(
      [this](NetErrorCode code, const std::string& text) { OnDisconnected(code, text); });
}

// The listener captures this, so it has to be removed before the object goes.
LocalServerFallback::~LocalServerFallback() {
  session_.onDisconnected.Remove(listener_);
  if (server_) server_->Stop();
}

bool LocalServerFallback::Connect(std::string address) {
  address_ = std::move(address);
  reconnect_ = false;
  triedHosting_ = false;
  return session_.Connect(address_);
}

bool LocalServerFallback::IsLocalDefault(const std::string& address) const {
  std::string host, defaultHost;
  std::uint16_t port = 0, defaultPort = 0;
  if (!ParseNetAddress(address, host, port) || !ParseNetAddress(localDefault_, defaultHost, defaultPort)) return false;
  return port == defaultPort && (host == defaultHost || (IsLoopbackName(host) && IsLoopbackName(defaultHost)));
}

void LocalServerFallback::OnDisconnected(NetErrorCode code, const std::string&) {
  if (code != NetErrorCode::ConnectFailed || server_ || triedHosting_ || !IsLocalDefault(address_)) return;
  triedHosting_ = true;
  // When the port is taken, another copy of the game has just started hosting: connect to it.
  StartServer();
  reconnect_ = true;
}

bool LocalServerFallback::StartServer() {
  std::string host;
  RoomServerConfig config;
  if (!ParseNetAddress(localDefault_, host, config.port)) return false;
  config.bindAddress = host == "localhost" ? "127.0.0.1" : host;
  auto server = std::make_unique<RoomServerThread>(log_, config);
  std::string error;
  if (!server->Start(error)) {
    log_.Warning("Could not host a room server at {0}: {1}", localDefault_, error);
    return false;
  }
  log_.Info("No room server answered at {0}; hosting one in this game", localDefault_);
  // Set only after a successful start, so HostsServer() stays false when another process holds the
  // port.
  server_ = std::move(server);
  return true;
}

void LocalServerFallback::DeliverMessages() {
  if (!reconnect_) return;
  reconnect_ = false;
  if (session_.Connect(address_) && HostsServer()) onHostingStarted();
}

}  // namespace sh
