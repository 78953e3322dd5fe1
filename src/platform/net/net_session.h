#pragma once
// NetSession: the game's one door to the multiplayer service. Connects to a room server (or runs an
// offline room of one), enters rooms, keeps the member list, and carries room traffic for the
// networked-object layer.
//
// Threading and timing: every callback fires inside DeliverMessages, on the frame thread, and
// nowhere else; requests made in a frame go out at that frame's NetworkSend. Callbacks may call any
// method of the session (leave, create again, disconnect) but must not destroy it.
//
// Own traffic: the server never sends a peer's traffic back to it, online or offline. The
// networked-object layer runs its local copy of an All, AllBuffered (or, on the host, Host) call at
// once inside the send. With SetLoopback(true) the session instead hands the sender's own copies of
// those calls, and of its spawns, destroys and ownership changes, to onTraffic at the next
// DeliverMessages, the same way online and offline. Streams are never looped back.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/frame_system.h"
#include "platform/core/log.h"
#include "platform/net/net_transport.h"
#include "platform/net/protocol.h"

namespace sh {

enum class NetSessionState {
  Disconnected,
  Connecting,  // transport connecting or handshake under way
  Connected,   // on the server; may be in a room
  Offline,     // a local room of one; no server
};

struct NetRoomInfo {
  std::string name;
  std::int32_t playerCount = 0;
  std::int32_t maxPlayers = 0;
  bool open = true;
  bool visible = true;
  bool offline = false;
};

class NetSession : public FrameSystem {
 public:
  // `transport` is null for a session that only ever plays offline.
  NetSession(Log& log, std::unique_ptr<NetTransport> transport);
  ~NetSession() override;
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;

  // ---- connection
  // Leaves offline mode if it is on. False when already connecting or connected, or when the
  // address is unusable (then onDisconnected follows with ConnectFailed).
  bool Connect(std::string_view address);
  void Disconnect();
  // A local room of one with no server: CreateRoom then works at once (state now, callbacks at the
  // next DeliverMessages); joins fail like a server with no rooms. Disconnects first if connected.
  void StartOffline();
  NetSessionState State() const { return state_; }
  // On a server, handshake done. False in offline mode.
  bool IsConnected() const { return state_ == NetSessionState::Connected; }
  bool IsOffline() const { return state_ == NetSessionState::Offline; }

  // ---- rooms. Each returns false when it cannot be asked now (not connected, already in a room or
  // asking, not in a room); an accepted request ends in exactly one success or failure callback.
  bool CreateRoom(std::string_view name, const RoomOptions& options = {});
  bool JoinRoom(std::string_view name);
  bool JoinRandomRoom();
  bool LeaveRoom();
  bool SetRoomOpen(bool open);
  bool SetRoomVisible(bool visible);

  bool InRoom() const { return room_.has_value(); }
  std::optional<NetRoomInfo> CurrentRoom() const;
  // Members in actor order, the local player included.
  const std::vector<NetPlayer>& Players() const { return players_; }
  const NetPlayer* FindPlayer(std::int32_t actorNumber) const;
  // Nickname, user id (empty until connected), actor number (0 outside a room), properties.
  const NetPlayer& LocalPlayer() const { return local_; }
  bool IsHost() const { return room_ && local_.actorNumber == hostActor_; }
  std::int32_t HostActor() const { return room_ ? hostActor_ : 0; }
  // Moves on every room entry and exit: tells the room a callback is about from the one now.
  std::uint64_t RoomSerial() const { return roomSerial_; }

  // Kept while disconnected; sent when connected and presented to every room entered. A value
  // the server would refuse (player_limits.h) is refused here, logged, and not kept: false.
  bool SetNickname(std::string nickname);
  bool SetLocalProperty(std::string key, PropertyValue value);

  // ---- room traffic. False when not in a room or the packet is too large.
  bool SendRpc(RpcMessage message);
  bool SendSpawn(SpawnMessage message);
  bool SendDestroy(std::int32_t viewId);
  bool SendOwnership(std::int32_t viewId, std::int32_t newOwnerActor);
  bool SendStream(std::int32_t viewId, Bytes payload);
  // The host's word to the room that these scene views stay with it (platform/net/view_rules.h);
  // the server refuses it from anyone else. Offline there is nobody to tell: true, nothing sent.
  bool SendKeepWithHost(std::vector<std::int32_t> viewIds);
  void SetLoopback(bool on) { loopback_ = on; }
  bool Loopback() const { return loopback_; }

  // ---- frame steps
  void DeliverMessages() override;
  void NetworkSend() override;

  // ---- callbacks (fired only in DeliverMessages)
  Event<> onConnected;
  Event<NetErrorCode, const std::string&> onDisconnected;  // None when the game asked for it
  Event<const std::string&> onRoomCreated;                 // then onRoomJoined, for the creator
  Event<const std::string&> onRoomJoined;                  // every entry into a room
  Event<NetErrorCode, const std::string&> onCreateRoomFailed;
  Event<NetErrorCode, const std::string&> onJoinRoomFailed;
  Event<NetErrorCode, const std::string&> onJoinRandomFailed;
  Event<> onLeftRoom;
  Event<const NetPlayer&> onPlayerEntered;
  Event<const NetPlayer&> onPlayerLeft;
  Event<const NetPlayer&> onHostSwitched;                  // the new host
  Event<const NetPlayer&> onPlayerPropertiesChanged;       // nickname or properties, local player too
  Event<> onRoomPropertiesChanged;                         // open or visible
  Event<NetErrorCode, const std::string&> onServerNotice;  // a refused operation or dropped traffic
  Event<const IncomingTraffic&> onTraffic;                 // in arrival order

 private:
  void Defer(std::function<void()> call) { deferred_.push_back(std::move(call)); }
  void RunDeferred();
  void Handle(TransportEvent& event);
  void Handle(const ServerMessage& message);
  void Handle(const RoomEnteredEvent& m);
  void Handle(const RoomRequestFailedEvent& m);
  void HandleInRoom(const ServerMessage& message);
  void ClearRoom();
  void BecomeDisconnected();
  void PublishRoomFlags();
  void SendToServer(const ClientMessage& message, NetChannel channel = NetChannel::Reliable);
  bool SendTraffic(RoomTraffic traffic, bool loopsBack);
  NetPlayer* MutablePlayer(std::int32_t actorNumber);
  void SyncLocalEntry();

  Log& log_;
  std::unique_ptr<NetTransport> transport_;
  NetSessionState state_ = NetSessionState::Disconnected;
  std::uint64_t generation_ = 0;  // moves on every connect and disconnect
  std::uint64_t roomSerial_ = 0;  // moves on every room entry and exit
  std::string address_;
  std::optional<NetRoomInfo> room_;
  std::vector<NetPlayer> players_;
  NetPlayer local_;
  std::int32_t hostActor_ = 0;
  bool requestPending_ = false;
  int leavesPending_ = 0;
  bool loopback_ = false;
  std::vector<std::function<void()>> deferred_;
  std::vector<TransportEvent> polled_;
};

}  // namespace sh
