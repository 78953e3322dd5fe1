/*
 * Ties a network session to a runtime and lets other code find it through a slot in the runtime's
 * globals. The constructor that takes a transport builds the session and its fallback, registers
 * both as systems and binds the session; the other only borrows a session. The destructor tells
 * the two cases apart by ownSession_, Connect and HostsServer by fallback_.
 */
#include "flow/game_network.h"

#include "platform/core/runtime.h"
#include "platform/netview/net_objects.h"
#include "server/local_server_fallback.h"

namespace {

struct NetworkSlot {
  GameNetwork* network = nullptr;
};

}  // namespace

GameNetwork::GameNetwork(sh::Runtime& runtime, std::unique_ptr<sh::NetTransport> transport, std::string localDefault)
    : runtime_(runtime), ownSession_(std::make_unique<sh::NetSession>(runtime.Log(), std::move(transport))) {
  session_ = ownSession_.get();
  fallback_ = std::make_unique<sh::LocalServerFallback>(*session_, runtime.Log(), std::move(localDefault));
  runtime_.AddSystem(*session_);
  runtime_.AddSystem(*fallback_);
  sh::NetObjects::For(runtime_).Bind(*session_);
  Install();
}

GameNetwork::GameNetwork(sh::Runtime& runtime, sh::NetSession& session) : runtime_(runtime), session_(&session) {
  Install();
}

void GameNetwork::Install() {
  NetworkSlot& slot = runtime_.Global<NetworkSlot>();
  if (slot.network) runtime_.Log().Warning("GameNetwork: a second network replaces the runtime's first");
  slot.network = this;
}

GameNetwork::~GameNetwork() {
  NetworkSlot& slot = runtime_.Global<NetworkSlot>();
  // After a second network has taken the slot, destroying the first must leave it alone.
  if (slot.network == this) slot.network = nullptr;
  if (!ownSession_) return;
  // Unbinding comes before Disconnect, so a listener that asks StillBound while the session closes
  // already gets false.
  sh::NetObjects::For(runtime_).Unbind();
  runtime_.RemoveSystem(*fallback_);
  runtime_.RemoveSystem(*session_);
  session_->Disconnect();
  fallback_.reset();
}

GameNetwork* GameNetwork::Of(sh::Runtime& runtime) {
  return runtime.HasGlobal<NetworkSlot>() ? runtime.Global<NetworkSlot>().network : nullptr;
}

sh::NetSession* GameNetwork::SessionOf(sh::Runtime& runtime) {
  GameNetwork* network = Of(runtime);
  return network ? &network->Session() : sh::NetObjects::For(runtime).Session();
}

std::function<bool()> GameNetwork::StillBound(sh::Runtime& runtime, const sh::NetSession& session) {
  // The session is compared by address and not read; the runtime is used, so it must outlive the
  // returned function.
  return [&runtime, &session] { return sh::NetObjects::For(runtime).Session() == &session; };
}

bool GameNetwork::Connect(const std::string& address) {
  return fallback_ ? fallback_->Connect(address) : session_->Connect(address);
}

void GameNetwork::Disconnect() { session_->Disconnect(); }

bool GameNetwork::HostsServer() const { return fallback_ && fallback_->HostsServer(); }
