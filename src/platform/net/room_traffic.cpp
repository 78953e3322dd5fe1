// RoomService, relayed traffic: the room judges each packet by the view rules, records what it
// changes, and the packet goes on to its recipients as it came, stamped with its sender. Buffered
// calls and spawns are kept for later joiners.

#include <algorithm>

#include "platform/core/format.h"
#include "platform/net/room_service_impl.h"

namespace sh {

void RoomService::Impl::Traffic(RoomClient& c, const TrafficHeader& h, std::span<const std::uint8_t> packet) {
  if (!c.room) {
    DropNotice(c, NetErrorCode::NotAllowed, "Not in a room: room traffic is dropped");
    return;
  }
  Room& r = *c.room;
  if (auto refusal = r.Refuse(c.actor, h)) {
    if (refusal->throttled) {
      DropNotice(c, refusal->code, refusal->text);
    } else {
      Notice(c, refusal->code, std::move(refusal->text));
    }
    return;
  }
  if (h.IsRpc()) {
    RelayRpc(c, h, packet);
  } else if (h.IsSpawn()) {
    if (!BufferHasRoom(c)) return;
    r.Apply(c.actor, h);
    Relay(c, packet, true, h.viewId);
  } else if (h.IsStream()) {
    Relay(c, packet, false, h.viewId, NetChannel::Unreliable);
  } else {
    r.Apply(c.actor, h);
    Relay(c, packet, false, h.viewId);
  }
}

bool RoomService::Impl::BufferHasRoom(RoomClient& c) {
  if (c.room->buffer.size() < limits.maxBufferedPerRoom) return true;
  Notice(c, NetErrorCode::LimitExceeded,
         Format("Room \"{0}\" keeps at most {1} buffered messages; this one was dropped.", c.room->name,
                limits.maxBufferedPerRoom));
  return false;
}

void RoomService::Impl::Relay(RoomClient& c, std::span<const std::uint8_t> packet, bool buffered,
                              std::int32_t viewId, NetChannel channel) {
  recipients.clear();
  c.room->AppendConnections(recipients, c.id);
  if (buffered) {
    Bytes relayed = MakeRelayedPacket(c.actor, packet);
    SendPacket(recipients, channel, relayed);
    c.room->buffer.push_back(BufferedEntry{c.actor, viewId, std::move(relayed)});
    return;
  }
  if (recipients.empty()) return;
  stats.messagesOut += recipients.size();
  const auto head = RelayHeader(c.actor);
  outbox.SendJoined(recipients, channel, head, packet);
}

void RoomService::Impl::RelayRpc(RoomClient& c, const TrafficHeader& h,
                                 std::span<const std::uint8_t> packet) {
  Room& r = *c.room;
  switch (h.target) {
    case NetTarget::All:
    case NetTarget::Others:
      Relay(c, packet, false, h.viewId);
      break;
    case NetTarget::AllBuffered:
      if (BufferHasRoom(c)) Relay(c, packet, true, h.viewId);
      break;
    case NetTarget::Host:
      // The host's own call to Host ran at home; nothing travels.
      if (r.host != c.actor) {
        const Bytes relayed = MakeRelayedPacket(c.actor, packet);
        const ConnectionId host = r.FindActor(r.host)->connection;
        SendPacket(std::span<const ConnectionId>(&host, 1), NetChannel::Reliable, relayed);
      }
      break;
  }
}

void RoomService::Impl::KeepWithHost(RoomClient& c, const KeepWithHostRequest& m) {
  if (!c.room) {
    Notice(c, NetErrorCode::NotAllowed, "Not in a room.");
    return;
  }
  Room& r = *c.room;
  if (c.actor != r.host) {
    Notice(c, NetErrorCode::NotAllowed,
           Format("Actor {0} is not the host; only the host keeps views with it.", c.actor));
    return;
  }
  const auto odd = std::find_if_not(m.viewIds.begin(), m.viewIds.end(), IsSceneViewId);
  if (odd != m.viewIds.end()) {
    Notice(c, NetErrorCode::InvalidRequest,
           Format("View {0} is not a scene view; only scene views are kept with the host.", *odd));
    return;
  }
  // Someone may have taken one before the host said so: it follows the host again, on every peer.
  for (std::int32_t viewId : r.KeepWithHost(m.viewIds)) {
    log.Info("Room \"{0}\": view {1} is kept with the host; actor {2} has it back", r.name, viewId, r.host);
    Send(r.Connections(), IncomingTraffic{kRoomActor, OwnershipMessage{viewId, r.host}});
  }
}

}  // namespace sh
