/*
 * Turns client and server messages into packets and back, driven by one description per message:
 * the Fields overload in message_fields.h. FieldWriter runs a description to write, FieldReader to
 * read with checks, and FieldChecker to check room traffic without copying it. A packet starts
 * with a kind byte; Encode writes it from the variant's current alternative, and Decode uses it to
 * pick the alternative to fill. Both decoding paths end in Finish, which refuses leftover bytes
 * and makes sure a failure carries an error text. The relay functions work on raw packets, so a
 * client's traffic can be passed on without being encoded again.
 */
#include "platform/net/protocol.h"

#include <type_traits>

#include "platform/core/format.h"
#include "platform/net/message_fields.h"
#include "platform/net/wire_codec.h"

namespace sh {

namespace {

using wire::Fields;
using wire::kKindOf;

// A type added to PropertyValue also needs a case in ReadProperties; otherwise it is written here
// and refused on arrival.
Value ToValue(const PropertyValue& p) {
  return std::visit([](const auto& v) { return Value(v); }, p);
}

void WriteProperties(WireWriter& w, const PropertyMap& properties) {
  // The count goes out as 16 bits and ReadProperties takes at most kMaxWireList (4096) entries, so
  // callers must keep the map within that.
  w.WriteU16(static_cast<std::uint16_t>(properties.size()));
  for (const auto& [key, value] : properties) {
    w.WriteString(key);
    w.WriteValue(ToValue(value));
  }
}

bool ReadProperties(WireReader& r, PropertyMap& out) {
  const std::size_t at = r.Offset();
  std::uint16_t count = 0;
  if (!r.ReadU16(count, "property count")) return false;
  // Checked before the loop, so the packet's claim cannot drive more than 4096 rounds: 4096
  // passes, 4097 fails.
  if (count > kMaxWireList)
    return r.Fail(Format("property count at byte {0} is {1} (limit {2})", at, count, kMaxWireList));
  out.clear();
  for (std::uint16_t i = 0; i < count; ++i) {
    std::string key;
    if (!r.ReadString(key, "property key", kMaxWireText)) return false;
    Value value;
    const std::size_t valueAt = r.Offset();
    if (!r.ReadValue(value, FieldName::Quoted("property", key), kMaxWireText)) return false;
    PropertyValue property;
    // A Value can be of more kinds than a property may have. The four property types are copied
    // across and the default case refuses the rest, naming the kind found.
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
      default:
        return r.Fail(
            Format("property \"{0}\" at byte {1} is a {2}; properties are int, float, bool or string", key,
                   valueAt, ToString(KindOf(value))));
    }
    // emplace keeps the first entry and reports false for a repeated key, which fails the whole
    // packet. The key may already be moved from by then, so the message cannot quote it.
    if (!out.emplace(std::move(key), std::move(property)).second) {
      return r.Fail(Format("property key at byte {0} appears twice", valueAt));
    }
  }
  return true;
}

// Writes each described field.
class FieldWriter {
 public:
  explicit FieldWriter(WireWriter& w) : w_(w) {}

  template <typename M>
  void Write(const M& message) {
    // Kind 0 marks a type without an entry, so a forgotten message stops the build instead of
    // going out with a meaningless first byte.
    static_assert(kKindOf<M> != 0, "a message needs its kind byte in message_fields.h");
    w_.WriteU8(kKindOf<M>);
    Fields(*this, message);
  }

  // These methods mirror FieldReader's names and bool results so that one description serves both
  // directions. The field name matters only to the reader's error texts, so it is ignored here.
  bool U32(std::uint32_t v, const FieldName&) { return Put(&WireWriter::WriteU32, v); }
  bool I32(std::int32_t v, const FieldName&) { return Put(&WireWriter::WriteI32, v); }
  bool Bool(bool v, const FieldName&) { return Put(&WireWriter::WriteBool, v); }
  bool Text(std::string_view v, const FieldName&) { return Put(&WireWriter::WriteString, v); }
  bool Blob(std::span<const std::uint8_t> v, const FieldName&) { return Put(&WireWriter::WriteBytes, v); }
  bool Vec3(const glm::vec3& v, const FieldName&) { return Put(&WireWriter::WriteVec3, v); }
  bool Quat(const glm::quat& v, const FieldName&) { return Put(&WireWriter::WriteQuat, v); }
  bool Values(std::span<const Value> v, const FieldName&) { return Put(&WireWriter::WriteValues, v); }
  bool Properties(const PropertyMap& properties) {
    WriteProperties(w_, properties);
    return true;
  }
  // The signed code travels as its 16-bit pattern, and FieldReader::Code casts it back the same
  // way.
  bool Code(NetErrorCode code) { return Put(&WireWriter::WriteU16, static_cast<std::uint16_t>(code)); }
  // The last valid value and the text about allowed values are for the reader; here the enum just
  // becomes one byte.
  template <typename E>
  bool Enum(E v, const FieldName&, E, std::string_view) {
    return Put(&WireWriter::WriteU8, static_cast<std::uint8_t>(v));
  }
  bool Magic(std::uint32_t magic, const FieldName&) { return Put(&WireWriter::WriteU32, magic); }
  bool IgnoreRest() { return true; }
  bool I32List(std::span<const std::int32_t> items, const FieldName&) {
    w_.WriteU16(static_cast<std::uint16_t>(items.size()));
    for (std::int32_t v : items) w_.WriteI32(v);
    return true;
  }
  // Items are written as bare fields after the count, with no kind byte, because the element type
  // is fixed. OneOf goes through Write instead, so its nested message does carry its own kind
  // byte.
  template <typename T>
  bool List(const std::vector<T>& items, const FieldName&) {
    w_.WriteU16(static_cast<std::uint16_t>(items.size()));
    for (const T& item : items) Fields(*this, item);
    return true;
  }
  template <typename... T>
  bool OneOf(const std::variant<T...>& message, const FieldName&) {
    std::visit([this](const auto& m) { Write(m); }, message);
    return true;
  }

 private:
  // Writing cannot fail: each field is written and the description's chain of && goes on.
  template <typename P, typename V>
  bool Put(void (WireWriter::*write)(P), V&& v) {
    (w_.*write)(std::forward<V>(v));
    return true;
  }

  WireWriter& w_;
};

// Reads each described field with the reader's checks; the first fault stops it.
class FieldReader {
 public:
  explicit FieldReader(WireReader& r) : r_(r) {}
  WireReader& Reader() { return r_; }

  bool U32(std::uint32_t& v, const FieldName& what) { return r_.ReadU32(v, what); }
  bool I32(std::int32_t& v, const FieldName& what) { return r_.ReadI32(v, what); }
  bool Bool(bool& v, const FieldName& what) { return r_.ReadBool(v, what); }
  bool Text(std::string& v, const FieldName& what) { return r_.ReadString(v, what, kMaxWireText); }
  bool Blob(Bytes& v, const FieldName& what) { return r_.ReadBytes(v, what, kMaxWireBlob); }
  bool Vec3(glm::vec3& v, const FieldName& what) { return r_.ReadVec3(v, what); }
  bool Quat(glm::quat& v, const FieldName& what) { return r_.ReadQuat(v, what); }
  // Values may hold strings and byte blocks up to kMaxWireBlob, while ReadProperties holds
  // property values to the smaller kMaxWireText.
  bool Values(std::vector<Value>& v, const FieldName& what) {
    return r_.ReadValues(v, what, kMaxWireList, kMaxWireBlob);
  }
  bool Properties(PropertyMap& properties) { return ReadProperties(r_, properties); }
  // There is no range check: a code this build does not know is kept as it came, and ToString
  // shows it as "Unknown".
  bool Code(NetErrorCode& code) {
    std::uint16_t raw = 0;
    if (!r_.ReadU16(raw, "error code")) return false;
    code = static_cast<NetErrorCode>(static_cast<std::int16_t>(raw));
    return true;
  }
  // Accepts 0 up to and including `last`, so it suits enums without gaps. With
  // NetTarget::AllBuffered (3) as `last`, a raw 3 passes and a raw 4 fails before the cast.
  template <typename E>
  bool Enum(E& v, const FieldName& what, E last, std::string_view allowed) {
    std::uint8_t raw = 0;
    if (!r_.ReadU8(raw, what)) return false;
    if (raw > static_cast<std::uint8_t>(last))
      return r_.Fail(Format("{0} {1} {2}", what.Text(), raw, allowed));
    v = static_cast<E>(raw);
    return true;
  }
  // Here `magic` is the expected value, not an output: the number read is compared with it and
  // then dropped.
  bool Magic(std::uint32_t magic, const FieldName& what) {
    std::uint32_t got = 0;
    if (!r_.ReadU32(got, what)) return false;
    if (got != magic) return r_.Fail(Format("{0} is {1}, not a Shadow Hill client", what.Text(), got));
    return true;
  }
  // Consumes what is left, so Finish does not refuse a message whose description allows trailing
  // bytes.
  bool IgnoreRest() {
    r_.SkipRest();
    return true;
  }
  bool I32List(std::vector<std::int32_t>& out, const FieldName& what) {
    std::uint16_t count = 0;
    if (!Count(count, what)) return false;
    out.clear();
    for (std::uint16_t i = 0; i < count; ++i) {
      std::int32_t v = 0;
      if (!r_.ReadI32(v, what.At(i))) return false;
      out.push_back(v);
    }
    return true;
  }
  // The vector grows only as items decode, with nothing reserved from the count, so a short packet
  // claiming 4096 items fails at the first one it cannot fill.
  template <typename T>
  bool List(std::vector<T>& out, const FieldName& what) {
    std::uint16_t count = 0;
    if (!Count(count, what)) return false;
    out.clear();
    for (std::uint16_t i = 0; i < count; ++i) {
      T item{};
      if (!Fields(*this, item)) return false;
      out.push_back(std::move(item));
    }
    return true;
  }
  // `out` is assigned only once the chosen alternative has decoded completely; on failure it keeps
  // its previous value.
  template <typename... T>
  bool OneOf(std::variant<T...>& out, const FieldName& what) {
    std::uint8_t kind = 0;
    return r_.ReadU8(kind, what) &&
           ReadKind<std::variant<T...>>(*this, kind, what, [&out](auto&& m) { out = std::move(m); });
  }

  // Reads the alternative of Variant whose kind byte is `kind` and hands it to `done`; false with
  // the reader's error, or "unknown <what> <kind>" when no alternative has that kind.
  template <typename Variant, typename Io, typename Done>
  static bool ReadKind(Io& io, std::uint8_t kind, const FieldName& what, Done&& done) {
    // The null pointer only carries the variant's type so that its alternatives can be deduced; it
    // is not dereferenced.
    return ReadKindOf(io, kind, what, done, static_cast<Variant*>(nullptr));
  }

 private:
  bool Count(std::uint16_t& count, const FieldName& what) {
    const FieldName countName = what.With("count");
    if (!r_.ReadU16(count, countName)) return false;
    if (count > kMaxWireList)
      return r_.Fail(Format("{0} {1} is over the limit {2}", countName.Text(), count, kMaxWireList));
    return true;
  }

  template <typename Io, typename Done, typename... T>
  static bool ReadKindOf(Io& io, std::uint8_t kind, const FieldName& what, Done& done, std::variant<T...>*) {
    bool ok = false;
    // Tries the alternatives in order and stops at the first whose kind matches. The comma makes a
    // match count as found even if its fields fail, which keeps "unknown kind" apart from "bad
    // fields". For kind 17 in RoomTraffic, Rpc (16) is passed over, Spawn is read into `ok`, and
    // the rest are skipped.
    const bool found = ((kKindOf<T> == kind && (ok = ReadAs<T>(io, done), true)) || ...);
    if (!found) return io.Reader().Fail(Format("unknown {0} {1}", what.Text(), kind));
    return ok;
  }

  template <typename T, typename Io, typename Done>
  static bool ReadAs(Io& io, Done& done) {
    T message{};
    // A fault in the fields returns before `done` runs, so a half-filled message is not handed on.
    if (!Fields(io, message)) return false;
    done(std::move(message));
    return true;
  }

  WireReader& r_;
};

// The reader's checks and errors without copying anything of variable size out: the relay's
// in-place look at a traffic packet. The one text of a traffic message (method name or prefab path)
// is kept as a view into the packet.
class FieldChecker : public FieldReader {
 public:
  // The methods below hide the base versions rather than override them. They take effect because
  // ReadKind keeps the caller's own Io type and passes it to Fields. Inherited List and OneOf see
  // a plain FieldReader inside, so a traffic message given such a field would have its items
  // copied again.
  FieldChecker(WireReader& r, std::string_view& text) : FieldReader(r), text_(text) {}
  // The message's own string stays empty; the text ends up in the view given to the constructor. A
  // second text field in one message would overwrite the first.
  bool Text(std::string&, const FieldName& what) {
    return Reader().ReadStringView(text_, what, kMaxWireText);
  }
  // The caps here and in Values must stay equal to FieldReader's, or the relay and the full
  // decoder would disagree about a packet.
  bool Blob(Bytes&, const FieldName& what) { return Reader().SkipBytes(what, kMaxWireBlob); }
  bool Values(std::vector<Value>&, const FieldName& what) {
    return Reader().SkipValues(what, kMaxWireList, kMaxWireBlob);
  }

 private:
  std::string_view& text_;
};

// Success needs both a decoded message and no bytes left over. If bytes remain, ExpectEnd records
// that as the reader's error and the message is dropped.
template <typename T>
Decoded<T> Finish(WireReader& r, std::optional<T> message, std::uint8_t kind) {
  Decoded<T> result;
  if (message && r.Remaining() == 0) {
    result.message = std::move(message);
    return result;
  }
  if (message) {
    const std::string what = Format("message kind {0}", kind);
    r.ExpectEnd(FieldName(what));
  }
  // The fallback text keeps `error` filled even if the reader recorded no fault of its own.
  result.error = r.Failed() ? r.Error() : Format("message kind {0} did not decode", kind);
  return result;
}

template <typename Variant>
Bytes Encode(const Variant& message) {
  WireWriter w(64);
  FieldWriter io(w);
  std::visit([&io](const auto& m) { io.Write(m); }, message);
  return w.Take();
}

// The result of ReadKind can be ignored because `out` is set only on success. For an empty packet
// the kind read fails, `kind` stays 0, and Finish returns the reader's error.
template <typename Variant>
Decoded<Variant> Decode(std::span<const std::uint8_t> packet) {
  WireReader r(packet);
  FieldReader io(r);
  const FieldName kindName("message kind");
  std::uint8_t kind = 0;
  std::optional<Variant> out;
  if (r.ReadU8(kind, kindName)) {
    FieldReader::ReadKind<Variant>(io, kind, kindName, [&out](auto&& m) { out = Variant(std::move(m)); });
  }
  return Finish(r, std::move(out), kind);
}

template <typename... T>
constexpr bool HasKind(std::uint8_t kind, std::variant<T...>*) {
  return ((kKindOf<T> == kind) || ...);
}

}  // namespace

// The switch has no default, so compilers that warn about unhandled enumerators can point out a
// new code. The return after it is reachable, since FieldReader::Code lets through values outside
// the list.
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
// A missing key and a value of another type both give nullopt, with no conversion: a property
// stored as the int 3 is not found by GetFloat. The map's std::less<> lets find take the
// string_view without building a string.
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
// Returns a copy, so the text stays valid after the player's properties change.
std::optional<std::string> NetPlayer::GetString(std::string_view key) const {
  return Property<std::string>(properties, key);
}

Bytes EncodeClientMessage(const ClientMessage& message) {
  return Encode(message);
}

// Only kinds with an alternative in ClientMessage are accepted; another kind byte fails as
// unknown, whatever follows it.
Decoded<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> packet) {
  return Decode<ClientMessage>(packet);
}

Bytes EncodeServerMessage(const ServerMessage& message) {
  return Encode(message);
}

Decoded<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> packet) {
  return Decode<ServerMessage>(packet);
}

// The same descriptions as the decoder, driven by the checker: the two give the same verdicts.
Decoded<TrafficHeader> PeekTraffic(std::span<const std::uint8_t> packet) {
  WireReader r(packet);
  TrafficHeader h;
  // The checker writes the method name or prefab path straight into `h.name`, so the header is
  // usable only while the packet's bytes live.
  FieldChecker io(r, h.name);
  const FieldName kindName("message kind");
  // Only the RoomTraffic alternatives are tried, so another client kind fails here as unknown
  // although DecodeClientMessage would take it. That is why callers ask IsTrafficKind first.
  const bool ok = r.ReadU8(h.kind, kindName) &&
                  FieldReader::ReadKind<RoomTraffic>(io, h.kind, kindName, [&h](const auto& m) {
                    h.viewId = m.viewId;
                    // The compiler keeps each line only for messages that have the field: `target`
                    // for an Rpc, `newOwnerActor` for an Ownership. For other kinds the header
                    // keeps its defaults, All and 0.
                    if constexpr (requires { m.target; }) h.target = m.target;
                    if constexpr (requires { m.newOwnerActor; }) h.newOwnerActor = m.newOwnerActor;
                  });
  return Finish(r, ok ? std::optional<TrafficHeader>(h) : std::nullopt, h.kind);
}

// Lays out by hand the kind and the sender, lowest byte first, and must match what
// MakeRelayedPacket writes. Actor 258 (0x102) gives the kind byte, then 2, 1, 0, 0. The cast to
// unsigned makes the shifts plain bit moves, even for a negative number.
std::array<std::uint8_t, 5> RelayHeader(std::int32_t senderActor) {
  const auto a = static_cast<std::uint32_t>(senderActor);
  return {kKindOf<IncomingTraffic>, static_cast<std::uint8_t>(a & 0xFF),
          static_cast<std::uint8_t>((a >> 8) & 0xFF), static_cast<std::uint8_t>((a >> 16) & 0xFF),
          static_cast<std::uint8_t>(a >> 24)};
}

// The client's packet already begins with its own kind byte, just as OneOf writes a nested
// message, so a prefix is enough for it to decode as IncomingTraffic. The 5 is one kind byte plus
// four for the actor.
Bytes MakeRelayedPacket(std::int32_t senderActor, std::span<const std::uint8_t> clientTrafficPacket) {
  WireWriter w(5 + clientTrafficPacket.size());
  w.WriteU8(kKindOf<IncomingTraffic>);
  w.WriteI32(senderActor);
  w.WriteRaw(clientTrafficPacket);
  return w.Take();
}

// Reports the first byte as it is, without checking that it names a known message.
std::optional<std::uint8_t> PacketKind(std::span<const std::uint8_t> packet) {
  if (packet.empty()) return std::nullopt;
  return packet[0];
}

// Follows the RoomTraffic variant, so an alternative added there is covered at once. Kinds 16 to
// 20 give true; 21 gives false.
bool IsTrafficKind(std::uint8_t kind) {
  return HasKind(kind, static_cast<RoomTraffic*>(nullptr));
}

}  // namespace sh
