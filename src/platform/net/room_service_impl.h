/*
 * Declares the state behind the room service: one record per connection, the table of rooms and
 * the counters, with the steps that work on them. Room traffic goes through Traffic, which has the
 * client's room judge the packet and then relays it through the outbox. The steps share this one
 * object and the client's room pointer, so that pointer has to be checked before the relay steps
 * run.
 */
#pragma once
// The inside of RoomService, shared by the files that split it by concern: connections and the
// handshake (room_connections.cpp), rooms and membership (room_membership.cpp), relayed traffic
// (room_traffic.cpp). Private to those files.

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/room.h"
#include "platform/net/room_service.h"

namespace sh {

struct RoomClient {
  ConnectionId id = 0;
  std::string peer;
  bool greeted = false;
  std::string userId;
  std::string nickname;
  PropertyMap properties;
  // Not owned; the rooms map owns it. Null while the client is in no room. Traffic and
  // KeepWithHost test it first, and Relay, RelayRpc and BufferHasRoom rely on that test.
  Room* room = nullptr;
  std::int32_t actor = 0;
  double tokens = 0.0;
  double lastRefill = 0.0;
  // Minus infinity puts the last notice infinitely long ago, so the first drop is never held back,
  // whatever time the clock starts at.
  double lastDropNotice = -std::numeric_limits<double>::infinity();
  std::uint64_t droppedSinceNotice = 0;
  int malformed = 0;

  NetPlayer Player() const { return NetPlayer{actor, userId, nickname, properties}; }
};

struct RoomService::Impl {
  Impl(RoomOutbox& o, Log& l, Clock c, RoomLimits lim)
      : outbox(o), log(l), clock(std::move(c)), limits(lim) {}

  // Held by reference, like the log: both must outlive the service.
  RoomOutbox& outbox;
  Log& log;
  Clock clock;
  RoomLimits limits;
  // References to an entry survive inserts and rehashing but not the erasing of that entry.
  std::unordered_map<ConnectionId, RoomClient> clients;
  // A Room is held by pointer and keeps its address while others come and go, which
  // RoomClient::room needs.
  std::map<std::string, std::unique_ptr<Room>, std::less<>> rooms;
  std::uint64_t nextRoomSerial = 1;
  std::uint64_t nextUserSerial = 1;
  RoomServiceStats stats;
  // Relay clears and refills it for each packet, so nothing may count on its contents afterwards.
  std::vector<ConnectionId> recipients;  // reused: relaying is the hot path

  // ---- sending and notices (room_connections.cpp)
  void SendPacket(std::span<const ConnectionId> to, NetChannel channel, std::span<const std::uint8_t> packet);
  void Send(std::span<const ConnectionId> to, const ServerMessage& message);
  void Send(ConnectionId to, const ServerMessage& message);
  void Notice(RoomClient& c, NetErrorCode code, std::string text);
  // A notice about dropped traffic, at most once a second per client.
  void DropNotice(RoomClient& c, NetErrorCode code, const std::string& text);
  std::string Label(const RoomClient& c) const;

  // ---- connections, the handshake, budgets, player records (room_connections.cpp)
  void Close(RoomClient& c);
  void Forget(RoomClient& c);
  void CountMalformed(RoomClient& c, NetErrorCode code, const std::string& reason);
  double Burst() const;
  bool TakeToken(RoomClient& c);
  std::string RateText() const;
  void Receive(RoomClient& c, std::span<const std::uint8_t> packet);
  void Handle(RoomClient& c, const ClientMessage& message);
  void RefuseOverBudget(RoomClient& c, const ClientMessage& message);
  void Handshake(RoomClient& c, const ClientMessage& message);
  void SetNickname(RoomClient& c, const SetNicknameRequest& m);
  void SetProperties(RoomClient& c, const SetPropertiesRequest& m);

  // ---- rooms and membership (room_membership.cpp)
  void Fail(RoomClient& c, RoomRequestKind request, NetErrorCode code, std::string text);
  bool RefuseIfInRoom(RoomClient& c, RoomRequestKind request);
  void CreateRoom(RoomClient& c, const CreateRoomRequest& m);
  void JoinRoom(RoomClient& c, const JoinRoomRequest& m);
  void JoinRandomRoom(RoomClient& c);
  bool HasActorNumberLeft(const Room& r) const;
  void Enter(RoomClient& c, Room& r, bool created);
  void LeaveRoom(RoomClient& c);
  void RemoveFromRoom(RoomClient& c);
  void SetRoomFlags(RoomClient& c, const SetRoomFlagsRequest& m);

  // ---- relayed traffic (room_traffic.cpp)
  void Traffic(RoomClient& c, const TrafficHeader& h, std::span<const std::uint8_t> packet);
  // Ask before a buffered Relay, which appends without looking at the limit itself.
  bool BufferHasRoom(RoomClient& c);
  void Relay(RoomClient& c, std::span<const std::uint8_t> packet, bool buffered, std::int32_t viewId,
             NetChannel channel = NetChannel::Reliable);
  void RelayRpc(RoomClient& c, const TrafficHeader& h, std::span<const std::uint8_t> packet);
  // All or nothing: the list {5, 1001} is refused whole, since 1001 lies outside 1 to 999.
  void KeepWithHost(RoomClient& c, const KeepWithHostRequest& m);
};

}  // namespace sh
