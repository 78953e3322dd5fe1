/*
 * Builds fixed lists of messages for both directions of the protocol, returned by value, so a test
 * may change or move from its list without touching another's. The room traffic is written once
 * and used twice: the client list unpacks each item into a message of its own, while the server
 * list wraps it whole with the number of its sender. The players inside the server's events come
 * from one helper, which derives them from the actor number.
 */
#pragma once
// One sample of every protocol message, with awkward contents, for round-trip and fuzz tests.

#include <vector>

#include "platform/net/protocol.h"

namespace sh::testing {

inline NetPlayer SamplePlayer(std::int32_t actor) {
  NetPlayer p;
  p.actorNumber = actor;
  p.userId = "user-" + std::to_string(actor);
  // Actor 2 gets a name with a two-byte UTF-8 letter: three characters but four bytes, which shows
  // up a length counted in characters.
  p.nickname = actor == 2 ? std::string("Zo\xC3\xAB") : std::string("Player") + std::to_string(actor);
  p.properties = {{"SkinID", std::int32_t{3}},
                  {"Difficulty", std::int32_t{1}},
                  {"PlayerSex", std::string("f")},
                  {"IsInGame", false},
                  {"Speed", 1.25f}};
  return p;
}

// Includes the empty cases, an RPC without arguments and a stream without bytes, where a length of
// zero has to survive the round trip.
inline std::vector<RoomTraffic> SampleTraffic() {
  return {
      RpcMessage{15,
                 "SyncAction",
                 {std::int32_t{3}, 2.5f, true, std::string("door"), glm::vec3(1, 2, 3), Bytes{9, 8}},
                 NetTarget::AllBuffered},
      RpcMessage{1, "LoadLevel", {}, NetTarget::Host},
      SpawnMessage{2001,
                   "Prefabs/Player",
                   glm::vec3(-1.f, 0.f, 4.5f),
                   glm::quat(0.7f, 0.f, 0.7f, 0.f),
                   3,
                   {std::int32_t{7}, std::string("skin")}},
      DestroyMessage{2001},
      OwnershipMessage{15, 2},
      StreamMessage{2001, Bytes{1, 2, 3, 4, 5}},
      StreamMessage{2002, Bytes{}},
  };
}

// Properties and the keep list appear both filled and empty.
inline std::vector<ClientMessage> SampleClientMessages() {
  std::vector<ClientMessage> out = {
      HelloRequest{kProtocolVersion},
      SetNicknameRequest{"Ghost Hunter"},
      SetPropertiesRequest{
          {{"SkinID", std::int32_t{2}}, {"IsInGame", true}, {"PlayerSex", std::string("m")}}},
      SetPropertiesRequest{},
      CreateRoomRequest{"ABC12", RoomOptions{4, true, false}},
      JoinRoomRequest{"XYZ07"},
      JoinRandomRoomRequest{},
      LeaveRoomRequest{},
      SetRoomFlagsRequest{false, true},
      KeepWithHostRequest{{20, 999, 1}},
      KeepWithHostRequest{},
  };
  for (RoomTraffic& t : SampleTraffic()) {
    // The traffic types are direct alternatives of ClientMessage, so the inner variant has to be
    // opened first. Moving is fine because the list is a temporary that lives until the loop ends.
    out.push_back(std::visit([](auto&& m) { return ClientMessage(std::move(m)); }, std::move(t)));
  }
  return out;
}

inline std::vector<ServerMessage> SampleServerMessages() {
  std::vector<ServerMessage> out = {
      WelcomeEvent{kProtocolVersion, "user-17"},
      RefusedEvent{NetErrorCode::ProtocolMismatch, "protocol 9 is not spoken here", kProtocolVersion},
      RoomEnteredEvent{true, "ABC12", RoomOptions{4, true, true}, 1, 1, {SamplePlayer(1)}},
      RoomEnteredEvent{
          false, "ABC12", RoomOptions{4, false, false}, 3, 2, {SamplePlayer(2), SamplePlayer(3)}},
      RoomRequestFailedEvent{RoomRequestKind::JoinRandom, NetErrorCode::NoRandomMatch, "no room"},
      RoomLeftEvent{},
      PlayerEnteredEvent{SamplePlayer(4)},
      PlayerLeftEvent{4},
      HostSwitchedEvent{2},
      PlayerChangedEvent{SamplePlayer(2)},
      RoomFlagsEvent{false, false},
      NoticeEvent{NetErrorCode::RateLimited, "slow down"},
  };
  for (RoomTraffic& t : SampleTraffic()) out.push_back(IncomingTraffic{2, std::move(t)});
  // The same kind of message again, this time with kRoomActor in place of a player's number as its
  // sender.
  out.push_back(IncomingTraffic{kRoomActor, DestroyMessage{3001}});
  return out;
}

}  // namespace sh::testing
