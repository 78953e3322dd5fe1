#pragma once
// The room server's logic, free of sockets: connections, rooms, actors, the host, buffered traffic
// and limits. A transport (ENet in shadowhill-server, the in-memory network in-process) feeds it
// packets and carries out what it sends. Time comes from an injected clock, so limits are testable
// by steps. It lives beside the client session because both sides of the in-memory transport run
// in one process; the server program (src/server) puts it on sockets.
//
// Result codes are NetErrorCode (platform/net/protocol.h): 32766 name taken, 32765 room full,
// 32764 room closed, 32760 no room for a random join, 32758 no such room, and the rest listed there.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/player_limits.h"
#include "platform/net/protocol.h"
#include "platform/net/room.h"
#include "platform/net/view_rules.h"

namespace sh {

// Where the service's packets go. One packet may go to many connections (encoded once).
class RoomOutbox {
 public:
  virtual ~RoomOutbox() = default;
  virtual void Send(std::span<const ConnectionId> to, NetChannel channel,
                    std::span<const std::uint8_t> packet) = 0;
  // One packet made of `head` then `body` (a relay header and the client's packet). A transport
  // that can build it in one piece overrides this; the default joins the parts and calls Send.
  virtual void SendJoined(std::span<const ConnectionId> to, NetChannel channel,
                          std::span<const std::uint8_t> head, std::span<const std::uint8_t> body);
  // Closes a connection once what was sent to it has gone out. The service has already forgotten it.
  virtual void Close(ConnectionId id) = 0;
};

struct RoomLimits {
  std::size_t maxMessageBytes = kDefaultMaxMessageBytes;
  std::size_t maxRoomNameBytes = 64;
  // The client session checks the same defaults before it sends (platform/net/player_limits.h).
  std::size_t maxNicknameBytes = kMaxNicknameBytes;
  std::size_t maxPropertyKeyBytes = kMaxPropertyKeyBytes;
  std::size_t maxPropertyStringBytes = kMaxPropertyStringBytes;
  std::size_t maxPropertiesPerPlayer = kMaxPropertiesPerPlayer;
  std::size_t maxRooms = 4096;
  std::int32_t maxPlayersPerRoom = 16;
  // Actor numbers never come back within a room's life; past this one the room takes nobody new.
  // Never more than kMaxActorNumber (view_rules.h), whose spawn ids are the last that fit.
  std::int32_t maxActorNumber = kMaxActorNumber;
  std::size_t maxBufferedPerRoom = 4096;
  // Token bucket per client: refills at this rate, holds at most `messageBurst`. 0 turns it off.
  double messagesPerSecond = 600.0;
  double messageBurst = 600.0;
  // A client whose malformed or oversized packets reach this count is disconnected.
  int maxMalformedMessages = 8;
};

struct RoomServiceStats {
  std::size_t rooms = 0;
  std::size_t clients = 0;
  std::uint64_t messagesIn = 0;
  std::uint64_t messagesOut = 0;  // one per recipient
  std::uint64_t malformed = 0;
  std::uint64_t rateLimited = 0;
  std::uint64_t disconnectedForAbuse = 0;
};

// A snapshot of one room, for tests and the stats line.
struct RoomSnapshot {
  std::string name;
  RoomOptions options;
  std::int32_t hostActor = 0;
  std::vector<std::int32_t> actors;  // in actor order
  std::size_t bufferedEntries = 0;
};

class RoomService {
 public:
  using Clock = std::function<double()>;  // seconds, never decreasing

  RoomService(RoomOutbox& outbox, Log& log, Clock clock, RoomLimits limits = {});
  ~RoomService();
  RoomService(const RoomService&) = delete;
  RoomService& operator=(const RoomService&) = delete;

  // `peer` names the connection in logs ("127.0.0.1:50123").
  void Connect(ConnectionId id, std::string peer);
  void Receive(ConnectionId id, NetChannel channel, std::span<const std::uint8_t> packet);
  // The link is gone (closed by the client or timed out). Unknown ids are ignored.
  void Disconnect(ConnectionId id);

  RoomServiceStats Stats() const;
  std::vector<RoomSnapshot> Rooms() const;
  const RoomLimits& Limits() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sh
