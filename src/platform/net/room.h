#pragma once
// One room of the room service: its members in actor order, its host, the traffic it keeps for
// later joiners, and its record of views (who spawned and who holds each one, which stay with the
// host). The room's verdict on a piece of traffic applies the shared view rules (view_rules.h) to
// that record; RoomService relays what the room allows.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/protocol.h"
#include "platform/net/view_rules.h"

namespace sh {

using ConnectionId = std::uint32_t;

struct RoomMember {
  std::int32_t actor = 0;
  ConnectionId connection = 0;
};

// A relayed packet the room replays to later joiners, in arrival order.
struct BufferedEntry {
  std::int32_t sender = 0;
  std::int32_t viewId = 0;
  Bytes relayed;
};

// Why the room refuses a piece of traffic: the notice its sender gets.
struct TrafficRefusal {
  NetErrorCode code = NetErrorCode::NotAllowed;
  std::string text;
  // Frequent traffic (streams) is refused with a notice at most once a second.
  bool throttled = false;
};

struct Room {
  struct View {
    std::int32_t spawner = 0;  // 0: a scene view
    std::int32_t owner = 0;    // 0: follows the host
    bool keptWithHost = false;
  };

  std::string name;
  RoomOptions options;  // maxPlayers resolved, never 0
  std::uint64_t serial = 0;
  std::int32_t nextActor = 1;
  std::int32_t host = 0;
  std::vector<RoomMember> members;  // in actor order: actors only grow
  std::vector<BufferedEntry> buffer;
  std::map<std::int32_t, View> views;

  std::vector<ConnectionId> Connections(ConnectionId except = 0) const;
  void AppendConnections(std::vector<ConnectionId>& out, ConnectionId except) const;
  const RoomMember* FindActor(std::int32_t actor) const;

  // The actor that owns the view now: a view nobody holds belongs to the host.
  std::int32_t OwnerOf(std::int32_t viewId) const;
  bool IsSpawned(std::int32_t viewId) const;
  ViewFacts Facts(std::int32_t viewId) const;

  // Whether `actor`'s traffic breaks the view rules, judged on the room as it is now. `h` is what
  // PeekTraffic read of the packet.
  std::optional<TrafficRefusal> Refuse(std::int32_t actor, const TrafficHeader& h) const;
  // What allowed traffic changes in the record: a spawn is recorded, a destroy forgets the view
  // and its buffered calls, an ownership change moves the view.
  void Apply(std::int32_t actor, const TrafficHeader& h);

  // The host's word that these scene views stay with it (each must be a scene view id). Returns the
  // ones someone else held: they follow the host again, and the members must hear so.
  std::vector<std::int32_t> KeepWithHost(const std::vector<std::int32_t>& viewIds);

  // Drops every buffered entry about the view.
  void PurgeView(std::int32_t viewId);
};

}  // namespace sh
