/*
 * Keeps a client's connection, its current room and its own player record in step with a room
 * server, or plays the server's part itself while offline. A connection goes from Connecting,
 * through a hello and the server's welcome, to Connected, and rooms exist there or in Offline.
 * Once per frame, DeliverMessages runs the queued callbacks, then polls the transport and turns
 * its events into state changes and callbacks; NetworkSend flushes what was sent. generation_
 * tells one connection from the next and roomSerial_ one room stay from the next, so work meant
 * for an earlier one can be recognised.
 */
#include "platform/net/net_session.h"

#include <algorithm>

#include "platform/core/format.h"
#include "platform/core/overloaded.h"
#include "platform/net/player_limits.h"

namespace sh {

namespace {

// The local user id while offline; Connect clears it, and a server's welcome then supplies
// another.
constexpr std::string_view kOfflineUserId = "offline";

}  // namespace

// The transport may be null: Connect then fails with a message, while StartOffline and offline
// rooms still work.
NetSession::NetSession(Log& log, std::unique_ptr<NetTransport> transport)
    : log_(log), transport_(std::move(transport)) {}

// Closes a live link but raises no callback.
NetSession::~NetSession() {
  if (transport_ && (state_ == NetSessionState::Connecting || state_ == NetSessionState::Connected)) {
    transport_->Close();
  }
}

// ---- connection

bool NetSession::Connect(std::string_view address) {
  // A live connection is not replaced: the caller has to Disconnect first. Offline mode, in
  // contrast, is left automatically below.
  if (state_ == NetSessionState::Connecting || state_ == NetSessionState::Connected) return false;
  if (state_ == NetSessionState::Offline) {
    // Leaving offline mode ends its room too, and the game hears of that through onLeftRoom. This
    // happens before the transport is tried, so a failed Connect leaves the session Disconnected,
    // not Offline.
    if (room_) {
      ClearRoom();
      Defer([this] { onLeftRoom(); });
    }
    state_ = NetSessionState::Disconnected;
    local_.userId.clear();
  }
  std::string error;
  if (!transport_) error = "this session has no network transport";
  // Open may refuse without giving a reason; the last test then supplies a general one, so that a
  // non-empty error always marks failure below.
  if (error.empty() && !transport_->Open(address, error) && error.empty()) error = "the transport refused";
  if (!error.empty()) {
    const std::string text = Format("Could not connect to {0}: {1}", address, error);
    log_.Error("{0}", text);
    // A failure at once is reported twice: by the false returned here and by a queued
    // onDisconnected, the callback that a later connect failure also raises.
    Defer([this, text] { onDisconnected(NetErrorCode::ConnectFailed, text); });
    return false;
  }
  address_ = std::string(address);
  state_ = NetSessionState::Connecting;
  // A callback may reconnect while DeliverMessages is still walking a batch; the new number stops
  // it from applying old events to this connection.
  ++generation_;
  return true;
}

// The common reset when a link or offline mode ends. It neither closes the transport nor raises a
// callback; callers do that. Nickname and properties stay in local_ so that the next welcome can
// send them again.
void NetSession::BecomeDisconnected() {
  ClearRoom();
  state_ = NetSessionState::Disconnected;
  ++generation_;  // callbacks queued for the old connection are dropped
  requestPending_ = false;
  leavesPending_ = 0;
  local_.userId.clear();
}

void NetSession::Disconnect() {
  if (state_ == NetSessionState::Disconnected) return;
  // Offline there is no link to close, but the rest of the reset and onDisconnected still apply.
  if (state_ != NetSessionState::Offline && transport_) transport_->Close();
  BecomeDisconnected();
  Defer([this] { onDisconnected(NetErrorCode::None, "Disconnected."); });
}

void NetSession::StartOffline() {
  if (state_ == NetSessionState::Offline) return;
  // Ends a live or half-open connection first, so its onDisconnected is queued even though the
  // session goes straight on to Offline.
  if (state_ != NetSessionState::Disconnected) Disconnect();
  state_ = NetSessionState::Offline;
  ++generation_;
  local_.userId = std::string(kOfflineUserId);
}

// ---- rooms

bool NetSession::CreateRoom(std::string_view name, const RoomOptions& options) {
  if (state_ == NetSessionState::Offline) {
    if (room_) return false;
    // An offline room holds just the local player: count and maximum are both 1, whatever
    // options.maxPlayers says. The last field marks it offline, which later keeps its traffic and
    // flag changes away from the transport.
    room_ = NetRoomInfo{std::string(name), 1, 1, options.open, options.visible, true};
    ++roomSerial_;
    hostActor_ = 1;
    // Set before local_ is copied into players_, or the entry would lack its number and
    // FindPlayer(1) would miss it.
    local_.actorNumber = 1;
    players_ = {local_};
    const std::string roomName(name);
    Defer([this, roomName] {
      onRoomCreated(roomName);
      onRoomJoined(roomName);
    });
    return true;
  }
  // One room request at a time: the pending flag stays set until RoomEnteredEvent,
  // RoomRequestFailedEvent or the end of the connection clears it. True means only that the
  // request went out; the outcome comes by callback.
  if (state_ != NetSessionState::Connected || room_ || requestPending_) return false;
  SendToServer(CreateRoomRequest{std::string(name), options});
  requestPending_ = true;
  return true;
}

bool NetSession::JoinRoom(std::string_view name) {
  if (state_ == NetSessionState::Offline) {
    if (room_) return false;
    // Returns true although the join cannot succeed, because the call was accepted and its answer
    // follows as a callback, as it would online.
    const std::string text = Format("Offline: there is no room \"{0}\" to join.", name);
    Defer([this, text] { onJoinRoomFailed(NetErrorCode::NoSuchRoom, text); });
    return true;
  }
  if (state_ != NetSessionState::Connected || room_ || requestPending_) return false;
  SendToServer(JoinRoomRequest{std::string(name)});
  requestPending_ = true;
  return true;
}

bool NetSession::JoinRandomRoom() {
  if (state_ == NetSessionState::Offline) {
    if (room_) return false;
    Defer(
        [this] { onJoinRandomFailed(NetErrorCode::NoRandomMatch, "Offline: there are no rooms to join."); });
    return true;
  }
  if (state_ != NetSessionState::Connected || room_ || requestPending_) return false;
  SendToServer(JoinRandomRoomRequest{});
  requestPending_ = true;
  return true;
}

bool NetSession::LeaveRoom() {
  if (!room_) return false;
  // Online, onLeftRoom waits for the server's RoomLeftEvent, and leavesPending_ counts the answers
  // still due. Offline nobody answers, so the callback is queued here. Either way the room is gone
  // locally as soon as this returns.
  if (state_ == NetSessionState::Connected) {
    SendToServer(LeaveRoomRequest{});
    ++leavesPending_;
  } else {
    Defer([this] { onLeftRoom(); });
  }
  ClearRoom();
  return true;
}

bool NetSession::SetRoomOpen(bool open) {
  if (!room_) return false;
  room_->open = open;
  PublishRoomFlags();
  return true;
}

bool NetSession::SetRoomVisible(bool visible) {
  if (!room_) return false;
  room_->visible = visible;
  PublishRoomFlags();
  return true;
}

// Needs a current room. Both flags travel together, so changing one repeats the present value of
// the other. Online no callback is raised here; onRoomPropertiesChanged follows when a
// RoomFlagsEvent arrives.
void NetSession::PublishRoomFlags() {
  if (room_->offline) {
    Defer([this] { onRoomPropertiesChanged(); });
  } else {
    SendToServer(SetRoomFlagsRequest{room_->open, room_->visible});
  }
}

std::optional<NetRoomInfo> NetSession::CurrentRoom() const {
  if (!room_) return std::nullopt;
  NetRoomInfo info = *room_;
  // The stored count dates from entering the room, so it is replaced in the copy: entered with 2
  // players and joined by one more, room_ still says 2 while this returns 3.
  info.playerCount = static_cast<std::int32_t>(players_.size());
  return info;
}

// The pointer leads into players_, so it holds only until a player enters or leaves or the room
// changes. Code that raises callbacks copies the player first.
const NetPlayer* NetSession::FindPlayer(std::int32_t actorNumber) const {
  for (const NetPlayer& p : players_) {
    if (p.actorNumber == actorNumber) return &p;
  }
  return nullptr;
}

NetPlayer* NetSession::MutablePlayer(std::int32_t actorNumber) {
  for (NetPlayer& p : players_) {
    if (p.actorNumber == actorNumber) return &p;
  }
  return nullptr;
}

// local_ is the master record and the entry in players_ a copy of it; call this after changing
// local_. Without a room, or without an entry for the local actor, it does nothing.
void NetSession::SyncLocalEntry() {
  if (NetPlayer* entry = room_ ? MutablePlayer(local_.actorNumber) : nullptr) *entry = local_;
}

void NetSession::ClearRoom() {
  // Makes queued loopback traffic of this room stale. Without a room there is no stay to end, so
  // the number keeps its value.
  if (room_) ++roomSerial_;
  room_.reset();
  players_.clear();
  hostActor_ = 0;
  local_.actorNumber = 0;
}

// ---- the local player

bool NetSession::SetNickname(std::string nickname) {
  if (auto problem = CheckText(nickname, kMaxNicknameBytes, "nickname", true)) {
    log_.Warning("Nickname not changed: {0}", *problem);
    return false;
  }
  // Kept in every state. While disconnected nothing is sent: the WelcomeEvent handler sends the
  // nickname once a server accepts the session.
  local_.nickname = std::move(nickname);
  SyncLocalEntry();
  if (state_ == NetSessionState::Connected) {
    SendToServer(SetNicknameRequest{local_.nickname});
  } else if (room_ && room_->offline) {
    // Captures a copy, so the callback shows the player as of this change even if another follows
    // before it runs.
    Defer([this, me = local_] { onPlayerPropertiesChanged(me); });
  }
  return true;
}

bool NetSession::SetLocalProperty(std::string key, PropertyValue value) {
  // Checked against the server's limits here: a refused value kept locally would go out again with
  // the whole record after a reconnect, and the server would refuse the good properties with it.
  if (auto problem = CheckPropertyChange(local_.properties, PropertyMap{{key, value}})) {
    log_.Warning("Property \"{0}\" not set: {1}", key, *problem);
    return false;
  }
  // Copies key and value, because the send below still needs them and moves them away.
  local_.properties.insert_or_assign(key, value);
  SyncLocalEntry();
  if (state_ == NetSessionState::Connected) {
    SendToServer(SetPropertiesRequest{{{std::move(key), std::move(value)}}});
  } else if (room_ && room_->offline) {
    Defer([this, me = local_] { onPlayerPropertiesChanged(me); });
  }
  return true;
}

// ---- traffic

void NetSession::SendToServer(const ClientMessage& message, NetChannel channel) {
  // Callers must be Connecting or Connected, states that Connect enters only with a transport,
  // since transport_ is used here without a test.
  Bytes packet = EncodeClientMessage(message);
  transport_->Send(channel, std::move(packet));
}

// Sends traffic to the room and, when loopsBack is set, queues the same message for this session
// as if it had been received. False means there is no room or the packet was refused, and then
// nothing is looped back either.
bool NetSession::SendTraffic(RoomTraffic traffic, bool loopsBack) {
  if (!room_) return false;
  if (!room_->offline) {
    const bool stream = std::holds_alternative<StreamMessage>(traffic);
    // Encoded before the loopback below moves the traffic away.
    Bytes packet = EncodeClientMessage(std::visit([](const auto& m) { return ClientMessage(m); }, traffic));
    // Never send what the server would count as malformed: a fault here must not cut the player off.
    if (packet.size() > kDefaultMaxMessageBytes) {
      log_.Error("Room traffic of {0} bytes not sent: the limit is {1} bytes", packet.size(),
                 kDefaultMaxMessageBytes);
      return false;
    }
    // Decodes its own packet to apply the reader's checks before sending.
    if (Decoded<ClientMessage> check = DecodeClientMessage(packet); !check) {
      log_.Error("Room traffic not sent: {0}", check.error);
      return false;
    }
    transport_->Send(stream ? NetChannel::Unreliable : NetChannel::Reliable, std::move(packet));
  }
  if (loopback_ && loopsBack) {
    // The room may be left before the queue runs. Queued under serial 3, the message is dropped
    // once LeaveRoom has made it 4, and does not reach a room entered later.
    Defer([this, serial = roomSerial_, incoming = IncomingTraffic{local_.actorNumber, std::move(traffic)}] {
      if (serial == roomSerial_) onTraffic(incoming);
    });
  }
  return true;
}

bool NetSession::SendRpc(RpcMessage message) {
  // Whether the sender runs the call too. A Host call loops back only if the sender is the host;
  // Others never does. Worked out before the message is moved.
  const bool home = message.target == NetTarget::All || message.target == NetTarget::AllBuffered ||
                    (message.target == NetTarget::Host && IsHost());
  return SendTraffic(std::move(message), home);
}

bool NetSession::SendSpawn(SpawnMessage message) {
  return SendTraffic(std::move(message), true);
}

bool NetSession::SendDestroy(std::int32_t viewId) {
  return SendTraffic(DestroyMessage{viewId}, true);
}

bool NetSession::SendOwnership(std::int32_t viewId, std::int32_t newOwnerActor) {
  return SendTraffic(OwnershipMessage{viewId, newOwnerActor}, true);
}

bool NetSession::SendStream(std::int32_t viewId, Bytes payload) {
  // Streams do not loop back, so a sender gets no onTraffic for its own.
  return SendTraffic(StreamMessage{viewId, std::move(payload)}, false);
}

bool NetSession::SendKeepWithHost(std::vector<std::int32_t> viewIds) {
  if (!room_) return false;
  // With no server to tell, or nothing to keep, the request counts as done.
  if (room_->offline || viewIds.empty()) return true;
  SendToServer(KeepWithHostRequest{std::move(viewIds)});
  return true;
}

// ---- frame steps

void NetSession::RunDeferred() {
  std::vector<std::function<void()>> calls;
  // Swapped out first, so a callback may queue more without disturbing this loop; what it adds
  // waits for the next run.
  calls.swap(deferred_);
  for (auto& call : calls) call();
}

void NetSession::DeliverMessages() {
  RunDeferred();
  // Tested after the queued calls, since one of them may have connected or disconnected.
  if (!transport_ || (state_ != NetSessionState::Connecting && state_ != NetSessionState::Connected)) return;
  polled_.clear();
  transport_->Poll(polled_);
  std::vector<TransportEvent> batch;
  // The events move to a local batch, so callbacks raised below cannot change the list being
  // walked.
  batch.swap(polled_);
  const std::uint64_t generation = generation_;
  for (TransportEvent& event : batch) {
    if (generation != generation_) break;  // a callback disconnected: the rest belongs to the old link
    Handle(event);
  }
}

void NetSession::NetworkSend() {
  // Connecting counts as well: the hello has to go out before the server can welcome the session.
  if (transport_ && (state_ == NetSessionState::Connecting || state_ == NetSessionState::Connected)) {
    transport_->Flush();
  }
}

void NetSession::Handle(TransportEvent& event) {
  switch (event.kind) {
    case TransportEvent::Kind::Connected:
      SendToServer(HelloRequest{});
      return;
    case TransportEvent::Kind::Disconnected: {
      // Read before BecomeDisconnected resets the state, because it decides between a lost
      // connection and one that was never established.
      const bool wasConnected = state_ == NetSessionState::Connected;
      const NetErrorCode code = wasConnected ? NetErrorCode::ConnectionLost : NetErrorCode::ConnectFailed;
      const std::string text = wasConnected
                                   ? Format("Lost the connection to {0}: {1}", address_, event.reason)
                                   : Format("Could not connect to {0}: {1}", address_, event.reason);
      log_.Warning("{0}", text);
      BecomeDisconnected();
      // Raised last, when the session is already Disconnected, so the callback may call Connect at
      // once.
      onDisconnected(code, text);
      return;
    }
    case TransportEvent::Kind::Received: {
      Decoded<ServerMessage> decoded = DecodeServerMessage(event.packet);
      if (!decoded) {
        log_.Warning("Dropped a malformed message from the server {0}: {1}", address_, decoded.error);
        return;
      }
      Handle(*decoded.message);
      return;
    }
  }
}

void NetSession::Handle(const ServerMessage& message) {
  std::visit(Overloaded{
                 [&](const WelcomeEvent& m) {
                   // Only the first welcome counts; a repeated one would send the record again and
                   // raise onConnected twice.
                   if (state_ != NetSessionState::Connecting) return;
                   state_ = NetSessionState::Connected;
                   local_.userId = m.userId;
                   // What was set while away reaches the server before any room request.
                   if (!local_.nickname.empty()) SendToServer(SetNicknameRequest{local_.nickname});
                   // Sends the whole record, whereas SetLocalProperty sends just the changed pair.
                   if (!local_.properties.empty()) SendToServer(SetPropertiesRequest{local_.properties});
                   log_.Info("Connected to {0} as {1}", address_, m.userId);
                   onConnected();
                 },
                 [&](const RefusedEvent& m) {
                   log_.Warning("The server {0} refused the connection: {1}", address_, m.text);
                   // The link is still open after a refusal, unlike after a transport disconnect,
                   // so it is closed here. The new generation below also ends the batch in
                   // DeliverMessages.
                   transport_->Close();
                   ClearRoom();
                   state_ = NetSessionState::Disconnected;
                   ++generation_;
                   requestPending_ = false;
                   leavesPending_ = 0;
                   local_.userId.clear();
                   onDisconnected(m.code, m.text);
                 },
                 [&](const RoomEnteredEvent& m) { Handle(m); },
                 [&](const RoomRequestFailedEvent& m) { Handle(m); },
                 [&](const RoomLeftEvent&) {
                   if (leavesPending_ > 0) --leavesPending_;
                   // LeaveRoom has already cleared the room; this is the server's confirmation
                   // that it was waiting for.
                   onLeftRoom();
                 },
                 [&](const NoticeEvent& m) {
                   log_.Warning("The server refused something: {0} ({1} {2})", m.text,
                                static_cast<int>(m.code), ToString(m.code));
                   onServerNotice(m.code, m.text);
                 },
                 [&](const auto&) {
                   // Room events of a room this session has already left are stale.
                   if (room_ && leavesPending_ == 0) HandleInRoom(message);
                 },
             },
             message);
}

void NetSession::Handle(const RoomEnteredEvent& m) {
  requestPending_ = false;
  room_ = NetRoomInfo{m.name,
                      static_cast<std::int32_t>(m.players.size()),
                      m.options.maxPlayers,
                      m.options.open,
                      m.options.visible,
                      false};
  ++roomSerial_;
  players_ = m.players;
  // PlayerEnteredEvent finds its insertion point by actor number and relies on this order.
  std::sort(players_.begin(), players_.end(),
            [](const NetPlayer& a, const NetPlayer& b) { return a.actorNumber < b.actorNumber; });
  hostActor_ = m.hostActor;
  local_.actorNumber = m.localActor;
  // Needs the actor number set just above. It puts the local record over the server's snapshot,
  // which may miss a recent nickname or property change.
  SyncLocalEntry();
  log_.Info("Entered room \"{0}\" as actor {1}", m.name, m.localActor);
  const std::string name = m.name;
  const std::uint64_t serial = roomSerial_;
  if (m.created) onRoomCreated(name);
  // onRoomCreated may have left the room, which changes the serial; onRoomJoined would then
  // announce a room that is gone.
  if (serial == roomSerial_) onRoomJoined(name);
}

void NetSession::Handle(const RoomRequestFailedEvent& m) {
  // Cleared before the callbacks, so that onJoinRandomFailed, for example, can call CreateRoom
  // straight away.
  requestPending_ = false;
  log_.Info("Room request refused: {0} ({1})", m.text, static_cast<int>(m.code));
  switch (m.request) {
    case RoomRequestKind::Create:
      onCreateRoomFailed(m.code, m.text);
      break;
    case RoomRequestKind::Join:
      onJoinRoomFailed(m.code, m.text);
      break;
    case RoomRequestKind::JoinRandom:
      onJoinRandomFailed(m.code, m.text);
      break;
  }
}

// Needs a current room, which the caller has checked; the flags handler uses room_ directly.
void NetSession::HandleInRoom(const ServerMessage& message) {
  std::visit(Overloaded{
                 [&](const PlayerEnteredEvent& m) {
                   // Finds the first actor number not below the new one, which is either a
                   // duplicate or the place to insert. With actors 1, 2 and 5, a new 4 goes before
                   // 5, while a second 2 is ignored.
                   auto at = std::find_if(players_.begin(), players_.end(), [&](const NetPlayer& p) {
                     return p.actorNumber >= m.player.actorNumber;
                   });
                   if (at != players_.end() && at->actorNumber == m.player.actorNumber) return;
                   players_.insert(at, m.player);
                   const NetPlayer entered = m.player;
                   onPlayerEntered(entered);
                 },
                 [&](const PlayerLeftEvent& m) {
                   auto it = std::find_if(players_.begin(), players_.end(),
                                          [&](const NetPlayer& p) { return p.actorNumber == m.actorNumber; });
                   if (it == players_.end()) return;
                   // Copied before the erase, so onPlayerLeft still gets the full record.
                   const NetPlayer left = *it;
                   players_.erase(it);
                   onPlayerLeft(left);
                 },
                 [&](const HostSwitchedEvent& m) {
                   hostActor_ = m.hostActor;
                   const NetPlayer* host = FindPlayer(m.hostActor);
                   // A host that is not in the list is still announced, with its actor number and
                   // empty fields.
                   const NetPlayer copy = host ? *host : NetPlayer{m.hostActor, {}, {}, {}};
                   onHostSwitched(copy);
                 },
                 [&](const PlayerChangedEvent& m) {
                   NetPlayer* p = MutablePlayer(m.player.actorNumber);
                   if (!p) return;
                   *p = m.player;
                   // The local record may be ahead of the server's echo.
                   if (m.player.actorNumber == local_.actorNumber) SyncLocalEntry();
                   // Looked up again and copied after the sync, so the callback sees the merged
                   // record and may itself change the player list.
                   const NetPlayer copy = *MutablePlayer(m.player.actorNumber);
                   onPlayerPropertiesChanged(copy);
                 },
                 [&](const RoomFlagsEvent& m) {
                   // The server's flags replace those that SetRoomOpen and SetRoomVisible had
                   // already set locally.
                   room_->open = m.open;
                   room_->visible = m.visible;
                   onRoomPropertiesChanged();
                 },
                 [&](const IncomingTraffic& m) { onTraffic(m); },
                 [&](const auto&) {},
             },
             message);
}

}  // namespace sh
