#pragma once
// The messages between a game client and the room server, and their wire form (docs/net-protocol.md).
// Each message is one packet: a u8 kind, then its fields. Clients and the server decode with the
// same checks; a packet that does not decode is dropped with the reader's error.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/reflect/value.h"

namespace sh {

// "SHNT": the first four bytes of a hello, so a stray packet is not read as a client.
inline constexpr std::uint32_t kProtocolMagic = 0x544E4853;
inline constexpr std::uint32_t kProtocolVersion = 1;
inline constexpr std::uint16_t kDefaultServerPort = 27960;
// The server's default packet size limit; the client refuses to send more.
inline constexpr std::size_t kDefaultMaxMessageBytes = 64 * 1024;

// Result codes of room requests and notices (16-bit, as the lobby reports them).
enum class NetErrorCode : std::int16_t {
  None = 0,
  NameTaken = 32766,         // create: a room with that name exists
  RoomFull = 32765,          // join: every place is taken
  RoomClosed = 32764,        // join: the room is not open
  ServerFull = 32762,        // create: the server holds its maximum number of rooms
  InvalidRequest = 32761,    // a name, option or field outside its limits
  NoRandomMatch = 32760,     // join random: no open visible room with a free place
  NoSuchRoom = 32758,        // join: no room has that name
  NotAllowed = 32757,        // not in a room, already in one, or not this actor's object
  LimitExceeded = 32756,     // properties, buffered traffic
  RateLimited = 32755,       // too many messages per second
  MessageTooLarge = 32754,   // a packet over the size limit
  Malformed = 32753,         // a packet that does not decode
  ProtocolMismatch = 32752,  // handshake with another protocol version
  HandshakeRequired = 32751,
  ConnectFailed = 32749,   // the client could not reach the server
  ConnectionLost = 32748,  // the link went quiet or was closed by the server
};

std::string_view ToString(NetErrorCode code);

// ENet channel numbers; the in-memory transport keeps the same split.
enum class NetChannel : std::uint8_t { Reliable = 0, Unreliable = 1 };

enum class NetTarget : std::uint8_t { All = 0, Others = 1, Host = 2, AllBuffered = 3 };
std::string_view ToString(NetTarget target);

using PropertyValue = std::variant<std::int32_t, float, bool, std::string>;
using PropertyMap = std::map<std::string, PropertyValue, std::less<>>;

struct RoomOptions {
  std::int32_t maxPlayers = 4;  // 0: the server's maximum
  bool open = true;
  bool visible = true;
  bool operator==(const RoomOptions&) const = default;
};

struct NetPlayer {
  std::int32_t actorNumber = 0;
  std::string userId;
  std::string nickname;
  PropertyMap properties;

  std::optional<std::int32_t> GetInt(std::string_view key) const;
  std::optional<float> GetFloat(std::string_view key) const;
  std::optional<bool> GetBool(std::string_view key) const;
  std::optional<std::string> GetString(std::string_view key) const;
  bool operator==(const NetPlayer&) const = default;
};

// Room traffic: what the networked-object layer sends. The server relays it stamped with the sender.
struct RpcMessage {
  std::int32_t viewId = 0;
  std::string methodName;
  std::vector<Value> args;
  NetTarget target = NetTarget::All;
  bool operator==(const RpcMessage&) const = default;
};
struct SpawnMessage {
  std::int32_t viewId = 0;  // sender's actor x 1000 + n, n in 1..999
  std::string prefabPath;
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};  // on the wire as w, x, y, z
  std::int32_t group = 0;
  std::vector<Value> data;
  bool operator==(const SpawnMessage&) const = default;
};
struct DestroyMessage {
  std::int32_t viewId = 0;
  bool operator==(const DestroyMessage&) const = default;
};
struct OwnershipMessage {
  std::int32_t viewId = 0;
  std::int32_t newOwnerActor = 0;
  bool operator==(const OwnershipMessage&) const = default;
};
// Sent on the unreliable sequenced channel; never buffered.
struct StreamMessage {
  std::int32_t viewId = 0;
  Bytes payload;
  bool operator==(const StreamMessage&) const = default;
};
using RoomTraffic = std::variant<RpcMessage, SpawnMessage, DestroyMessage, OwnershipMessage, StreamMessage>;

// Actor 0 as sender means the room itself (the server's own destroys and ownership hand-backs).
inline constexpr std::int32_t kRoomActor = 0;

struct IncomingTraffic {
  std::int32_t senderActor = 0;
  RoomTraffic message;
  bool operator==(const IncomingTraffic&) const = default;
};

// Client to server.
struct HelloRequest {
  std::uint32_t protocolVersion = kProtocolVersion;
  bool operator==(const HelloRequest&) const = default;
};
struct SetNicknameRequest {
  std::string nickname;
  bool operator==(const SetNicknameRequest&) const = default;
};
// Merged into the player's properties; a key set to a new type replaces the old one.
struct SetPropertiesRequest {
  PropertyMap changes;
  bool operator==(const SetPropertiesRequest&) const = default;
};
struct CreateRoomRequest {
  std::string name;
  RoomOptions options;
  bool operator==(const CreateRoomRequest&) const = default;
};
struct JoinRoomRequest {
  std::string name;
  bool operator==(const JoinRoomRequest&) const = default;
};
struct JoinRandomRoomRequest {
  bool operator==(const JoinRandomRoomRequest&) const = default;
};
struct LeaveRoomRequest {
  bool operator==(const LeaveRoomRequest&) const = default;
};
struct SetRoomFlagsRequest {
  bool open = true;
  bool visible = true;
  bool operator==(const SetRoomFlagsRequest&) const = default;
};
// From the host: scene views that stay with whoever is host (platform/net/view_rules.h). The room
// keeps them so for its life and takes them back from anyone who holds one.
struct KeepWithHostRequest {
  std::vector<std::int32_t> viewIds;
  bool operator==(const KeepWithHostRequest&) const = default;
};
using ClientMessage =
    std::variant<HelloRequest, SetNicknameRequest, SetPropertiesRequest, CreateRoomRequest, JoinRoomRequest,
                 JoinRandomRoomRequest, LeaveRoomRequest, SetRoomFlagsRequest, KeepWithHostRequest,
                 RpcMessage, SpawnMessage, DestroyMessage, OwnershipMessage, StreamMessage>;

// Server to client.
struct WelcomeEvent {
  std::uint32_t protocolVersion = kProtocolVersion;
  std::string userId;
  bool operator==(const WelcomeEvent&) const = default;
};
// The handshake was refused; the server closes the connection after it.
struct RefusedEvent {
  NetErrorCode code = NetErrorCode::None;
  std::string text;
  std::uint32_t serverProtocolVersion = kProtocolVersion;
  bool operator==(const RefusedEvent&) const = default;
};
// The local player is in a room: its state, the members in actor order. Buffered traffic follows it.
struct RoomEnteredEvent {
  bool created = false;
  std::string name;
  RoomOptions options;
  std::int32_t localActor = 0;
  std::int32_t hostActor = 0;
  std::vector<NetPlayer> players;
  bool operator==(const RoomEnteredEvent&) const = default;
};
enum class RoomRequestKind : std::uint8_t { Create = 0, Join = 1, JoinRandom = 2 };
struct RoomRequestFailedEvent {
  RoomRequestKind request = RoomRequestKind::Create;
  NetErrorCode code = NetErrorCode::None;
  std::string text;
  bool operator==(const RoomRequestFailedEvent&) const = default;
};
struct RoomLeftEvent {
  bool operator==(const RoomLeftEvent&) const = default;
};
struct PlayerEnteredEvent {
  NetPlayer player;
  bool operator==(const PlayerEnteredEvent&) const = default;
};
struct PlayerLeftEvent {
  std::int32_t actorNumber = 0;
  bool operator==(const PlayerLeftEvent&) const = default;
};
struct HostSwitchedEvent {
  std::int32_t hostActor = 0;
  bool operator==(const HostSwitchedEvent&) const = default;
};
// A member's nickname or properties changed; carries the whole record.
struct PlayerChangedEvent {
  NetPlayer player;
  bool operator==(const PlayerChangedEvent&) const = default;
};
struct RoomFlagsEvent {
  bool open = true;
  bool visible = true;
  bool operator==(const RoomFlagsEvent&) const = default;
};
// Something this client asked for was refused or dropped (limits, rights).
struct NoticeEvent {
  NetErrorCode code = NetErrorCode::None;
  std::string text;
  bool operator==(const NoticeEvent&) const = default;
};
using ServerMessage = std::variant<WelcomeEvent, RefusedEvent, RoomEnteredEvent, RoomRequestFailedEvent,
                                   RoomLeftEvent, PlayerEnteredEvent, PlayerLeftEvent, HostSwitchedEvent,
                                   PlayerChangedEvent, RoomFlagsEvent, NoticeEvent, IncomingTraffic>;

// Caps on what one packet may claim, so a decoder never allocates for a lie. Policy limits (name
// lengths, property counts) are the server's and are reported with their own codes.
inline constexpr std::size_t kMaxWireText = 4096;         // names, texts, keys
inline constexpr std::size_t kMaxWireBlob = 1024 * 1024;  // string and byte values, stream payloads
inline constexpr std::size_t kMaxWireList = 4096;         // values, properties, players

template <typename T>
struct Decoded {
  std::optional<T> message;
  std::string error;  // set when message is empty
  explicit operator bool() const { return message.has_value(); }
};

Bytes EncodeClientMessage(const ClientMessage& message);
Decoded<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> packet);

Bytes EncodeServerMessage(const ServerMessage& message);
Decoded<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> packet);

// The kind bytes of room traffic, which the relay asks about on every packet. The other kinds
// are in platform/net/message_fields.h with the fields of every message.
enum class TrafficKind : std::uint8_t { Rpc = 16, Spawn = 17, Destroy = 18, Ownership = 19, Stream = 20 };

// What the server needs of a client's traffic packet, read in place (the views point into the
// packet). Accepts and refuses exactly what DecodeClientMessage does, with the same error texts.
struct TrafficHeader {
  std::uint8_t kind = 0;
  std::int32_t viewId = 0;
  NetTarget target = NetTarget::All;  // Rpc
  std::string_view name;              // Rpc method name, Spawn prefab path
  std::int32_t newOwnerActor = 0;     // Ownership
  bool Is(TrafficKind k) const { return kind == static_cast<std::uint8_t>(k); }
  bool IsRpc() const { return Is(TrafficKind::Rpc); }
  bool IsSpawn() const { return Is(TrafficKind::Spawn); }
  bool IsDestroy() const { return Is(TrafficKind::Destroy); }
  bool IsOwnership() const { return Is(TrafficKind::Ownership); }
  bool IsStream() const { return Is(TrafficKind::Stream); }
};
// For a packet whose kind IsTrafficKind.
Decoded<TrafficHeader> PeekTraffic(std::span<const std::uint8_t> packet);

// The relayed form of a traffic packet a client sent: the server prefixes the raw packet with the
// relay kind and the sender's actor, so it is not encoded twice.
Bytes MakeRelayedPacket(std::int32_t senderActor, std::span<const std::uint8_t> clientTrafficPacket);
// The five bytes MakeRelayedPacket puts in front.
std::array<std::uint8_t, 5> RelayHeader(std::int32_t senderActor);

// The kind byte of a packet, for logs ("kind 17"); nullopt for an empty packet.
std::optional<std::uint8_t> PacketKind(std::span<const std::uint8_t> packet);
// True for a client packet kind that is room traffic (may be relayed).
bool IsTrafficKind(std::uint8_t kind);

}  // namespace sh
