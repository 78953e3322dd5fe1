/*
 * Runs the room logic over an ENet host. Service pumps ENet events into Handle, which gives each
 * connecting peer an id and passes packets to RoomService; the answers come back through the
 * RoomOutbox overrides, which look the peer up by id and queue ENet packets. Start has to succeed
 * before Service does anything, and Shutdown closes the host again. RoomServerThread wraps one
 * such server in a thread, which alone steps it, and hands its statistics out through a
 * mutex-guarded copy.
 */
#include "server/enet_room_server.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include <enet/enet.h>

#include "platform/core/format.h"

namespace sh {

namespace {

constexpr std::size_t kChannels = 2;
// Events handled per Service call before the answers are flushed, so a flood cannot starve sends.
constexpr int kMaxEventsPerService = 8192;

// Numeric only, so no name lookup can stall the server; if the conversion fails, port 5000 is
// logged as "?:5000".
std::string PeerName(const ENetAddress& address) {
  char ip[64] = {};
  if (enet_address_get_host_ip(&address, ip, sizeof ip) != 0) return Format("?:{0}", address.port);
  return Format("{0}:{1}", ip, address.port);
}

}  // namespace

// RoomService receives *this before the later members exist; that works because its constructor
// only stores the reference and sends nothing. config is declared ahead of service since service
// is built from config.limits.
struct EnetRoomServer::Impl : RoomOutbox {
  Impl(Log& l, RoomServerConfig c)
      : log(l),
        config(std::move(c)),
        service(
            *this, log,
            [] {
              using namespace std::chrono;
              return duration<double>(steady_clock::now().time_since_epoch()).count();
            },
            config.limits) {}

  // The host has to go before ENet itself is shut down. Peers get no goodbye here, only in
  // Shutdown.
  ~Impl() override {
    if (host) enet_host_destroy(host);
    if (initialized) enet_deinitialize();
  }

  void Send(std::span<const ConnectionId> to, NetChannel channel,
            std::span<const std::uint8_t> packet) override {
    const enet_uint32 flags = channel == NetChannel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    // enet_packet_create copies the bytes, so the caller's span may die after this call; the one
    // packet is then shared by all recipients.
    ENetPacket* p = enet_packet_create(packet.data(), packet.size(), flags);
    if (p) SendPacket(to, channel, p);
  }

  void SendJoined(std::span<const ConnectionId> to, NetChannel channel, std::span<const std::uint8_t> head,
                  std::span<const std::uint8_t> body) override {
    const enet_uint32 flags = channel == NetChannel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* p = enet_packet_create(nullptr, head.size() + body.size(), flags);
    if (!p) return;
    std::memcpy(p->data, head.data(), head.size());
    std::memcpy(p->data + head.size(), body.data(), body.size());
    SendPacket(to, channel, p);
  }

  // Takes over the packet: the caller must not touch it afterwards. Ids without a peer are
  // skipped, and a list with no reachable peer leaves the count at 0, so the packet is freed here.
  void SendPacket(std::span<const ConnectionId> to, NetChannel channel, ENetPacket* p) {
    for (ConnectionId id : to) {
      auto it = peers.find(id);
      if (it != peers.end()) enet_peer_send(it->second, static_cast<enet_uint8>(channel), p);
    }
    // ENet frees a packet once every peer it was queued on has sent it; unqueued, it is ours.
    if (p->referenceCount == 0) enet_packet_destroy(p);
  }

  // Packets already queued, such as the reason for a refusal, go out before the disconnect. The
  // map entry stays until ENet reports the disconnect.
  void Close(ConnectionId id) override {
    auto it = peers.find(id);
    if (it != peers.end()) enet_peer_disconnect_later(it->second, 0);
  }

  static ConnectionId IdOf(const ENetPeer* peer) {
    return static_cast<ConnectionId>(reinterpret_cast<std::uintptr_t>(peer->data));
  }

  void Handle(ENetEvent& event) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        // ENet reuses peer slots, so the id comes from a counter and travels in peer->data.
        const ConnectionId id = nextId++;
        event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        if (config.peerTimeoutMs > 0) {
          enet_peer_timeout(event.peer, ENET_PEER_TIMEOUT_LIMIT, config.peerTimeoutMs, config.peerTimeoutMs);
        }
        peers[id] = event.peer;
        service.Connect(id, PeerName(event.peer->address));
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const ConnectionId id = IdOf(event.peer);
        const NetChannel channel = event.channelID == 0 ? NetChannel::Reliable : NetChannel::Unreliable;
        if (id != 0) service.Receive(id, channel, std::span(event.packet->data, event.packet->dataLength));
        // The received packet is ours to free; RoomService sees only a span, so it copies whatever
        // it keeps.
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const ConnectionId id = IdOf(event.peer);
        if (id != 0) {
          service.Disconnect(id);
          peers.erase(id);
        }
        event.peer->data = nullptr;
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }

  Log& log;
  RoomServerConfig config;
  RoomService service;
  bool initialized = false;
  ENetHost* host = nullptr;
  ConnectionId nextId = 1;  // 0 marks a peer we do not know
  std::unordered_map<ConnectionId, ENetPeer*> peers;
};

EnetRoomServer::EnetRoomServer(Log& log, RoomServerConfig config)
    : impl_(std::make_unique<Impl>(log, std::move(config))) {}

EnetRoomServer::~EnetRoomServer() = default;

// May be called again after a failure: ENet stays initialised, and the work is retried from the
// address on.
bool EnetRoomServer::Start(std::string& error) {
  Impl& s = *impl_;
  if (s.host) return true;
  if (!s.initialized) {
    if (enet_initialize() != 0) {
      error = "ENet could not be initialised";
      return false;
    }
    s.initialized = true;
  }
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, s.config.bindAddress.c_str()) != 0) {
    error = Format("\"{0}\" is not an IPv4 address to bind", s.config.bindAddress);
    return false;
  }
  address.port = s.config.port;
  s.host = enet_host_create(&address, s.config.maxClients, kChannels, 0, 0);
  if (!s.host) {
    error = Format("could not bind UDP {0}:{1} (in use, or not an address of this machine)",
                   s.config.bindAddress, s.config.port);
    return false;
  }
  if (s.config.socketBufferBytes > 0) {
    enet_socket_set_option(s.host->socket, ENET_SOCKOPT_RCVBUF, s.config.socketBufferBytes);
    enet_socket_set_option(s.host->socket, ENET_SOCKOPT_SNDBUF, s.config.socketBufferBytes);
  }
  // ENet itself refuses absurd packets; the room logic reports the merely oversized ones.
  s.host->maximumPacketSize = s.config.limits.maxMessageBytes * 4;
  ENetAddress bound{};
  // With port 0 the system chose one; storing it lets Port() report the real number.
  if (enet_socket_get_address(s.host->socket, &bound) == 0) s.config.port = bound.port;
  return true;
}

std::uint16_t EnetRoomServer::Port() const {
  return impl_->config.port;
}

void EnetRoomServer::Service(int timeoutMs) {
  Impl& s = *impl_;
  if (!s.host) return;
  // enet_host_service walks every peer to send before it reads, so it runs once per batch of
  // datagrams; the events a batch produced are taken with enet_host_check_events.
  ENetEvent event;
  int handled = 0;
  // Only the first pass waits; later ones use 0 and just drain what has already arrived.
  for (int wait = timeoutMs; handled < kMaxEventsPerService; wait = 0) {
    int result = enet_host_service(s.host, &event, static_cast<enet_uint32>(wait));
    if (result < 0) s.log.Error("ENet reported a socket error while serving");
    if (result <= 0) break;
    while (result > 0 && handled < kMaxEventsPerService) {
      s.Handle(event);
      ++handled;
      result = enet_host_check_events(s.host, &event);
    }
  }
  enet_host_flush(s.host);
}

void EnetRoomServer::Shutdown() {
  Impl& s = *impl_;
  if (!s.host) return;
  for (auto& [id, peer] : s.peers) enet_peer_disconnect(peer, 0);
  enet_host_flush(s.host);
  // A short wait lets the goodbyes be acknowledged; clients that do not answer time out on their side.
  ENetEvent event;
  // With nothing arriving this gives up after 20 waits of 10 ms, about 200 ms.
  for (int i = 0; i < 20 && !s.peers.empty(); ++i) {
    while (enet_host_service(s.host, &event, 10) > 0) {
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        enet_packet_destroy(event.packet);
      } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        const ConnectionId id = Impl::IdOf(event.peer);
        s.service.Disconnect(id);
        s.peers.erase(id);
      }
    }
  }
  enet_host_destroy(s.host);
  s.host = nullptr;
  s.peers.clear();
}

RoomServiceStats EnetRoomServer::Stats() const {
  return impl_->service.Stats();
}

RoomServerThread::RoomServerThread(Log& log, RoomServerConfig config)
    : log_(log), config_(std::move(config)) {}

// Destroying a std::thread that is still joinable would terminate the process.
RoomServerThread::~RoomServerThread() {
  Stop();
}

bool RoomServerThread::Start(std::string& error) {
  if (thread_.joinable()) return true;
  server_ = std::make_unique<EnetRoomServer>(log_, config_);
  if (!server_->Start(error)) {
    server_.reset();
    return false;
  }
  port_ = server_->Port();
  stop_ = false;
  log_.Info("Room server listening on {0}:{1} inside the game", config_.bindAddress, port_);
  thread_ = std::thread([this] {
    // Relaxed is enough, as the flag guards no other data; join() in Stop orders the rest.
    while (!stop_.load(std::memory_order_relaxed)) {
      server_->Service(5);
      // Taken after Service, so a caller of Stats() waits for a copy at most, not for the network.
      std::lock_guard lock(statsMutex_);
      stats_ = server_->Stats();
    }
    server_->Shutdown();
  });
  return true;
}

// The thread must have ended before server_ is reset, because its last act is server_->Shutdown().
void RoomServerThread::Stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  thread_.join();
  server_.reset();
  log_.Info("Room server inside the game stopped");
}

RoomServiceStats RoomServerThread::Stats() const {
  std::lock_guard lock(statsMutex_);
  return stats_;
}

}  // namespace sh
