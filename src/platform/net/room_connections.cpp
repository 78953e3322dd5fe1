// RoomService, connections: what comes in on a link (the handshake, budgets, malformed packets),
// what goes out, and the player record a connection carries into its rooms.

#include <algorithm>

#include "platform/core/format.h"
#include "platform/core/overloaded.h"
#include "platform/net/player_limits.h"
#include "platform/net/room_service_impl.h"

namespace sh {

namespace {
// Notices about dropped traffic go out at most this often per client, so a flood is not answered
// with a flood.
constexpr double kNoticeInterval = 1.0;
}  // namespace

// ---- sending

void RoomService::Impl::SendPacket(std::span<const ConnectionId> to, NetChannel channel,
                                   std::span<const std::uint8_t> packet) {
  if (to.empty()) return;
  stats.messagesOut += to.size();
  outbox.Send(to, channel, packet);
}

void RoomService::Impl::Send(std::span<const ConnectionId> to, const ServerMessage& message) {
  if (to.empty()) return;
  const Bytes packet = EncodeServerMessage(message);
  SendPacket(to, NetChannel::Reliable, packet);
}

void RoomService::Impl::Send(ConnectionId to, const ServerMessage& message) {
  Send(std::span<const ConnectionId>(&to, 1), message);
}

void RoomService::Impl::Notice(RoomClient& c, NetErrorCode code, std::string text) {
  Send(c.id, NoticeEvent{code, std::move(text)});
}

void RoomService::Impl::DropNotice(RoomClient& c, NetErrorCode code, const std::string& text) {
  ++c.droppedSinceNotice;
  const double now = clock();
  if (now - c.lastDropNotice < kNoticeInterval) return;
  Notice(c, code, Format("{0} ({1} dropped since the last notice)", text, c.droppedSinceNotice));
  log.Warning("Dropping traffic from {0}: {1}", Label(c), text);
  c.lastDropNotice = now;
  c.droppedSinceNotice = 0;
}

std::string RoomService::Impl::Label(const RoomClient& c) const {
  return c.userId.empty() ? Format("peer {0}", c.peer) : Format("peer {0} ({1})", c.peer, c.userId);
}

// ---- connections

void RoomService::Impl::Close(RoomClient& c) {
  const ConnectionId id = c.id;
  Forget(c);
  outbox.Close(id);
}

void RoomService::Impl::Forget(RoomClient& c) {
  const ConnectionId id = c.id;
  if (c.room) RemoveFromRoom(c);
  clients.erase(id);
}

void RoomService::Impl::CountMalformed(RoomClient& c, NetErrorCode code, const std::string& reason) {
  ++stats.malformed;
  ++c.malformed;
  log.Warning("Dropped a malformed message from {0}: {1}", Label(c), reason);
  if (c.malformed >= limits.maxMalformedMessages) {
    ++stats.disconnectedForAbuse;
    log.Warning("Disconnecting {0}: {1} malformed messages", Label(c), c.malformed);
    Notice(c, code, Format("Disconnected after {0} malformed messages; the last: {1}", c.malformed, reason));
    Close(c);
    return;
  }
  Notice(c, code, Format("Message dropped: {0}", reason));
}

// A bucket smaller than one message would refuse everything.
double RoomService::Impl::Burst() const {
  return std::max(1.0, limits.messageBurst);
}

// Takes a token; false when the client is over its budget.
bool RoomService::Impl::TakeToken(RoomClient& c) {
  if (limits.messagesPerSecond <= 0.0) return true;
  const double now = clock();
  c.tokens = std::min(Burst(), c.tokens + (now - c.lastRefill) * limits.messagesPerSecond);
  c.lastRefill = now;
  if (c.tokens < 1.0) {
    ++stats.rateLimited;
    return false;
  }
  c.tokens -= 1.0;
  return true;
}

std::string RoomService::Impl::RateText() const {
  return Format("Too many messages: the limit is {0} per second", limits.messagesPerSecond);
}

void RoomService::Impl::Receive(RoomClient& c, std::span<const std::uint8_t> packet) {
  ++stats.messagesIn;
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
  Decoded<ClientMessage> decoded = DecodeClientMessage(packet);
  if (!decoded) {
    CountMalformed(c, NetErrorCode::Malformed, decoded.error);
    return;
  }
  if (!c.greeted) {
    Handshake(c, *decoded.message);
  } else if (!withinBudget) {
    RefuseOverBudget(c, *decoded.message);
  } else {
    Handle(c, *decoded.message);
  }
}

void RoomService::Impl::Handle(RoomClient& c, const ClientMessage& message) {
  std::visit(
      Overloaded{
          [&](const HelloRequest&) { Notice(c, NetErrorCode::NotAllowed, "The handshake is already done."); },
          [&](const SetNicknameRequest& m) { SetNickname(c, m); },
          [&](const SetPropertiesRequest& m) { SetProperties(c, m); },
          [&](const CreateRoomRequest& m) { CreateRoom(c, m); },
          [&](const JoinRoomRequest& m) { JoinRoom(c, m); },
          [&](const JoinRandomRoomRequest&) { JoinRandomRoom(c); },
          [&](const LeaveRoomRequest&) { LeaveRoom(c); },
          [&](const SetRoomFlagsRequest& m) { SetRoomFlags(c, m); },
          [&](const KeepWithHostRequest& m) { KeepWithHost(c, m); },
          [&](const auto&) {},  // traffic took the in-place path
      },
      message);
}

// A request over the budget is never dropped without a word: the client waits for its answer.
// Room requests fail with RateLimited, a leave always happens (it costs the room nothing it did
// not already have), and other changes are refused with a notice. The host's keep-with-host list
// is always taken: it only narrows what the room allows, and a lost one would leave its views open.
void RoomService::Impl::RefuseOverBudget(RoomClient& c, const ClientMessage& message) {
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
                 [&](const KeepWithHostRequest& m) { KeepWithHost(c, m); },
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

void RoomService::Impl::Handshake(RoomClient& c, const ClientMessage& message) {
  const auto* hello = std::get_if<HelloRequest>(&message);
  if (!hello) {
    log.Warning("Refused {0}: it spoke before the handshake", Label(c));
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
  c.userId = Format("user-{0}", nextUserSerial++);
  log.Info("{0} connected", Label(c));
  Send(c.id, WelcomeEvent{kProtocolVersion, c.userId});
}

// ---- the player record

void RoomService::Impl::SetNickname(RoomClient& c, const SetNicknameRequest& m) {
  if (auto problem = CheckText(m.nickname, limits.maxNicknameBytes, "nickname", true)) {
    Notice(c, NetErrorCode::InvalidRequest, *problem);
    return;
  }
  c.nickname = m.nickname;
  if (c.room) Send(c.room->Connections(), PlayerChangedEvent{c.Player()});
}

void RoomService::Impl::SetProperties(RoomClient& c, const SetPropertiesRequest& m) {
  const PlayerLimits playerLimits{limits.maxPropertyKeyBytes, limits.maxPropertyStringBytes,
                                  limits.maxPropertiesPerPlayer};
  if (auto problem = CheckPropertyChange(c.properties, m.changes, playerLimits)) {
    Notice(c, NetErrorCode::LimitExceeded, *problem);
    return;
  }
  for (const auto& [key, value] : m.changes) c.properties.insert_or_assign(key, value);
  if (c.room) Send(c.room->Connections(), PlayerChangedEvent{c.Player()});
}

// ---- the service's face

void RoomOutbox::SendJoined(std::span<const ConnectionId> to, NetChannel channel,
                            std::span<const std::uint8_t> head, std::span<const std::uint8_t> body) {
  Bytes joined(head.begin(), head.end());
  joined.insert(joined.end(), body.begin(), body.end());
  Send(to, channel, joined);
}

RoomService::RoomService(RoomOutbox& outbox, Log& log, Clock clock, RoomLimits limits)
    : impl_(std::make_unique<Impl>(outbox, log, std::move(clock), limits)) {}

RoomService::~RoomService() = default;

void RoomService::Connect(ConnectionId id, std::string peer) {
  if (impl_->clients.contains(id)) {
    impl_->log.Error("Connection {0} ({1}) is already known; the transport reused an id", id, peer);
    return;
  }
  RoomClient c;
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

void RoomService::Disconnect(ConnectionId id) {
  auto it = impl_->clients.find(id);
  if (it == impl_->clients.end()) return;
  impl_->log.Info("{0} disconnected", impl_->Label(it->second));
  impl_->Forget(it->second);
}

RoomServiceStats RoomService::Stats() const {
  RoomServiceStats s = impl_->stats;
  s.rooms = impl_->rooms.size();
  s.clients = impl_->clients.size();
  return s;
}

std::vector<RoomSnapshot> RoomService::Rooms() const {
  std::vector<RoomSnapshot> out;
  for (const auto& [name, room] : impl_->rooms) {
    RoomSnapshot s{room->name, room->options, room->host, {}, room->buffer.size()};
    for (const RoomMember& m : room->members) s.actors.push_back(m.actor);
    out.push_back(std::move(s));
  }
  return out;
}

const RoomLimits& RoomService::Limits() const {
  return impl_->limits;
}

}  // namespace sh
