/*
 * Keeps the clients and rooms of one server and answers packets through a RoomOutbox. The
 * transport calls Connect, Receive and Disconnect, and a client has to pass Handshake before
 * anything else is accepted. Traffic is checked by its header and relayed with the sender's actor
 * number; other requests are decoded in full and change the client or its room. Rooms keep
 * buffered packets and view ownership so that Enter can replay them to later joiners, and
 * RemoveFromRoom undoes what a leaver held. Nothing here locks, so calls must not overlap.
 */
#include "server/room_service.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/core/format.h"
#include "platform/core/overloaded.h"
#include "platform/net/player_limits.h"

namespace sh {

namespace {

constexpr std::size_t kMaxMethodNameBytes = 128;
constexpr std::size_t kMaxPrefabPathBytes = 256;
// Spawned views take actor x 1000 + n; ids below 1000 belong to the scene.
constexpr std::int32_t kViewsPerActor = 1000;
// Checks the last view id of the highest actor, in 64 bits so the sum itself cannot overflow:
// actor 2147482 ends at 2147482999, which fits, while actor 2147483 would end at 2147483999, above
// the 32-bit maximum of 2147483647.
static_assert(std::int64_t{kMaxActorNumber} * kViewsPerActor + kViewsPerActor - 1 <=
              std::numeric_limits<std::int32_t>::max());
// Notices about dropped traffic go out at most this often per client, so a flood is not answered
// with a flood.
constexpr double kNoticeInterval = 1.0;

// Spawn records an entry for each spawned view; a scene view gets one only when Ownership first
// hands it over. A view without an entry therefore counts as a scene view that follows the host.
struct ViewState {
  std::int32_t spawner = 0;  // 0: a scene view
  std::int32_t owner = 0;    // 0: follows the host
};

// relayed already carries the sender's actor number, so Enter sends it unchanged. sender and
// viewId exist for removal: by sender when a player leaves, by view when an object is destroyed.
struct BufferedEntry {
  std::int32_t sender = 0;
  std::int32_t viewId = 0;
  Bytes relayed;
};

struct Member {
  std::int32_t actor = 0;
  ConnectionId connection = 0;
};

// Once its creator has entered, a room in the map has at least one member and host is the actor
// number of one of them. Enter and RemoveFromRoom keep this up; Rpc depends on it.
struct Room {
  std::string name;
  RoomOptions options;  // maxPlayers resolved, never 0
  std::uint64_t serial = 0;
  std::int32_t nextActor = 1;
  std::int32_t host = 0;
  std::vector<Member> members;  // in actor order: actors only grow
  std::vector<BufferedEntry> buffer;
  std::map<std::int32_t, ViewState> views;

  // The default 0 leaves nobody out, since the transport numbers connections from 1.
  std::vector<ConnectionId> Connections(ConnectionId except = 0) const {
    std::vector<ConnectionId> out;
    AppendConnections(out, except);
    return out;
  }
  void AppendConnections(std::vector<ConnectionId>& out, ConnectionId except) const {
    for (const Member& m : members) {
      if (m.connection != except) out.push_back(m.connection);
    }
  }
  const Member* FindActor(std::int32_t actor) const {
    for (const Member& m : members) {
      if (m.actor == actor) return &m;
    }
    return nullptr;
  }
  // Falls back to the host for an unknown view as well as for owner 0: with host 2 and no entry
  // for view 7, the answer is 2.
  std::int32_t OwnerOf(std::int32_t viewId) const {
    auto it = views.find(viewId);
    return it != views.end() && it->second.owner != 0 ? it->second.owner : host;
  }
  bool IsSpawned(std::int32_t viewId) const {
    auto it = views.find(viewId);
    return it != views.end() && it->second.spawner != 0;
  }
  // Drops the buffered spawn together with the buffered calls on the view, so a later joiner hears
  // nothing of it.
  void PurgeView(std::int32_t viewId) {
    std::erase_if(buffer, [viewId](const BufferedEntry& e) { return e.viewId == viewId; });
  }
};

// room and actor are set together in Enter and cleared together in RemoveFromRoom. The room
// pointer is not owning; a room is erased only after its last member has been detached.
struct Client {
  ConnectionId id = 0;
  std::string peer;
  bool greeted = false;
  std::string userId;
  std::string nickname;
  PropertyMap properties;
  Room* room = nullptr;
  std::int32_t actor = 0;
  double tokens = 0.0;
  double lastRefill = 0.0;
  // Minus infinity makes the first drop produce a notice at once, whatever the clock reads.
  double lastDropNotice = -std::numeric_limits<double>::infinity();
  std::uint64_t droppedSinceNotice = 0;
  int malformed = 0;

  NetPlayer Player() const { return NetPlayer{actor, userId, nickname, properties}; }
};

}  // namespace

// Fallback for an outbox that does not assemble the packet itself; it costs one extra copy.
void RoomOutbox::SendJoined(std::span<const ConnectionId> to, NetChannel channel,
                            std::span<const std::uint8_t> head, std::span<const std::uint8_t> body) {
  Bytes joined(head.begin(), head.end());
  joined.insert(joined.end(), body.begin(), body.end());
  Send(to, channel, joined);
}

struct RoomService::Impl {
  Impl(RoomOutbox& o, Log& l, Clock c, RoomLimits lim)
      : outbox(o), log(l), clock(std::move(c)), limits(lim) {}

  RoomOutbox& outbox;
  Log& log;
  // Read as seconds; only differences between readings are used.
  Clock clock;
  RoomLimits limits;
  // References to a Client survive insertions, even when the table rehashes, but end with the
  // erase in Forget.
  std::unordered_map<ConnectionId, Client> clients;
  std::map<std::string, std::unique_ptr<Room>, std::less<>> rooms;
  std::uint64_t nextRoomSerial = 1;
  std::uint64_t nextUserSerial = 1;
  RoomServiceStats stats;
  // Scratch list for Relay; its contents mean nothing between calls.
  std::vector<ConnectionId> recipients;

  // ---- sending

  void SendPacket(std::span<const ConnectionId> to, NetChannel channel,
                  std::span<const std::uint8_t> packet) {
    if (to.empty()) return;
    // Counted per recipient: one packet to three players adds 3.
    stats.messagesOut += to.size();
    outbox.Send(to, channel, packet);
  }
  void Send(std::span<const ConnectionId> to, const ServerMessage& message) {
    // Checked before encoding, so a message for nobody costs nothing.
    if (to.empty()) return;
    const Bytes packet = EncodeServerMessage(message);
    SendPacket(to, NetChannel::Reliable, packet);
  }
  void Send(ConnectionId to, const ServerMessage& message) {
    Send(std::span<const ConnectionId>(&to, 1), message);
  }
  void Notice(Client& c, NetErrorCode code, std::string text) {
    Send(c.id, NoticeEvent{code, std::move(text)});
  }

  // A notice about dropped traffic, at most once a second per client.
  void DropNotice(Client& c, NetErrorCode code, const std::string& text) {
    // Counted before the time check so that silent drops show up later: drops at 0, 0.2, 0.5 and
    // 1.1 s give a notice at 0 saying 1 and one at 1.1 saying 3.
    ++c.droppedSinceNotice;
    const double now = clock();
    if (now - c.lastDropNotice < kNoticeInterval) return;
    Notice(c, code, Format("{0} ({1} dropped since the last notice)", text, c.droppedSinceNotice));
    log.Warning("Dropping traffic from {0}: {1}", Label(c), text);
    c.lastDropNotice = now;
    c.droppedSinceNotice = 0;
  }

  // The user id is empty until the handshake succeeds, so earlier log lines name only the peer.
  std::string Label(const Client& c) const {
    return c.userId.empty() ? Format("peer {0}", c.peer) : Format("peer {0} ({1})", c.peer, c.userId);
  }

  // ---- connections

  void Close(Client& c) {
    // Forget destroys c, so the id is copied first. Callers must not use c after Close returns.
    const ConnectionId id = c.id;
    Forget(c);
    outbox.Close(id);
  }

  void Forget(Client& c) {
    const ConnectionId id = c.id;
    // Has to run while the client still exists, because leaving the room reads its actor number
    // and label.
    if (c.room) RemoveFromRoom(c);
    clients.erase(id);
  }

  // May end in Close and so destroy c, which is why the callers return straight after it. With a
  // limit of 8, the first seven bad messages get a notice and the eighth a notice and a
  // disconnect.
  void CountMalformed(Client& c, NetErrorCode code, const std::string& reason) {
    ++stats.malformed;
    ++c.malformed;
    log.Warning("Dropped a malformed message from {0}: {1}", Label(c), reason);
    if (c.malformed >= limits.maxMalformedMessages) {
      ++stats.disconnectedForAbuse;
      log.Warning("Disconnecting {0}: {1} malformed messages", Label(c), c.malformed);
      Notice(c, code,
             Format("Disconnected after {0} malformed messages; the last: {1}", c.malformed, reason));
      Close(c);
      return;
    }
    Notice(c, code, Format("Message dropped: {0}", reason));
  }

  // A bucket smaller than one message would refuse everything.
  double Burst() const { return std::max(1.0, limits.messageBurst); }

  // Takes a token; false when the client is over its budget.
  bool TakeToken(Client& c) {
    if (limits.messagesPerSecond <= 0.0) return true;
    const double now = clock();
    // At 600 per second with a bucket of 600, 0.4 tokens left and 0.01 s gone make 6.4; this
    // message takes one and leaves 5.4. Idle time never fills the bucket beyond Burst().
    c.tokens = std::min(Burst(), c.tokens + (now - c.lastRefill) * limits.messagesPerSecond);
    // Moved on even when the message is refused; the fraction gained so far is already in tokens
    // and must not be counted twice.
    c.lastRefill = now;
    if (c.tokens < 1.0) {
      ++stats.rateLimited;
      return false;
    }
    c.tokens -= 1.0;
    return true;
  }

  std::string RateText() const {
    return Format("Too many messages: the limit is {0} per second", limits.messagesPerSecond);
  }

  void Receive(Client& c, std::span<const std::uint8_t> packet) {
    ++stats.messagesIn;
    // Tested before anything is decoded or charged, so an oversized message counts as malformed
    // and takes no token.
    if (packet.size() > limits.maxMessageBytes) {
      CountMalformed(c, NetErrorCode::MessageTooLarge,
                     Format("a {0}-byte message (limit {1} bytes)", packet.size(), limits.maxMessageBytes));
      return;
    }
    // The hello is never rate limited: it is the first message and either greets or closes.
    const bool withinBudget = !c.greeted || TakeToken(c);
    // Traffic is checked in place and passed on as it came: the hot path copies nothing it need not.
    if (const auto kind = PacketKind(packet); c.greeted && kind && IsTrafficKind(*kind)) {
      if (!withinBudget) {
        // The throttled notice is used because traffic arrives in streams; one reply per dropped
        // packet would add to the load.
        DropNotice(c, NetErrorCode::RateLimited, RateText());
        return;
      }
      Decoded<TrafficHeader> header = PeekTraffic(packet);
      if (!header) {
        CountMalformed(c, NetErrorCode::Malformed, header.error);
        return;
      }
      Traffic(c, *header.message, packet);
      return;
    }
    // Traffic sent before the greeting comes this way too, so that Handshake can refuse it like
    // any other message that is not a hello.
    Decoded<ClientMessage> decoded = DecodeClientMessage(packet);
    if (!decoded) {
      CountMalformed(c, NetErrorCode::Malformed, decoded.error);
      return;
    }
    if (!c.greeted) {
      // A refusal closes the client, so c must not be used after this call.
      Handshake(c, *decoded.message);
      return;
    }
    if (!withinBudget) {
      RefuseOverBudget(c, *decoded.message);
      return;
    }
    std::visit(Overloaded{
                   [&](const HelloRequest&) {
                     Notice(c, NetErrorCode::NotAllowed, "The handshake is already done.");
                   },
                   [&](const SetNicknameRequest& m) { SetNickname(c, m); },
                   [&](const SetPropertiesRequest& m) { SetProperties(c, m); },
                   [&](const CreateRoomRequest& m) { CreateRoom(c, m); },
                   [&](const JoinRoomRequest& m) { JoinRoom(c, m); },
                   [&](const JoinRandomRoomRequest&) { JoinRandomRoom(c); },
                   [&](const LeaveRoomRequest&) { LeaveRoom(c); },
                   [&](const SetRoomFlagsRequest& m) { SetRoomFlags(c, m); },
                   [&](const auto&) {},  // traffic took the path above
               },
               *decoded.message);
  }

  // A request over the budget is never dropped without a word: the client waits for its answer.
  // Room requests fail with RateLimited, a leave always happens (it costs the room nothing it did
  // not already have), and other changes are refused with a notice.
  void RefuseOverBudget(Client& c, const ClientMessage& message) {
    // A repeated hello over the budget matches only the last branch and gets the throttled notice.
    std::visit(Overloaded{
                   [&](const CreateRoomRequest&) {
                     Fail(c, RoomRequestKind::Create, NetErrorCode::RateLimited, RateText());
                   },
                   [&](const JoinRoomRequest&) {
                     Fail(c, RoomRequestKind::Join, NetErrorCode::RateLimited, RateText());
                   },
                   [&](const JoinRandomRoomRequest&) {
                     Fail(c, RoomRequestKind::JoinRandom, NetErrorCode::RateLimited, RateText());
                   },
                   [&](const LeaveRoomRequest&) { LeaveRoom(c); },
                   [&](const SetNicknameRequest&) {
                     Notice(c, NetErrorCode::RateLimited, Format("Nickname not changed. {0}.", RateText()));
                   },
                   [&](const SetPropertiesRequest&) {
                     Notice(c, NetErrorCode::RateLimited, Format("Properties not changed. {0}.", RateText()));
                   },
                   [&](const SetRoomFlagsRequest&) {
                     Notice(c, NetErrorCode::RateLimited, Format("Room flags not changed. {0}.", RateText()));
                   },
                   [&](const auto&) { DropNotice(c, NetErrorCode::RateLimited, RateText()); },
               },
               message);
  }

  // Either greets the client or closes it; there is no second try on the same connection.
  void Handshake(Client& c, const ClientMessage& message) {
    const auto* hello = std::get_if<HelloRequest>(&message);
    if (!hello) {
      log.Warning("Refused {0}: it spoke before the handshake", Label(c));
      // Queued before Close, because the outbox can no longer be given a reason once the
      // connection is closing.
      Send(c.id, RefusedEvent{NetErrorCode::HandshakeRequired, "The first message must be a hello.",
                              kProtocolVersion});
      Close(c);
      return;
    }
    if (hello->protocolVersion != kProtocolVersion) {
      log.Info("Refused {0}: protocol version {1}, the server speaks {2}", Label(c), hello->protocolVersion,
               kProtocolVersion);
      Send(c.id,
           RefusedEvent{NetErrorCode::ProtocolMismatch,
                        Format("This server speaks protocol version {0}; the game speaks {1}. Use matching "
                               "versions of the game and the server.",
                               kProtocolVersion, hello->protocolVersion),
                        kProtocolVersion});
      Close(c);
      return;
    }
    c.greeted = true;
    // The counter moves only on success and is never reset: the first greeted client is user-1,
    // and no id comes back while the service lives.
    c.userId = Format("user-{0}", nextUserSerial++);
    log.Info("{0} connected", Label(c));
    Send(c.id, WelcomeEvent{kProtocolVersion, c.userId});
  }

  // ---- player state

  void SetNickname(Client& c, const SetNicknameRequest& m) {
    if (auto problem = CheckText(m.nickname, limits.maxNicknameBytes, "nickname", true)) {
      Notice(c, NetErrorCode::InvalidRequest, *problem);
      return;
    }
    c.nickname = m.nickname;
    // The sender is among the recipients, and the event carries the whole player, not just the
    // change.
    if (c.room) Send(c.room->Connections(), PlayerChangedEvent{c.Player()});
  }

  std::optional<std::string> CheckProperties(const Client& c, const PropertyMap& changes) const {
    return CheckPropertyChange(c.properties, changes,
                               PlayerLimits{limits.maxPropertyKeyBytes, limits.maxPropertyStringBytes,
                                            limits.maxPropertiesPerPlayer});
  }

  void SetProperties(Client& c, const SetPropertiesRequest& m) {
    // All changes are checked before the first is applied, so a refused request leaves the
    // properties as they were.
    if (auto problem = CheckProperties(c, m.changes)) {
      Notice(c, NetErrorCode::LimitExceeded, *problem);
      return;
    }
    // Merges into the existing map: listed keys are added or overwritten, and the others stay.
    for (const auto& [key, value] : m.changes) c.properties.insert_or_assign(key, value);
    if (c.room) Send(c.room->Connections(), PlayerChangedEvent{c.Player()});
  }

  // ---- rooms

  void Fail(Client& c, RoomRequestKind request, NetErrorCode code, std::string text) {
    Send(c.id, RoomRequestFailedEvent{request, code, std::move(text)});
  }

  // True means the refusal has already been sent and the caller only has to return.
  bool RefuseIfInRoom(Client& c, RoomRequestKind request) {
    if (!c.room) return false;
    Fail(c, request, NetErrorCode::NotAllowed,
         Format("Already in room \"{0}\"; leave it first.", c.room->name));
    return true;
  }

  // Every check comes before the first change, so a failed request leaves no room behind and uses
  // up no serial.
  void CreateRoom(Client& c, const CreateRoomRequest& m) {
    if (RefuseIfInRoom(c, RoomRequestKind::Create)) return;
    if (auto problem = CheckText(m.name, limits.maxRoomNameBytes, "room name", false)) {
      Fail(c, RoomRequestKind::Create, NetErrorCode::InvalidRequest, *problem);
      return;
    }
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
    // Zero asks for the server's maximum. It is resolved here because JoinRoom compares the member
    // count with maxPlayers, and a stored 0 would make the room look full.
    if (room->options.maxPlayers == 0) room->options.maxPlayers = limits.maxPlayersPerRoom;
    room->serial = nextRoomSerial++;
    // Taken before the move empties the pointer; the Room itself stays at the same address.
    Room& r = *room;
    rooms.emplace(m.name, std::move(room));
    log.Info("Room \"{0}\" created by {1} (max {2}, {3}, {4})", r.name, Label(c), r.options.maxPlayers,
             r.options.open ? "open" : "closed", r.options.visible ? "visible" : "hidden");
    // Must follow directly: rooms are removed when their last member leaves, so one that nobody
    // entered would stay for good.
    Enter(c, r, true);
  }

  // Visibility is not asked here: a hidden room is left out of random matching but can still be
  // joined by name.
  void JoinRoom(Client& c, const JoinRoomRequest& m) {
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
    // Numbers are not reused after a player leaves, so a room can run out of them while it still
    // has free places.
    if (!HasActorNumberLeft(r)) {
      Fail(c, RoomRequestKind::Join, NetErrorCode::RoomFull,
           Format("Room \"{0}\" has given out every actor number; it takes nobody new.", r.name));
      return;
    }
    Enter(c, r, false);
  }

  // Fills the oldest room first, so players gather rather than spread one per room.
  void JoinRandomRoom(Client& c) {
    if (RefuseIfInRoom(c, RoomRequestKind::JoinRandom)) return;
    Room* best = nullptr;
    for (auto& [name, room] : rooms) {
      const bool fits = room->options.open && room->options.visible &&
                        static_cast<std::int32_t>(room->members.size()) < room->options.maxPlayers &&
                        HasActorNumberLeft(*room);
      // The map runs in name order, so age has to come from serial: with "alpha" at serial 4 and
      // "beta" at serial 2, "beta" wins.
      if (fits && (!best || room->serial < best->serial)) best = room.get();
    }
    if (!best) {
      Fail(c, RoomRequestKind::JoinRandom, NetErrorCode::NoRandomMatch, "No open room has a free place.");
      return;
    }
    Enter(c, *best, false);
  }

  // Actor numbers only grow, and each actor's view ids must fit in 32 bits.
  bool HasActorNumberLeft(const Room& r) const { return r.nextActor <= limits.maxActorNumber; }

  // Callers have already checked the capacity and HasActorNumberLeft; nothing is refused from here
  // on. The newcomer gets the room's state first, then the buffer, then moved ownership, and only
  // then do the others hear of it.
  void Enter(Client& c, Room& r, bool created) {
    c.room = &r;
    c.actor = r.nextActor++;
    // Has to precede the push_back: an empty list is what marks the first arrival, who becomes
    // host.
    if (r.members.empty()) r.host = c.actor;
    r.members.push_back(Member{c.actor, c.id});

    RoomEnteredEvent entered{created, r.name, r.options, c.actor, r.host, {}};
    // The newcomer is already in members, so the list it receives includes itself.
    for (const Member& m : r.members) entered.players.push_back(clients.at(m.connection).Player());
    Send(c.id, entered);
    // What the room kept, in the order it happened, before anything newer.
    for (const BufferedEntry& e : r.buffer)
      SendPacket(std::span<const ConnectionId>(&c.id, 1), NetChannel::Reliable, e.relayed);
    for (const auto& [viewId, view] : r.views) {
      // Only departures from the default are sent: a spawned view belongs to its spawner and a
      // scene view to the host. View 3002, spawned by actor 3, is sent if actor 5 holds it and
      // skipped if actor 3 still does.
      const bool moved = view.spawner != 0 ? view.owner != view.spawner : view.owner != 0;
      if (moved) Send(c.id, IncomingTraffic{kRoomActor, OwnershipMessage{viewId, view.owner}});
    }
    Send(r.Connections(c.id), PlayerEnteredEvent{c.Player()});
    if (!created) log.Info("{0} joined room \"{1}\" as actor {2}", Label(c), r.name, c.actor);
  }

  void LeaveRoom(Client& c) {
    if (!c.room) {
      Notice(c, NetErrorCode::NotAllowed, "Not in a room.");
      return;
    }
    // Sent before the removal, after which the leaver is in no recipient list of the room.
    Send(c.id, RoomLeftEvent{});
    RemoveFromRoom(c);
  }

  // Common end for a leave request, a disconnect and a forced close. The events go out in a fixed
  // order: destroyed views, the departure, a new host if needed, then returned views.
  void RemoveFromRoom(Client& c) {
    Room& r = *c.room;
    const std::int32_t actor = c.actor;
    c.room = nullptr;
    c.actor = 0;
    std::erase_if(r.members, [actor](const Member& m) { return m.actor == actor; });
    log.Info("{0} left room \"{1}\" (actor {2})", Label(c), r.name, actor);
    if (r.members.empty()) {
      // Erasing the room destroys r and its name, so the key is copied first.
      const std::string name = r.name;
      log.Info("Room \"{0}\" removed: nobody is left", name);
      rooms.erase(name);
      return;
    }
    // Built after the member was erased, so none of the events below go to the leaver.
    const std::vector<ConnectionId> rest = r.Connections();
    // The leaver's objects go with it, and so do its buffered calls.
    std::vector<std::int32_t> gone;
    for (const auto& [viewId, view] : r.views) {
      // The spawner decides, not the owner: an object handed to another player still disappears
      // with the one who spawned it.
      if (view.spawner == actor) gone.push_back(viewId);
    }
    // A separate pass, because erasing from views inside the loop above would invalidate its
    // iterator.
    for (std::int32_t viewId : gone) {
      r.PurgeView(viewId);
      r.views.erase(viewId);
      Send(rest, IncomingTraffic{kRoomActor, DestroyMessage{viewId}});
    }
    // Catches the calls the leaver buffered on views that stay, which PurgeView above did not
    // touch.
    std::erase_if(r.buffer, [actor](const BufferedEntry& e) { return e.sender == actor; });
    Send(rest, PlayerLeftEvent{actor});
    if (r.host == actor) {
      // Members stand in actor order, so the front is the one longest in the room: when 1 leaves
      // 2, 4 and 5 behind, 2 takes over.
      r.host = r.members.front().actor;
      log.Info("Room \"{0}\": actor {1} is the host now", r.name, r.host);
      Send(rest, HostSwitchedEvent{r.host});
    }
    // What the leaver held but did not spawn goes back to the host.
    for (auto& [viewId, view] : r.views) {
      if (view.owner != actor) continue;
      // Runs after the host switch, so r.host is already the new host. A scene view goes back to 0
      // and follows later hosts too; a view someone else spawned is tied to the present host's
      // number. With new host 2, scene view 12 stores 0 and view 3001 stores 2.
      view.owner = view.spawner == 0 ? 0 : r.host;
      Send(rest, IncomingTraffic{kRoomActor, OwnershipMessage{viewId, r.host}});
    }
  }

  void SetRoomFlags(Client& c, const SetRoomFlagsRequest& m) {
    if (!c.room) {
      Notice(c, NetErrorCode::NotAllowed, "Not in a room.");
      return;
    }
    c.room->options.open = m.open;
    c.room->options.visible = m.visible;
    // The sender gets the event as well, which serves as its confirmation.
    Send(c.room->Connections(), RoomFlagsEvent{m.open, m.visible});
  }

  // ---- traffic

  bool BufferHasRoom(Client& c) {
    // Relay does not check this limit itself, so callers have to ask here before a buffered relay.
    // On false the notice has already been sent.
    if (c.room->buffer.size() < limits.maxBufferedPerRoom) return true;
    Notice(c, NetErrorCode::LimitExceeded,
           Format("Room \"{0}\" keeps at most {1} buffered messages; this one was dropped.", c.room->name,
                  limits.maxBufferedPerRoom));
    return false;
  }

  // Sends to everyone in the room but the sender. The buffered path builds one joined packet and
  // keeps it; the other passes header and original packet on separately, so no joined copy is made
  // here.
  void Relay(Client& c, std::span<const std::uint8_t> packet, bool buffered, std::int32_t viewId,
             NetChannel channel = NetChannel::Reliable) {
    recipients.clear();  // reused: relaying is the hot path
    c.room->AppendConnections(recipients, c.id);
    if (buffered) {
      Bytes relayed = MakeRelayedPacket(c.actor, packet);
      SendPacket(recipients, channel, relayed);
      // Stored even when nobody else is in the room, because later joiners need it; that is why
      // the test for no recipients comes after this branch.
      c.room->buffer.push_back(BufferedEntry{c.actor, viewId, std::move(relayed)});
      return;
    }
    if (recipients.empty()) return;
    // This path goes round SendPacket, so it has to count its messages itself.
    stats.messagesOut += recipients.size();
    const auto head = RelayHeader(c.actor);
    outbox.SendJoined(recipients, channel, head, packet);
  }

  void Traffic(Client& c, const TrafficHeader& h, std::span<const std::uint8_t> packet) {
    if (!c.room) {
      DropNotice(c, NetErrorCode::NotAllowed, "Not in a room: room traffic is dropped");
      return;
    }
    if (h.IsRpc()) {
      Rpc(c, h, packet);
    } else if (h.IsSpawn()) {
      Spawn(c, h, packet);
    } else if (h.IsDestroy()) {
      Destroy(c, h, packet);
    } else if (h.IsOwnership()) {
      Ownership(c, h, packet);
    } else {
      Stream(c, h, packet);
    }
  }

  void Rpc(Client& c, const TrafficHeader& m, std::span<const std::uint8_t> packet) {
    if (auto problem = CheckText(m.name, kMaxMethodNameBytes, "method name", false)) {
      Notice(c, NetErrorCode::InvalidRequest, *problem);
      return;
    }
    Room& r = *c.room;
    switch (m.target) {
      // Both come to the same here, since Relay leaves the sender out in either case.
      case NetTarget::All:
      case NetTarget::Others:
        Relay(c, packet, false, m.viewId);
        break;
      case NetTarget::AllBuffered:
        if (BufferHasRoom(c)) Relay(c, packet, true, m.viewId);
        break;
      case NetTarget::Host:
        // The host's own call to Host ran at home; nothing travels.
        if (r.host != c.actor) {
          const Bytes relayed = MakeRelayedPacket(c.actor, packet);
          // FindActor cannot return null here, as the host is a member for as long as the room
          // exists.
          const ConnectionId host = r.FindActor(r.host)->connection;
          SendPacket(std::span<const ConnectionId>(&host, 1), NetChannel::Reliable, relayed);
        }
        break;
    }
  }

  void Spawn(Client& c, const TrafficHeader& m, std::span<const std::uint8_t> packet) {
    Room& r = *c.room;
    // Actor 3 may use 3001 to 3999: 3000 fails on the remainder and 4001 on the quotient. Separate
    // ranges keep two clients from choosing the same id.
    if (m.viewId / kViewsPerActor != c.actor || m.viewId % kViewsPerActor == 0 || m.viewId < 0) {
      Notice(c, NetErrorCode::NotAllowed,
             Format("Actor {0} spawns with view ids {1} to {2}, not {3}.", c.actor,
                    std::int64_t{c.actor} * kViewsPerActor + 1,
                    std::int64_t{c.actor} * kViewsPerActor + kViewsPerActor - 1, m.viewId));
      return;
    }
    if (r.views.contains(m.viewId)) {
      Notice(c, NetErrorCode::NotAllowed, Format("View {0} already exists in the room.", m.viewId));
      return;
    }
    if (auto problem = CheckText(m.name, kMaxPrefabPathBytes, "prefab path", false)) {
      Notice(c, NetErrorCode::InvalidRequest, *problem);
      return;
    }
    // The last check before the view is recorded, so a spawn refused for lack of buffer space
    // leaves no entry behind.
    if (!BufferHasRoom(c)) return;
    r.views[m.viewId] = ViewState{c.actor, c.actor};
    Relay(c, packet, true, m.viewId);
  }

  void Destroy(Client& c, const TrafficHeader& m, std::span<const std::uint8_t> packet) {
    Room& r = *c.room;
    const bool spawned = r.IsSpawned(m.viewId);
    // The host may destroy any view; another actor only a spawned one it owns. Holding a scene
    // view is not enough.
    const bool allowed = c.actor == r.host || (spawned && r.OwnerOf(m.viewId) == c.actor);
    if (!allowed) {
      Notice(
          c, NetErrorCode::NotAllowed,
          Format("Actor {0} may not destroy view {1}: only its owner or the host may.", c.actor, m.viewId));
      return;
    }
    // With the spawn gone from the buffer, later joiners never see the object, so the destroy
    // message need not be buffered.
    r.PurgeView(m.viewId);
    r.views.erase(m.viewId);
    Relay(c, packet, false, m.viewId);
  }

  void Ownership(Client& c, const TrafficHeader& m, std::span<const std::uint8_t> packet) {
    Room& r = *c.room;
    if (!r.FindActor(m.newOwnerActor)) {
      Notice(c, NetErrorCode::InvalidRequest, Format("Actor {0} is not in the room.", m.newOwnerActor));
      return;
    }
    const bool spawned = r.IsSpawned(m.viewId);
    // An id that was not spawned is accepted only from 0 to 999: 12 passes as a scene view, while
    // 3005 is refused unless actor 3 has spawned it.
    if (!spawned && (m.viewId < 0 || m.viewId >= kViewsPerActor)) {
      Notice(c, NetErrorCode::InvalidRequest,
             Format("View {0} is neither a scene view nor spawned.", m.viewId));
      return;
    }
    const std::int32_t owner = r.OwnerOf(m.viewId);
    // The owner or the host hands a view over; a scene view may also be taken by whoever wants it.
    const bool allowed = c.actor == owner || c.actor == r.host || (!spawned && m.newOwnerActor == c.actor);
    if (!allowed) {
      Notice(c, NetErrorCode::NotAllowed,
             Format("Actor {0} may not give view {1} away: actor {2} owns it.", c.actor, m.viewId, owner));
      return;
    }
    // Creates the entry when a scene view changes hands for the first time; its spawner stays 0,
    // which keeps it a scene view.
    ViewState& view = r.views[m.viewId];
    view.owner = m.newOwnerActor;
    // Not buffered: Enter works out the current owner from views, so a joiner gets the result and
    // not every handover.
    Relay(c, packet, false, m.viewId);
  }

  void Stream(Client& c, const TrafficHeader& m, std::span<const std::uint8_t> packet) {
    Room& r = *c.room;
    // After a handover this also stops late packets from the previous owner. For a view without an
    // entry, only the host passes.
    if (r.OwnerOf(m.viewId) != c.actor) {
      DropNotice(c, NetErrorCode::NotAllowed,
                 Format("Actor {0} streamed view {1}, which actor {2} owns", c.actor, m.viewId,
                        r.OwnerOf(m.viewId)));
      return;
    }
    Relay(c, packet, false, m.viewId, NetChannel::Unreliable);
  }
};

RoomService::RoomService(RoomOutbox& outbox, Log& log, Clock clock, RoomLimits limits)
    : impl_(std::make_unique<Impl>(outbox, log, std::move(clock), limits)) {}

RoomService::~RoomService() = default;

// Sends nothing: the client stays silent and ungreeted until its hello arrives. The bucket starts
// full, so a burst right after the greeting is not refused.
void RoomService::Connect(ConnectionId id, std::string peer) {
  if (impl_->clients.contains(id)) {
    impl_->log.Error("Connection {0} ({1}) is already known; the transport reused an id", id, peer);
    return;
  }
  Client c;
  c.id = id;
  c.peer = std::move(peer);
  c.tokens = impl_->Burst();
  c.lastRefill = impl_->clock();
  impl_->clients.emplace(id, std::move(c));
}

// The channel a packet came on does not matter: streams always leave unreliable, the rest reliable.
void RoomService::Receive(ConnectionId id, NetChannel, std::span<const std::uint8_t> packet) {
  auto it = impl_->clients.find(id);
  if (it == impl_->clients.end()) return;  // closed by us; its last packets may still arrive
  impl_->Receive(it->second, packet);
}

// Does nothing for a client the service closed itself, because Forget has already removed it by
// the time the transport reports the disconnect.
void RoomService::Disconnect(ConnectionId id) {
  auto it = impl_->clients.find(id);
  if (it == impl_->clients.end()) return;
  impl_->log.Info("{0} disconnected", impl_->Label(it->second));
  impl_->Forget(it->second);
}

RoomServiceStats RoomService::Stats() const {
  // The counters run on in stats, while rooms and clients are read from the maps at the moment of
  // the call.
  RoomServiceStats s = impl_->stats;
  s.rooms = impl_->rooms.size();
  s.clients = impl_->clients.size();
  return s;
}

// Returns copies in order of room name, which stay valid when the rooms change afterwards.
std::vector<RoomSnapshot> RoomService::Rooms() const {
  std::vector<RoomSnapshot> out;
  for (const auto& [name, room] : impl_->rooms) {
    RoomSnapshot s{room->name, room->options, room->host, {}, room->buffer.size()};
    for (const Member& m : room->members) s.actors.push_back(m.actor);
    out.push_back(std::move(s));
  }
  return out;
}

const RoomLimits& RoomService::Limits() const {
  return impl_->limits;
}

}  // namespace sh
