#pragma once
// Drives a RoomService directly: clients are connection ids, time is a number the test moves.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/room_service.h"

namespace sh::testing {

struct SentPacket {
  NetChannel channel;
  ServerMessage message;
};

class RecordingOutbox : public RoomOutbox {
 public:
  void Send(std::span<const ConnectionId> to, NetChannel channel,
            std::span<const std::uint8_t> packet) override {
    Decoded<ServerMessage> d = DecodeServerMessage(packet);
    EXPECT_TRUE(d) << "the service sent a packet its clients cannot read: " << d.error;
    if (!d) return;
    for (ConnectionId id : to) inbox[id].push_back(SentPacket{channel, *d.message});
  }
  void Close(ConnectionId id) override { closed.insert(id); }

  std::map<ConnectionId, std::vector<SentPacket>> inbox;
  std::set<ConnectionId> closed;
};

class RoomServiceHarness {
 public:
  explicit RoomServiceHarness(RoomLimits limits = {})
      : service(
            outbox, log, [this] { return now; }, limits),
        capture(log) {}

  // Connects and greets; returns the id.
  ConnectionId Join(ConnectionId id, std::string nickname = {}) {
    service.Connect(id, "10.0.0." + std::to_string(id) + ":4000");
    Send(id, HelloRequest{});
    if (!nickname.empty()) Send(id, SetNicknameRequest{nickname});
    Take(id);
    return id;
  }
  // The first creates room "R" with default options, the others join it in order; then every
  // member's inbox is emptied.
  void MakeRoom(std::initializer_list<ConnectionId> members) {
    Send(*members.begin(), CreateRoomRequest{"R", {}});
    for (auto it = members.begin() + 1; it != members.end(); ++it) Send(*it, JoinRoomRequest{"R"});
    for (ConnectionId id : members) Take(id);
  }
  void Send(ConnectionId id, const ClientMessage& m) { SendRaw(id, EncodeClientMessage(m)); }
  void SendRaw(ConnectionId id, std::span<const std::uint8_t> packet,
               NetChannel channel = NetChannel::Reliable) {
    service.Receive(id, channel, packet);
  }
  std::vector<ServerMessage> Take(ConnectionId id) {
    std::vector<ServerMessage> out;
    for (SentPacket& p : outbox.inbox[id]) out.push_back(std::move(p.message));
    outbox.inbox[id].clear();
    return out;
  }
  std::vector<SentPacket> TakePackets(ConnectionId id) {
    std::vector<SentPacket> out = std::move(outbox.inbox[id]);
    outbox.inbox[id].clear();
    return out;
  }
  // The one message of type T that `id` got since the last take (fails the test otherwise).
  template <typename T>
  T TakeOnly(ConnectionId id) {
    std::vector<ServerMessage> got = Take(id);
    EXPECT_EQ(got.size(), 1u) << "connection " << id;
    for (ServerMessage& m : got) {
      if (auto* t = std::get_if<T>(&m)) return std::move(*t);
    }
    ADD_FAILURE() << "connection " << id << " got no message of the expected kind";
    return T{};
  }
  // Traffic relayed to `id`, in order.
  std::vector<IncomingTraffic> TakeTraffic(ConnectionId id) {
    std::vector<IncomingTraffic> out;
    for (ServerMessage& m : Take(id)) {
      if (auto* t = std::get_if<IncomingTraffic>(&m)) out.push_back(std::move(*t));
    }
    return out;
  }

  RecordingOutbox outbox;
  Log log;
  double now = 0.0;
  RoomService service;
  LogCapture capture;
};

}  // namespace sh::testing
