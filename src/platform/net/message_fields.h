#pragma once
// Every protocol message's kind byte and fields, written once. protocol.cpp drives each description
// with a writer, a reader and an in-place checker, so encode, decode and the relay's peek cannot
// disagree: a new field is one line here. Private to protocol.cpp.
//
// A description is `Fields(io, message)`: the fields in wire order, each named as error texts name it.
// `io` offers one call per wire form (I32, Text, Values, ...); the writer reads the message, the
// reader fills it in.

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "platform/net/protocol.h"

namespace sh::wire {

// Packet kind bytes. Client and server kinds are separate spaces; traffic kinds are shared, so the
// server can relay a client's traffic packet unchanged behind a relay header. 0: not a packet.
template <typename M>
inline constexpr std::uint8_t kKindOf = 0;

constexpr std::uint8_t Byte(TrafficKind kind) {
  return static_cast<std::uint8_t>(kind);
}

// clang-format off
template <> inline constexpr std::uint8_t kKindOf<HelloRequest> = 1;
template <> inline constexpr std::uint8_t kKindOf<SetNicknameRequest> = 2;
template <> inline constexpr std::uint8_t kKindOf<SetPropertiesRequest> = 3;
template <> inline constexpr std::uint8_t kKindOf<CreateRoomRequest> = 4;
template <> inline constexpr std::uint8_t kKindOf<JoinRoomRequest> = 5;
template <> inline constexpr std::uint8_t kKindOf<JoinRandomRoomRequest> = 6;
template <> inline constexpr std::uint8_t kKindOf<LeaveRoomRequest> = 7;
template <> inline constexpr std::uint8_t kKindOf<SetRoomFlagsRequest> = 8;
template <> inline constexpr std::uint8_t kKindOf<KeepWithHostRequest> = 9;

template <> inline constexpr std::uint8_t kKindOf<RpcMessage> = Byte(TrafficKind::Rpc);
template <> inline constexpr std::uint8_t kKindOf<SpawnMessage> = Byte(TrafficKind::Spawn);
template <> inline constexpr std::uint8_t kKindOf<DestroyMessage> = Byte(TrafficKind::Destroy);
template <> inline constexpr std::uint8_t kKindOf<OwnershipMessage> = Byte(TrafficKind::Ownership);
template <> inline constexpr std::uint8_t kKindOf<StreamMessage> = Byte(TrafficKind::Stream);

template <> inline constexpr std::uint8_t kKindOf<WelcomeEvent> = 1;
template <> inline constexpr std::uint8_t kKindOf<RefusedEvent> = 2;
template <> inline constexpr std::uint8_t kKindOf<RoomEnteredEvent> = 3;
template <> inline constexpr std::uint8_t kKindOf<RoomRequestFailedEvent> = 4;
template <> inline constexpr std::uint8_t kKindOf<RoomLeftEvent> = 5;
template <> inline constexpr std::uint8_t kKindOf<PlayerEnteredEvent> = 6;
template <> inline constexpr std::uint8_t kKindOf<PlayerLeftEvent> = 7;
template <> inline constexpr std::uint8_t kKindOf<HostSwitchedEvent> = 8;
template <> inline constexpr std::uint8_t kKindOf<PlayerChangedEvent> = 9;
template <> inline constexpr std::uint8_t kKindOf<RoomFlagsEvent> = 10;
template <> inline constexpr std::uint8_t kKindOf<NoticeEvent> = 11;
template <> inline constexpr std::uint8_t kKindOf<IncomingTraffic> = 32;
// clang-format on

// `M` is T or const T: the writer describes a const message, the readers a mutable one.
template <typename M, typename T>
concept Is = std::same_as<std::remove_const_t<M>, T>;

// ---- parts of messages

template <typename Io, Is<RoomOptions> M>
bool Fields(Io& io, M& m) {
  return io.I32(m.maxPlayers, "max players") && io.Bool(m.open, "open flag") &&
         io.Bool(m.visible, "visible flag");
}

template <typename Io, Is<NetPlayer> M>
bool Fields(Io& io, M& m) {
  return io.I32(m.actorNumber, "actor number") && io.Text(m.userId, "user id") &&
         io.Text(m.nickname, "nickname") && io.Properties(m.properties);
}

// ---- client to server

template <typename Io, Is<HelloRequest> M>
bool Fields(Io& io, M& m) {
  // Later versions may add fields after the version; the version alone decides the answer.
  return io.Magic(kProtocolMagic, "hello magic") && io.U32(m.protocolVersion, "protocol version") &&
         io.IgnoreRest();
}

template <typename Io, Is<SetNicknameRequest> M>
bool Fields(Io& io, M& m) {
  return io.Text(m.nickname, "nickname");
}

template <typename Io, Is<SetPropertiesRequest> M>
bool Fields(Io& io, M& m) {
  return io.Properties(m.changes);
}

template <typename Io, Is<CreateRoomRequest> M>
bool Fields(Io& io, M& m) {
  return io.Text(m.name, "room name") && Fields(io, m.options);
}

template <typename Io, Is<JoinRoomRequest> M>
bool Fields(Io& io, M& m) {
  return io.Text(m.name, "room name");
}

template <typename Io, Is<JoinRandomRoomRequest> M>
bool Fields(Io&, M&) {
  return true;
}

template <typename Io, Is<LeaveRoomRequest> M>
bool Fields(Io&, M&) {
  return true;
}

template <typename Io, Is<SetRoomFlagsRequest> M>
bool Fields(Io& io, M& m) {
  return io.Bool(m.open, "open flag") && io.Bool(m.visible, "visible flag");
}

template <typename Io, Is<KeepWithHostRequest> M>
bool Fields(Io& io, M& m) {
  return io.I32List(m.viewIds, "view id");
}

// ---- room traffic (client to server, and relayed behind IncomingTraffic)

template <typename Io, Is<RpcMessage> M>
bool Fields(Io& io, M& m) {
  return io.I32(m.viewId, "view id") && io.Text(m.methodName, "method name") &&
         io.Enum(m.target, "rpc target", NetTarget::AllBuffered,
                 "is not one of All, Others, Host, AllBuffered") &&
         io.Values(m.args, "rpc argument");
}

template <typename Io, Is<SpawnMessage> M>
bool Fields(Io& io, M& m) {
  return io.I32(m.viewId, "view id") && io.Text(m.prefabPath, "prefab path") &&
         io.Vec3(m.position, "spawn position") && io.Quat(m.rotation, "spawn rotation") &&
         io.I32(m.group, "spawn group") && io.Values(m.data, "spawn data");
}

template <typename Io, Is<DestroyMessage> M>
bool Fields(Io& io, M& m) {
  return io.I32(m.viewId, "view id");
}

template <typename Io, Is<OwnershipMessage> M>
bool Fields(Io& io, M& m) {
  return io.I32(m.viewId, "view id") && io.I32(m.newOwnerActor, "new owner");
}

template <typename Io, Is<StreamMessage> M>
bool Fields(Io& io, M& m) {
  return io.I32(m.viewId, "view id") && io.Blob(m.payload, "stream payload");
}

// ---- server to client

template <typename Io, Is<WelcomeEvent> M>
bool Fields(Io& io, M& m) {
  return io.U32(m.protocolVersion, "protocol version") && io.Text(m.userId, "user id");
}

template <typename Io, Is<RefusedEvent> M>
bool Fields(Io& io, M& m) {
  return io.Code(m.code) && io.Text(m.text, "refusal text") &&
         io.U32(m.serverProtocolVersion, "server protocol version");
}

template <typename Io, Is<RoomEnteredEvent> M>
bool Fields(Io& io, M& m) {
  return io.Bool(m.created, "created flag") && io.Text(m.name, "room name") && Fields(io, m.options) &&
         io.I32(m.localActor, "local actor") && io.I32(m.hostActor, "host actor") &&
         io.List(m.players, "player");
}

template <typename Io, Is<RoomRequestFailedEvent> M>
bool Fields(Io& io, M& m) {
  return io.Enum(m.request, "request kind", RoomRequestKind::JoinRandom,
                 "is not create, join or join random") &&
         io.Code(m.code) && io.Text(m.text, "failure text");
}

template <typename Io, Is<RoomLeftEvent> M>
bool Fields(Io&, M&) {
  return true;
}

template <typename Io, Is<PlayerEnteredEvent> M>
bool Fields(Io& io, M& m) {
  return Fields(io, m.player);
}

template <typename Io, Is<PlayerLeftEvent> M>
bool Fields(Io& io, M& m) {
  return io.I32(m.actorNumber, "actor number");
}

template <typename Io, Is<HostSwitchedEvent> M>
bool Fields(Io& io, M& m) {
  return io.I32(m.hostActor, "host actor");
}

template <typename Io, Is<PlayerChangedEvent> M>
bool Fields(Io& io, M& m) {
  return Fields(io, m.player);
}

template <typename Io, Is<RoomFlagsEvent> M>
bool Fields(Io& io, M& m) {
  return io.Bool(m.open, "open flag") && io.Bool(m.visible, "visible flag");
}

template <typename Io, Is<NoticeEvent> M>
bool Fields(Io& io, M& m) {
  return io.Code(m.code) && io.Text(m.text, "notice text");
}

// The sender, then the client's traffic packet unchanged (its own kind byte first).
template <typename Io, Is<IncomingTraffic> M>
bool Fields(Io& io, M& m) {
  return io.I32(m.senderActor, "sender actor") && io.OneOf(m.message, "traffic kind");
}

}  // namespace sh::wire
