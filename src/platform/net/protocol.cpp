/*
 * Turns client requests, server events and room traffic into byte packets and back. A packet
 * starts with a kind byte; an encoder writes that byte and the fields in a fixed order, and the
 * matching decoder switches on it and reads the same order through a bounds-checked reader.
 * Decoders stop at the first bad field and pass through Finish, which yields either a message or
 * an error text. Room traffic has one body format, used by client packets directly and by server
 * packets behind a relay header, so the server can inspect it with PeekTraffic and forward the
 * bytes without re-encoding.
 */
#include "platform/net/protocol.h"

#include <type_traits>

#include "platform/core/format.h"
#include "platform/core/overloaded.h"
#include "platform/net/wire_codec.h"

namespace sh {

namespace {

// Packet kind bytes. Client and server kinds are separate spaces; traffic kinds are shared, so the
// server can relay a client's traffic packet unchanged behind a relay header.
enum ClientKind : std::uint8_t {
  kHello = 1,
  kSetNickname = 2,
  kSetProperties = 3,
  kCreateRoom = 4,
  kJoinRoom = 5,
  kJoinRandomRoom = 6,
  kLeaveRoom = 7,
  kSetRoomFlags = 8,
};
// These must not collide with a client kind, because DecodeClientMessage tells both apart by the
// same byte. They must also stay contiguous from kRpc to kStream, since IsTrafficKind is a range
// test.
enum TrafficKind : std::uint8_t { kRpc = 16, kSpawn = 17, kDestroy = 18, kOwnership = 19, kStream = 20 };
// The low numbers overlap with the client kinds: 1 is a hello going to the server and a welcome
// coming from it. A packet therefore only makes sense to the decoder for its direction.
enum ServerKind : std::uint8_t {
  kWelcome = 1,
  kRefused = 2,
  kRoomEntered = 3,
  kRoomRequestFailed = 4,
  kRoomLeft = 5,
  kPlayerEntered = 6,
  kPlayerLeft = 7,
  kHostSwitched = 8,
  kPlayerChanged = 9,
  kRoomFlags = 10,
  kNotice = 11,
  kRelayed = 32,
};

// The code travels as its 16-bit pattern, so a negative one survives: -1 is written as 65535 and
// ReadCode turns it back into -1.
void WriteCode(WireWriter& w, NetErrorCode code) {
  w.WriteU16(static_cast<std::uint16_t>(code));
}

// The step through int16 restores the sign before the enum cast. Numbers that match no enumerator
// are accepted, so a peer may send a code this build does not know; ToString then answers
// "Unknown".
bool ReadCode(WireReader& r, NetErrorCode& code) {
  std::uint16_t raw = 0;
  if (!r.ReadU16(raw, "error code")) return false;
  code = static_cast<NetErrorCode>(static_cast<std::int16_t>(raw));
  return true;
}

Value ToValue(const PropertyValue& p) {
  return std::visit([](const auto& v) { return Value(v); }, p);
}

// The count is narrowed to 16 bits and ReadProperties refuses more than kMaxWireList entries, so
// the caller must keep the map within that limit.
void WriteProperties(WireWriter& w, const PropertyMap& properties) {
  w.WriteU16(static_cast<std::uint16_t>(properties.size()));
  for (const auto& [key, value] : properties) {
    w.WriteString(key);
    w.WriteValue(ToValue(value));
  }
}

// The map is cleared once the count is accepted and then filled entry by entry. After a failure it
// can hold part of the list, so callers drop it when this returns false.
bool ReadProperties(WireReader& r, PropertyMap& out) {
  const std::size_t at = r.Offset();
  std::uint16_t count = 0;
  if (!r.ReadU16(count, "property count")) return false;
  // Checked before the loop, so an absurd count is refused without reading or storing an entry.
  if (count > kMaxWireList)
    return r.Fail(Format("property count at byte {0} is {1} (limit {2})", at, count, kMaxWireList));
  out.clear();
  for (std::uint16_t i = 0; i < count; ++i) {
    std::string key;
    if (!r.ReadString(key, "property key", kMaxWireText)) return false;
    Value value;
    // Taken before ReadValue moves on, so the wrong-kind error below points at the start of the
    // value.
    const std::size_t valueAt = r.Offset();
    if (!r.ReadValue(value, FieldName::Quoted("property", key), kMaxWireText)) return false;
    PropertyValue property;
    switch (KindOf(value)) {
      case ValueKind::Int:
        property = std::get<std::int32_t>(value);
        break;
      case ValueKind::Float:
        property = std::get<float>(value);
        break;
      case ValueKind::Bool:
        property = std::get<bool>(value);
        break;
      case ValueKind::String:
        property = std::get<std::string>(value);
        break;
      // The wire format for values has more kinds than a property may hold. One of those decodes
      // well enough above but is refused here, by name.
      default:
        return r.Fail(
            Format("property \"{0}\" at byte {1} is a {2}; properties are int, float, bool or string", key,
                   valueAt, ToString(KindOf(value))));
    }
    // emplace leaves an existing entry alone and reports false, so a repeated key fails the packet
    // and neither value silently wins.
    if (!out.emplace(std::move(key), std::move(property)).second) {
      return r.Fail(Format("property key at byte {0} appears twice", valueAt));
    }
  }
  return true;
}

void WritePlayer(WireWriter& w, const NetPlayer& p) {
  w.WriteI32(p.actorNumber);
  w.WriteString(p.userId);
  w.WriteString(p.nickname);
  WriteProperties(w, p.properties);
}

// The && chain follows the order in WritePlayer and stops at the first failed read. Later fields
// would otherwise be read from the wrong position. ReadOptions and WriteOptions are paired the
// same way.
bool ReadPlayer(WireReader& r, NetPlayer& p) {
  return r.ReadI32(p.actorNumber, "actor number") && r.ReadString(p.userId, "user id", kMaxWireText) &&
         r.ReadString(p.nickname, "nickname", kMaxWireText) && ReadProperties(r, p.properties);
}

void WriteOptions(WireWriter& w, const RoomOptions& o) {
  w.WriteI32(o.maxPlayers);
  w.WriteBool(o.open);
  w.WriteBool(o.visible);
}

bool ReadOptions(WireReader& r, RoomOptions& o) {
  return r.ReadI32(o.maxPlayers, "max players") && r.ReadBool(o.open, "open flag") &&
         r.ReadBool(o.visible, "visible flag");
}

// Writes the kind byte as well as the body, whereas ReadTraffic expects that byte to be consumed
// already. A change to a field here has to be made in ReadTraffic and PeekTraffic too.
void WriteTraffic(WireWriter& w, const RoomTraffic& traffic) {
  std::visit(Overloaded{
                 [&](const RpcMessage& m) {
                   w.WriteU8(kRpc);
                   w.WriteI32(m.viewId);
                   w.WriteString(m.methodName);
                   w.WriteU8(static_cast<std::uint8_t>(m.target));
                   w.WriteValues(m.args);
                 },
                 [&](const SpawnMessage& m) {
                   w.WriteU8(kSpawn);
                   w.WriteI32(m.viewId);
                   w.WriteString(m.prefabPath);
                   w.WriteVec3(m.position);
                   w.WriteQuat(m.rotation);
                   w.WriteI32(m.group);
                   w.WriteValues(m.data);
                 },
                 [&](const DestroyMessage& m) {
                   w.WriteU8(kDestroy);
                   w.WriteI32(m.viewId);
                 },
                 [&](const OwnershipMessage& m) {
                   w.WriteU8(kOwnership);
                   w.WriteI32(m.viewId);
                   w.WriteI32(m.newOwnerActor);
                 },
                 [&](const StreamMessage& m) {
                   w.WriteU8(kStream);
                   w.WriteI32(m.viewId);
                   w.WriteBytes(m.payload);
                 },
             },
             traffic);
}

// Reads the body of a traffic packet whose kind byte has been read; false with the reader's error.
bool ReadTraffic(WireReader& r, std::uint8_t kind, RoomTraffic& out) {
  // Each case builds a local message and assigns `out` only when the whole body has been read, so
  // a failure leaves `out` as it was.
  switch (kind) {
    case kRpc: {
      RpcMessage m;
      std::uint8_t target = 0;
      const bool ok = r.ReadI32(m.viewId, "view id") &&
                      r.ReadString(m.methodName, "method name", kMaxWireText) &&
                      r.ReadU8(target, "rpc target");
      if (!ok) return false;
      // The raw byte is compared before the cast, so code that switches on the target never sees a
      // number past AllBuffered.
      if (target > static_cast<std::uint8_t>(NetTarget::AllBuffered)) {
        return r.Fail(Format("rpc target {0} is not one of All, Others, Host, AllBuffered", target));
      }
      m.target = static_cast<NetTarget>(target);
      if (!r.ReadValues(m.args, "rpc argument", kMaxWireList, kMaxWireBlob)) return false;
      out = std::move(m);
      return true;
    }
    case kSpawn: {
      SpawnMessage m;
      if (!(r.ReadI32(m.viewId, "view id") && r.ReadString(m.prefabPath, "prefab path", kMaxWireText) &&
            r.ReadVec3(m.position, "spawn position") && r.ReadQuat(m.rotation, "spawn rotation") &&
            r.ReadI32(m.group, "spawn group") &&
            r.ReadValues(m.data, "spawn data", kMaxWireList, kMaxWireBlob))) {
        return false;
      }
      out = std::move(m);
      return true;
    }
    case kDestroy: {
      DestroyMessage m;
      if (!r.ReadI32(m.viewId, "view id")) return false;
      out = m;
      return true;
    }
    case kOwnership: {
      OwnershipMessage m;
      if (!(r.ReadI32(m.viewId, "view id") && r.ReadI32(m.newOwnerActor, "new owner"))) return false;
      out = m;
      return true;
    }
    case kStream: {
      StreamMessage m;
      if (!(r.ReadI32(m.viewId, "view id") && r.ReadBytes(m.payload, "stream payload", kMaxWireBlob)))
        return false;
      out = std::move(m);
      return true;
    }
    // Reached through relayed packets, whose inner kind byte DecodeServerMessage passes on
    // unchecked. DecodeClientMessage filters with IsTrafficKind first.
    default:
      return r.Fail(Format("unknown traffic kind {0}", kind));
  }
}

// Last step of the decoders. A message counts only if its fields used up the packet: a leave-room
// packet of two bytes decodes its kind, has one byte left over and is returned as an error. The
// caller gets a message or an error text, not both.
template <typename T>
Decoded<T> Finish(WireReader& r, std::optional<T> message, std::uint8_t kind) {
  Decoded<T> result;
  if (message && r.Remaining() == 0) {
    result.message = std::move(message);
    return result;
  }
  // The fields were fine but bytes remain, so the reader has no error yet; ExpectEnd is asked to
  // record one.
  if (message) {
    const std::string what = Format("message kind {0}", kind);
    r.ExpectEnd(FieldName(what));
  }
  // The fallback text keeps the error from being blank when no message was produced and the reader
  // did not fail.
  result.error = r.Failed() ? r.Error() : Format("message kind {0} did not decode", kind);
  return result;
}

}  // namespace

// Codes from ReadCode can lie outside the enum, and those fall through to the last line. With no
// default case, compilers can warn when a new enumerator has no name here.
std::string_view ToString(NetErrorCode code) {
  switch (code) {
    case NetErrorCode::None:
      return "None";
    case NetErrorCode::NameTaken:
      return "NameTaken";
    case NetErrorCode::RoomFull:
      return "RoomFull";
    case NetErrorCode::RoomClosed:
      return "RoomClosed";
    case NetErrorCode::ServerFull:
      return "ServerFull";
    case NetErrorCode::InvalidRequest:
      return "InvalidRequest";
    case NetErrorCode::NoRandomMatch:
      return "NoRandomMatch";
    case NetErrorCode::NoSuchRoom:
      return "NoSuchRoom";
    case NetErrorCode::NotAllowed:
      return "NotAllowed";
    case NetErrorCode::LimitExceeded:
      return "LimitExceeded";
    case NetErrorCode::RateLimited:
      return "RateLimited";
    case NetErrorCode::MessageTooLarge:
      return "MessageTooLarge";
    case NetErrorCode::Malformed:
      return "Malformed";
    case NetErrorCode::ProtocolMismatch:
      return "ProtocolMismatch";
    case NetErrorCode::HandshakeRequired:
      return "HandshakeRequired";
    case NetErrorCode::ConnectFailed:
      return "ConnectFailed";
    case NetErrorCode::ConnectionLost:
      return "ConnectionLost";
  }
  return "Unknown";
}

std::string_view ToString(NetTarget target) {
  switch (target) {
    case NetTarget::All:
      return "All";
    case NetTarget::Others:
      return "Others";
    case NetTarget::Host:
      return "Host";
    case NetTarget::AllBuffered:
      return "AllBuffered";
  }
  return "Unknown";
}

namespace {
// A missing key and a value of another type both give nullopt. There is no conversion: an int
// property 5 read through GetFloat is nullopt, not 5.0.
template <typename T>
std::optional<T> Property(const PropertyMap& properties, std::string_view key) {
  auto it = properties.find(key);
  if (it == properties.end()) return std::nullopt;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return std::nullopt;
}
}  // namespace

std::optional<std::int32_t> NetPlayer::GetInt(std::string_view key) const {
  return Property<std::int32_t>(properties, key);
}
std::optional<float> NetPlayer::GetFloat(std::string_view key) const {
  return Property<float>(properties, key);
}
std::optional<bool> NetPlayer::GetBool(std::string_view key) const {
  return Property<bool>(properties, key);
}
// Returns a copy, so the result stays valid after the property map changes.
std::optional<std::string> NetPlayer::GetString(std::string_view key) const {
  return Property<std::string>(properties, key);
}

Bytes EncodeClientMessage(const ClientMessage& message) {
  WireWriter w(64);
  // The visitor needs a handler for each alternative, so a new message type does not compile until
  // it is encoded here. The decoder's switch has no such check and must be extended by hand.
  std::visit(Overloaded{
                 [&](const HelloRequest& m) {
                   w.WriteU8(kHello);
                   w.WriteU32(kProtocolMagic);
                   w.WriteU32(m.protocolVersion);
                 },
                 [&](const SetNicknameRequest& m) {
                   w.WriteU8(kSetNickname);
                   w.WriteString(m.nickname);
                 },
                 [&](const SetPropertiesRequest& m) {
                   w.WriteU8(kSetProperties);
                   WriteProperties(w, m.changes);
                 },
                 [&](const CreateRoomRequest& m) {
                   w.WriteU8(kCreateRoom);
                   w.WriteString(m.name);
                   WriteOptions(w, m.options);
                 },
                 [&](const JoinRoomRequest& m) {
                   w.WriteU8(kJoinRoom);
                   w.WriteString(m.name);
                 },
                 [&](const JoinRandomRoomRequest&) { w.WriteU8(kJoinRandomRoom); },
                 [&](const LeaveRoomRequest&) { w.WriteU8(kLeaveRoom); },
                 [&](const SetRoomFlagsRequest& m) {
                   w.WriteU8(kSetRoomFlags);
                   w.WriteBool(m.open);
                   w.WriteBool(m.visible);
                 },
                 [&](const RpcMessage& m) { WriteTraffic(w, m); },
                 [&](const SpawnMessage& m) { WriteTraffic(w, m); },
                 [&](const DestroyMessage& m) { WriteTraffic(w, m); },
                 [&](const OwnershipMessage& m) { WriteTraffic(w, m); },
                 [&](const StreamMessage& m) { WriteTraffic(w, m); },
             },
             message);
  return w.Take();
}

Decoded<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> packet) {
  WireReader r(packet);
  std::uint8_t kind = 0;
  // An empty packet has no kind to report, so 0 stands in for it; the reader's own error is what
  // the caller sees.
  if (!r.ReadU8(kind, "message kind")) return Finish<ClientMessage>(r, std::nullopt, 0);
  std::optional<ClientMessage> out;
  switch (kind) {
    case kHello: {
      std::uint32_t magic = 0;
      HelloRequest m;
      if (!r.ReadU32(magic, "hello magic")) break;
      // Tested before the version is read, so a stranger's packet is reported as such and not as a
      // version mismatch.
      if (magic != kProtocolMagic) {
        r.Fail(Format("hello magic is {0}, not a Shadow Hill client", magic));
        break;
      }
      if (!r.ReadU32(m.protocolVersion, "protocol version")) break;
      // Later versions may add fields after the version; the version alone decides the answer.
      Decoded<ClientMessage> result;
      // Returned without Finish, which would refuse bytes after the version. Hello is the one
      // client message that tolerates trailing data.
      result.message = m;
      return result;
    }
    case kSetNickname: {
      SetNicknameRequest m;
      // Here and in the cases below, `out` is set only when the reads succeed. Otherwise it stays
      // empty, the reader holds the reason and Finish reports it.
      if (r.ReadString(m.nickname, "nickname", kMaxWireText)) out = std::move(m);
      break;
    }
    case kSetProperties: {
      SetPropertiesRequest m;
      if (ReadProperties(r, m.changes)) out = std::move(m);
      break;
    }
    case kCreateRoom: {
      CreateRoomRequest m;
      if (r.ReadString(m.name, "room name", kMaxWireText) && ReadOptions(r, m.options)) out = std::move(m);
      break;
    }
    case kJoinRoom: {
      JoinRoomRequest m;
      if (r.ReadString(m.name, "room name", kMaxWireText)) out = std::move(m);
      break;
    }
    case kJoinRandomRoom:
      out = JoinRandomRoomRequest{};
      break;
    case kLeaveRoom:
      out = LeaveRoomRequest{};
      break;
    case kSetRoomFlags: {
      SetRoomFlagsRequest m;
      if (r.ReadBool(m.open, "open flag") && r.ReadBool(m.visible, "visible flag")) out = m;
      break;
    }
    default: {
      // Sorts out kinds that are neither requests nor traffic. Relayed packets, kind 32, are
      // refused here too, so a client cannot state a sender of its own.
      if (!IsTrafficKind(kind)) {
        r.Fail(Format("unknown message kind {0}", kind));
        break;
      }
      RoomTraffic traffic;
      if (ReadTraffic(r, kind, traffic)) {
        // ClientMessage lists the traffic types directly instead of holding a RoomTraffic, so the
        // inner message is taken out of one variant and put into the other. Moving it avoids
        // copying arguments and payloads.
        out = std::visit([](auto&& t) { return ClientMessage(std::move(t)); }, std::move(traffic));
      }
      break;
    }
  }
  return Finish(r, std::move(out), kind);
}

Bytes EncodeServerMessage(const ServerMessage& message) {
  WireWriter w(64);
  std::visit(Overloaded{
                 [&](const WelcomeEvent& m) {
                   w.WriteU8(kWelcome);
                   w.WriteU32(m.protocolVersion);
                   w.WriteString(m.userId);
                 },
                 [&](const RefusedEvent& m) {
                   w.WriteU8(kRefused);
                   WriteCode(w, m.code);
                   w.WriteString(m.text);
                   w.WriteU32(m.serverProtocolVersion);
                 },
                 [&](const RoomEnteredEvent& m) {
                   w.WriteU8(kRoomEntered);
                   w.WriteBool(m.created);
                   w.WriteString(m.name);
                   WriteOptions(w, m.options);
                   w.WriteI32(m.localActor);
                   w.WriteI32(m.hostActor);
                   // The count precedes the players because the reader needs it to know where the
                   // list ends. It is narrowed to 16 bits, and DecodeServerMessage refuses more
                   // than kMaxWireList.
                   w.WriteU16(static_cast<std::uint16_t>(m.players.size()));
                   for (const NetPlayer& p : m.players) WritePlayer(w, p);
                 },
                 [&](const RoomRequestFailedEvent& m) {
                   w.WriteU8(kRoomRequestFailed);
                   w.WriteU8(static_cast<std::uint8_t>(m.request));
                   WriteCode(w, m.code);
                   w.WriteString(m.text);
                 },
                 [&](const RoomLeftEvent&) { w.WriteU8(kRoomLeft); },
                 [&](const PlayerEnteredEvent& m) {
                   w.WriteU8(kPlayerEntered);
                   WritePlayer(w, m.player);
                 },
                 [&](const PlayerLeftEvent& m) {
                   w.WriteU8(kPlayerLeft);
                   w.WriteI32(m.actorNumber);
                 },
                 [&](const HostSwitchedEvent& m) {
                   w.WriteU8(kHostSwitched);
                   w.WriteI32(m.hostActor);
                 },
                 [&](const PlayerChangedEvent& m) {
                   w.WriteU8(kPlayerChanged);
                   WritePlayer(w, m.player);
                 },
                 [&](const RoomFlagsEvent& m) {
                   w.WriteU8(kRoomFlags);
                   w.WriteBool(m.open);
                   w.WriteBool(m.visible);
                 },
                 [&](const NoticeEvent& m) {
                   w.WriteU8(kNotice);
                   WriteCode(w, m.code);
                   w.WriteString(m.text);
                 },
                 [&](const IncomingTraffic& m) {
                   // The traffic keeps its own kind byte after the sender, so the result has the
                   // same layout as MakeRelayedPacket's.
                   w.WriteU8(kRelayed);
                   w.WriteI32(m.senderActor);
                   WriteTraffic(w, m.message);
                 },
             },
             message);
  return w.Take();
}

// Same scheme as DecodeClientMessage, but with the server's numbering. No kind is exempt from the
// trailing-byte check here, so adding a field to an event, even at the end, makes older readers
// refuse it.
Decoded<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> packet) {
  WireReader r(packet);
  std::uint8_t kind = 0;
  if (!r.ReadU8(kind, "message kind")) return Finish<ServerMessage>(r, std::nullopt, 0);
  std::optional<ServerMessage> out;
  switch (kind) {
    case kWelcome: {
      WelcomeEvent m;
      if (r.ReadU32(m.protocolVersion, "protocol version") &&
          r.ReadString(m.userId, "user id", kMaxWireText)) {
        out = std::move(m);
      }
      break;
    }
    case kRefused: {
      RefusedEvent m;
      if (ReadCode(r, m.code) && r.ReadString(m.text, "refusal text", kMaxWireText) &&
          r.ReadU32(m.serverProtocolVersion, "server protocol version")) {
        out = std::move(m);
      }
      break;
    }
    case kRoomEntered: {
      RoomEnteredEvent m;
      std::uint16_t count = 0;
      if (!(r.ReadBool(m.created, "created flag") && r.ReadString(m.name, "room name", kMaxWireText) &&
            ReadOptions(r, m.options) && r.ReadI32(m.localActor, "local actor") &&
            r.ReadI32(m.hostActor, "host actor") && r.ReadU16(count, "player count"))) {
        break;
      }
      // Refused before the list is built, so the count alone cannot cause a long loop.
      if (count > kMaxWireList) {
        r.Fail(Format("player count {0} is over the limit {1}", count, kMaxWireList));
        break;
      }
      // The first player that fails ends the loop and keeps `out` empty, so a room with part of
      // its players is never handed on.
      bool ok = true;
      for (std::uint16_t i = 0; i < count && ok; ++i) {
        NetPlayer p;
        ok = ReadPlayer(r, p);
        if (ok) m.players.push_back(std::move(p));
      }
      if (ok) out = std::move(m);
      break;
    }
    case kRoomRequestFailed: {
      RoomRequestFailedEvent m;
      std::uint8_t request = 0;
      if (!r.ReadU8(request, "request kind")) break;
      // Same guard as for the rpc target: the byte must be in range before it becomes a
      // RoomRequestKind.
      if (request > static_cast<std::uint8_t>(RoomRequestKind::JoinRandom)) {
        r.Fail(Format("request kind {0} is not create, join or join random", request));
        break;
      }
      m.request = static_cast<RoomRequestKind>(request);
      if (ReadCode(r, m.code) && r.ReadString(m.text, "failure text", kMaxWireText)) out = std::move(m);
      break;
    }
    case kRoomLeft:
      out = RoomLeftEvent{};
      break;
    case kPlayerEntered: {
      PlayerEnteredEvent m;
      if (ReadPlayer(r, m.player)) out = std::move(m);
      break;
    }
    case kPlayerLeft: {
      PlayerLeftEvent m;
      if (r.ReadI32(m.actorNumber, "actor number")) out = m;
      break;
    }
    case kHostSwitched: {
      HostSwitchedEvent m;
      if (r.ReadI32(m.hostActor, "host actor")) out = m;
      break;
    }
    case kPlayerChanged: {
      PlayerChangedEvent m;
      if (ReadPlayer(r, m.player)) out = std::move(m);
      break;
    }
    case kRoomFlags: {
      RoomFlagsEvent m;
      if (r.ReadBool(m.open, "open flag") && r.ReadBool(m.visible, "visible flag")) out = m;
      break;
    }
    case kNotice: {
      NoticeEvent m;
      if (ReadCode(r, m.code) && r.ReadString(m.text, "notice text", kMaxWireText)) out = std::move(m);
      break;
    }
    case kRelayed: {
      IncomingTraffic m;
      // The second kind byte in the packet. The outer one only said that this is relayed; this one
      // selects the body format.
      std::uint8_t trafficKind = 0;
      if (r.ReadI32(m.senderActor, "sender actor") && r.ReadU8(trafficKind, "traffic kind") &&
          ReadTraffic(r, trafficKind, m.message)) {
        out = std::move(m);
      }
      break;
    }
    default:
      r.Fail(Format("unknown message kind {0}", kind));
      break;
  }
  return Finish(r, std::move(out), kind);
}

// These tests let callers sort a header by type without knowing the kind bytes, which are private
// to this source file.
bool TrafficHeader::IsRpc() const {
  return kind == kRpc;
}
bool TrafficHeader::IsSpawn() const {
  return kind == kSpawn;
}
bool TrafficHeader::IsDestroy() const {
  return kind == kDestroy;
}
bool TrafficHeader::IsOwnership() const {
  return kind == kOwnership;
}
bool TrafficHeader::IsStream() const {
  return kind == kStream;
}

// Mirrors ReadTraffic field for field; the fuzz tests hold the two to the same verdicts.
Decoded<TrafficHeader> PeekTraffic(std::span<const std::uint8_t> packet) {
  // Checks a whole packet while keeping only the few fields in the header; arguments, positions
  // and payloads are skipped, not stored. The name is a view into the packet, so the header must
  // not outlive those bytes.
  WireReader r(packet);
  TrafficHeader h;
  bool ok = r.ReadU8(h.kind, "message kind");
  if (ok) {
    switch (h.kind) {
      case kRpc: {
        std::uint8_t target = 0;
        ok = r.ReadI32(h.viewId, "view id") && r.ReadStringView(h.name, "method name", kMaxWireText) &&
             r.ReadU8(target, "rpc target");
        if (ok && target > static_cast<std::uint8_t>(NetTarget::AllBuffered)) {
          // Fail records the text and returns false, so one assignment both stops the parse and
          // sets the reason.
          ok = r.Fail(Format("rpc target {0} is not one of All, Others, Host, AllBuffered", target));
        }
        // Also runs when the target was bad, but `ok` is false by then and Finish receives no
        // header.
        h.target = static_cast<NetTarget>(target);
        // Testing `ok` first keeps an earlier failure and its text from being overwritten by the
        // skip.
        ok = ok && r.SkipValues("rpc argument", kMaxWireList, kMaxWireBlob);
        break;
      }
      case kSpawn: {
        std::int32_t group = 0;
        ok = r.ReadI32(h.viewId, "view id") && r.ReadStringView(h.name, "prefab path", kMaxWireText) &&
             r.SkipVec3("spawn position") && r.SkipQuat("spawn rotation") &&
             r.ReadI32(group, "spawn group") && r.SkipValues("spawn data", kMaxWireList, kMaxWireBlob);
        break;
      }
      case kDestroy:
        ok = r.ReadI32(h.viewId, "view id");
        break;
      case kOwnership:
        ok = r.ReadI32(h.viewId, "view id") && r.ReadI32(h.newOwnerActor, "new owner");
        break;
      case kStream:
        ok = r.ReadI32(h.viewId, "view id") && r.SkipBytes("stream payload", kMaxWireBlob);
        break;
      default:
        ok = r.Fail(Format("unknown message kind {0}", h.kind));
        break;
    }
  }
  // Finish applies the trailing-byte rule here as well. A packet that passes can be relayed as it
  // is, and the receiver's decoder will not stumble over leftovers.
  return Finish(r, ok ? std::optional<TrafficHeader>(h) : std::nullopt, h.kind);
}

// Builds the prefix alone, for use in front of an unchanged traffic packet. The actor goes low
// byte first and must match what ReadI32 expects: sender 300 is 0x12C and gives 32, 44, 1, 0, 0.
std::array<std::uint8_t, 5> RelayHeader(std::int32_t senderActor) {
  // Unsigned, so the shifts work on the plain bit pattern; -1 becomes four 0xFF bytes.
  const auto a = static_cast<std::uint32_t>(senderActor);
  return {kRelayed, static_cast<std::uint8_t>(a & 0xFF), static_cast<std::uint8_t>((a >> 8) & 0xFF),
          static_cast<std::uint8_t>((a >> 16) & 0xFF), static_cast<std::uint8_t>(a >> 24)};
}

// Copies the client's bytes without looking at them, so they should have passed PeekTraffic first.
// The size is one kind byte, four for the actor, then the packet, whose own kind byte lands sixth.
Bytes MakeRelayedPacket(std::int32_t senderActor, std::span<const std::uint8_t> clientTrafficPacket) {
  WireWriter w(5 + clientTrafficPacket.size());
  w.WriteU8(kRelayed);
  w.WriteI32(senderActor);
  w.WriteRaw(clientTrafficPacket);
  return w.Take();
}

// Looks at the first byte only, so a kind returned here says nothing about whether the rest
// decodes.
std::optional<std::uint8_t> PacketKind(std::span<const std::uint8_t> packet) {
  if (packet.empty()) return std::nullopt;
  return packet[0];
}

// Both ends are included: 16 to 20 pass, while 8 (kSetRoomFlags) and 32 (kRelayed) do not. A
// traffic kind added after kStream needs this upper bound moved.
bool IsTrafficKind(std::uint8_t kind) {
  return kind >= kRpc && kind <= kStream;
}

}  // namespace sh
