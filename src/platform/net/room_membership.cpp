// RoomService, rooms and membership: creating, joining and leaving rooms, what a joiner is told,
// what a leaver takes with it, the host's succession and the room's flags.

#include "platform/core/format.h"
#include "platform/net/player_limits.h"
#include "platform/net/room_service_impl.h"

namespace sh {

void RoomService::Impl::Fail(RoomClient& c, RoomRequestKind request, NetErrorCode code, std::string text) {
  Send(c.id, RoomRequestFailedEvent{request, code, std::move(text)});
}

// True means the client has already had its failure answer, so the caller only has to return.
bool RoomService::Impl::RefuseIfInRoom(RoomClient& c, RoomRequestKind request) {
  if (!c.room) return false;
  Fail(c, request, NetErrorCode::NotAllowed,
       Format("Already in room \"{0}\"; leave it first.", c.room->name));
  return true;
}

// Every check comes before the room is built, so a refused request leaves nothing behind and uses
// up no serial.
void RoomService::Impl::CreateRoom(RoomClient& c, const CreateRoomRequest& m) {
  if (RefuseIfInRoom(c, RoomRequestKind::Create)) return;
  if (auto problem = CheckText(m.name, limits.maxRoomNameBytes, "room name", false)) {
    Fail(c, RoomRequestKind::Create, NetErrorCode::InvalidRequest, *problem);
    return;
  }
  // Zero passes on purpose: it asks for the server's limit and is replaced by it below, so later
  // checks can compare against maxPlayers directly.
  if (m.options.maxPlayers < 0 || m.options.maxPlayers > limits.maxPlayersPerRoom) {
    Fail(c, RoomRequestKind::Create, NetErrorCode::InvalidRequest,
         Format("A room holds 1 to {0} players, not {1}.", limits.maxPlayersPerRoom, m.options.maxPlayers));
    return;
  }
  if (rooms.contains(m.name)) {
    Fail(c, RoomRequestKind::Create, NetErrorCode::NameTaken,
         Format("A room named \"{0}\" already exists.", m.name));
    return;
  }
  if (rooms.size() >= limits.maxRooms) {
    Fail(c, RoomRequestKind::Create, NetErrorCode::ServerFull,
         Format("The server holds its maximum of {0} rooms.", limits.maxRooms));
    return;
  }
  auto room = std::make_unique<Room>();
  room->name = m.name;
  room->options = m.options;
  if (room->options.maxPlayers == 0) room->options.maxPlayers = limits.maxPlayersPerRoom;
  room->serial = nextRoomSerial++;
  // Taken before the pointer is moved into the map. The room itself stays where it is on the heap,
  // so the reference remains good.
  Room& r = *room;
  rooms.emplace(m.name, std::move(room));
  log.Info("Room \"{0}\" created by {1} (max {2}, {3}, {4})", r.name, Label(c), r.options.maxPlayers,
           r.options.open ? "open" : "closed", r.options.visible ? "visible" : "hidden");
  Enter(c, r, true);
}

void RoomService::Impl::JoinRoom(RoomClient& c, const JoinRoomRequest& m) {
  if (RefuseIfInRoom(c, RoomRequestKind::Join)) return;
  auto it = rooms.find(m.name);
  if (it == rooms.end()) {
    Fail(c, RoomRequestKind::Join, NetErrorCode::NoSuchRoom, Format("No room is named \"{0}\".", m.name));
    return;
  }
  Room& r = *it->second;
  if (!r.options.open) {
    Fail(c, RoomRequestKind::Join, NetErrorCode::RoomClosed, Format("Room \"{0}\" is closed.", r.name));
    return;
  }
  if (static_cast<std::int32_t>(r.members.size()) >= r.options.maxPlayers) {
    Fail(c, RoomRequestKind::Join, NetErrorCode::RoomFull,
         Format("Room \"{0}\" is full ({1} players).", r.name, r.options.maxPlayers));
    return;
  }
  // A room with free places can still end up here, because the numbers of players who left are not
  // given out again.
  if (!HasActorNumberLeft(r)) {
    Fail(c, RoomRequestKind::Join, NetErrorCode::RoomFull,
         Format("Room \"{0}\" has given out every actor number; it takes nobody new.", r.name));
    return;
  }
  Enter(c, r, false);
}

// Fills the oldest room first, so players gather rather than spread one per room.
void RoomService::Impl::JoinRandomRoom(RoomClient& c) {
  if (RefuseIfInRoom(c, RoomRequestKind::JoinRandom)) return;
  Room* best = nullptr;
  for (auto& [name, room] : rooms) {
    const bool fits = room->options.open && room->options.visible &&
                      static_cast<std::int32_t>(room->members.size()) < room->options.maxPlayers &&
                      HasActorNumberLeft(*room);
    // A lower serial means an earlier room: of two that fit, with serials 4 and 9, the one with 4
    // wins.
    if (fits && (!best || room->serial < best->serial)) best = room.get();
  }
  if (!best) {
    Fail(c, RoomRequestKind::JoinRandom, NetErrorCode::NoRandomMatch, "No open room has a free place.");
    return;
  }
  Enter(c, *best, false);
}

// Actor numbers only grow, and each actor's view ids must fit in 32 bits.
bool RoomService::Impl::HasActorNumberLeft(const Room& r) const {
  return IsActorNumber(r.nextActor) && r.nextActor <= limits.maxActorNumber;
}

// Callers must have checked for a free place and an actor number, and that the client is in no
// room; nothing is checked again here. The joiner hears of the room first, then the kept traffic,
// then the ownership changes, and only then do the others hear of the joiner.
void RoomService::Impl::Enter(RoomClient& c, Room& r, bool created) {
  c.room = &r;
  c.actor = r.nextActor++;
  // Must come before the joiner is added, since the list is never empty afterwards.
  if (r.members.empty()) r.host = c.actor;
  r.members.push_back(RoomMember{c.actor, c.id});

  RoomEnteredEvent entered{created, r.name, r.options, c.actor, r.host, {}};
  // The joiner is already a member, so the list includes it. The lookup throws for a member
  // without a client record, which is why Forget takes a client out of its room before erasing it.
  for (const RoomMember& m : r.members) entered.players.push_back(clients.at(m.connection).Player());
  Send(c.id, entered);
  // What the room kept, in the order it happened, before anything newer.
  for (const BufferedEntry& e : r.buffer)
    SendPacket(std::span<const ConnectionId>(&c.id, 1), NetChannel::Reliable, e.relayed);
  for (const auto& [viewId, view] : r.views) {
    // A spawned view has moved when its owner is not its spawner, a scene view when it has an
    // owner at all. Spawner 2 with owner 3 is sent; spawner 2 with owner 2, or a scene view with
    // owner 0, is not.
    const bool moved = view.spawner != 0 ? view.owner != view.spawner : view.owner != 0;
    if (moved) Send(c.id, IncomingTraffic{kRoomActor, OwnershipMessage{viewId, view.owner}});
  }
  Send(r.Connections(c.id), PlayerEnteredEvent{c.Player()});
  if (!created) log.Info("{0} joined room \"{1}\" as actor {2}", Label(c), r.name, c.actor);
}

void RoomService::Impl::LeaveRoom(RoomClient& c) {
  if (!c.room) {
    Notice(c, NetErrorCode::NotAllowed, "Not in a room.");
    return;
  }
  // Sent here and not in RemoveFromRoom, which also serves connections that are closing.
  Send(c.id, RoomLeftEvent{});
  RemoveFromRoom(c);
}

// Shared by a requested leave and a lost connection. The client's room and actor are cleared at
// once, so the steps below work from the copies taken first.
void RoomService::Impl::RemoveFromRoom(RoomClient& c) {
  Room& r = *c.room;
  const std::int32_t actor = c.actor;
  c.room = nullptr;
  c.actor = 0;
  std::erase_if(r.members, [actor](const RoomMember& m) { return m.actor == actor; });
  log.Info("{0} left room \"{1}\" (actor {2})", Label(c), r.name, actor);
  if (r.members.empty()) {
    // Copied because erasing the room destroys its own name along with it. The room reference is
    // dead after that, hence the return.
    const std::string name = r.name;
    log.Info("Room \"{0}\" removed: nobody is left", name);
    rooms.erase(name);
    return;
  }
  // Read after the removal, so the leaver gets none of the messages below.
  const std::vector<ConnectionId> rest = r.Connections();
  // The leaver's objects go with it, and so do its buffered calls.
  std::vector<std::int32_t> gone;
  for (const auto& [viewId, view] : r.views) {
    if (view.spawner == actor) gone.push_back(viewId);
  }
  // The ids are collected first because erasing a view inside the loop over the map would
  // invalidate that loop's iterator.
  for (std::int32_t viewId : gone) {
    r.PurgeView(viewId);
    r.views.erase(viewId);
    Send(rest, IncomingTraffic{kRoomActor, DestroyMessage{viewId}});
  }
  // Purging its own views does not cover what the leaver sent about views of others, so those
  // entries are dropped by sender.
  std::erase_if(r.buffer, [actor](const BufferedEntry& e) { return e.sender == actor; });
  Send(rest, PlayerLeftEvent{actor});
  if (r.host == actor) {
    // Members stand in join order, so the longest present takes over: if host 2 leaves 5 and 7
    // behind, 5 is next. This has to precede the loop below, which hands views to the new host.
    r.host = r.members.front().actor;
    log.Info("Room \"{0}\": actor {1} is the host now", r.name, r.host);
    Send(rest, HostSwitchedEvent{r.host});
  }
  // What the leaver held but did not spawn goes back to the host.
  for (auto& [viewId, view] : r.views) {
    if (view.owner != actor) continue;
    // A scene view goes back to following whoever is host. A spawned one gets the host's actual
    // number, because Enter sends a moved view's owner as recorded and a 0 would reach joiners as
    // the owner. If actor 4 leaves while holding a view spawned by 3 and the host is 2, its owner
    // becomes 2.
    view.owner = view.spawner == 0 ? 0 : r.host;
    // Names the host rather than the recorded owner, which is 0 for a scene view.
    Send(rest, IncomingTraffic{kRoomActor, OwnershipMessage{viewId, r.host}});
  }
}

void RoomService::Impl::SetRoomFlags(RoomClient& c, const SetRoomFlagsRequest& m) {
  if (!c.room) {
    Notice(c, NetErrorCode::NotAllowed, "Not in a room.");
    return;
  }
  // The flags are read only when someone joins, so closing a room removes nobody. A hidden room
  // that is open can still be joined by name; only the random search skips it.
  c.room->options.open = m.open;
  c.room->options.visible = m.visible;
  Send(c.room->Connections(), RoomFlagsEvent{m.open, m.visible});
}

}  // namespace sh
