#pragma once
// A bare ENet peer that sends whatever bytes a test gives it: for refused handshakes and
// malformed packets, which a NetSession would never send.

#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/net/protocol.h"

namespace sh::testing {

class RawEnetClient {
 public:
  using Clock = std::chrono::steady_clock;

  RawEnetClient() {
    enet_initialize();
    host_ = enet_host_create(nullptr, 1, 2, 0, 0);
  }
  ~RawEnetClient() {
    if (host_) enet_host_destroy(host_);
    enet_deinitialize();
  }
  RawEnetClient(const RawEnetClient&) = delete;
  RawEnetClient& operator=(const RawEnetClient&) = delete;

  bool Connect(std::uint16_t port, std::chrono::milliseconds wait = std::chrono::milliseconds(5000)) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    peer_ = enet_host_connect(host_, &address, 2, 0);
    if (!peer_) return false;
    const auto deadline = Clock::now() + wait;
    while (Clock::now() < deadline) {
      ENetEvent e;
      if (enet_host_service(host_, &e, 10) > 0 && e.type == ENET_EVENT_TYPE_CONNECT) {
        connected_ = true;
        return true;
      }
    }
    return false;
  }

  // Connects and greets; true once welcomed.
  bool ConnectAndGreet(std::uint16_t port) {
    if (!Connect(port)) return false;
    Send(EncodeClientMessage(HelloRequest{}));
    auto reply = Receive();
    return reply && std::holds_alternative<WelcomeEvent>(*reply);
  }

  void Send(const Bytes& packet, NetChannel channel = NetChannel::Reliable) {
    if (!peer_ || !connected_) return;
    ENetPacket* p = enet_packet_create(packet.data(), packet.size(),
                                       channel == NetChannel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    enet_peer_send(peer_, static_cast<enet_uint8>(channel), p);
    // Taking in acknowledgements keeps the reliable window open for the next sends.
    Service(0);
  }

  // The next message from the server; nullopt on timeout or disconnect (see Connected()).
  std::optional<ServerMessage> Receive(std::chrono::milliseconds wait = std::chrono::milliseconds(5000)) {
    const auto deadline = Clock::now() + wait;
    while (inbox_.empty() && connected_ && Clock::now() < deadline) Service(10);
    if (inbox_.empty()) return std::nullopt;
    ServerMessage m = std::move(inbox_.front());
    inbox_.pop_front();
    return m;
  }

  // Waits until the server hangs up; false if it does not within `wait`.
  bool WaitForDisconnect(std::chrono::milliseconds wait = std::chrono::milliseconds(5000)) {
    const auto deadline = Clock::now() + wait;
    while (connected_ && Clock::now() < deadline) Service(10);
    return !connected_;
  }

  bool Connected() const { return connected_; }

  // Sends what is queued and takes in what arrived, waiting at most `timeoutMs`.
  void Service(int timeoutMs) {
    ENetEvent e;
    int r = enet_host_service(host_, &e, static_cast<enet_uint32>(timeoutMs));
    while (r > 0) {
      if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
        connected_ = false;
        peer_ = nullptr;
        return;
      }
      if (e.type == ENET_EVENT_TYPE_RECEIVE) {
        Decoded<ServerMessage> d = DecodeServerMessage(std::span(e.packet->data, e.packet->dataLength));
        enet_packet_destroy(e.packet);
        if (d) inbox_.push_back(std::move(*d.message));
      }
      r = enet_host_service(host_, &e, 0);
    }
    enet_host_flush(host_);
  }

 private:
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  std::deque<ServerMessage> inbox_;
};

}  // namespace sh::testing
