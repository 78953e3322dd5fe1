// The view rules, case by case, put to both sides: the room's verdict on a packet (what the server
// relays) and a client's check of the same traffic arriving from the same sender (what a peer
// applies). Each case must get the same answer from both, so the two cannot drift apart again.
//
// The room: host 1, members 2 (the client under test), 3 and the actor at the cap. Views: scene
// views 1, 15 and 999, the ghost (20, kept with the host), spawns 1001 (the host's) and 3001
// (actor 3's).

#include <gtest/gtest.h>

#include "netview_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/overloaded.h"
#include "platform/net/room.h"
#include "scripted_server.h"

namespace sh::test {
namespace {

constexpr std::int32_t kCap = kMaxActorNumber;
constexpr std::int32_t kEdgeView = kMaxSceneViewId;

struct Sent {
  std::int32_t sender;
  RoomTraffic traffic;
};

struct Case {
  const char* name;
  std::vector<Sent> before;  // allowed traffic that sets the case up
  Sent probe;
  bool allowed;
};

SpawnMessage Spawn(std::int64_t viewId, std::string path = "Prefabs/Crate") {
  return SpawnMessage{
      static_cast<std::int32_t>(viewId), std::move(path), {}, glm::quat(1.f, 0.f, 0.f, 0.f), 0, {}};
}
OwnershipMessage Give(std::int32_t viewId, std::int32_t to) {
  return OwnershipMessage{viewId, to};
}
StreamMessage Stream(std::int32_t viewId) {
  return StreamMessage{viewId,
                       TransformSync::Encode(TransformSync::Pose{1, {1.f, 2.f, 3.f}, {1.f, 0.f, 0.f, 0.f}})};
}

std::vector<Sent> Setup() {
  return {{1, Spawn(1001)}, {3, Spawn(3001)}};
}

// ---- the server's side: the room's record and its verdict

class ServerSide {
 public:
  ServerSide() {
    room_.name = "R";
    room_.host = 1;
    room_.members = {{1, 1}, {2, 2}, {3, 3}, {kCap, 4}};
    room_.KeepWithHost({kGhostView});
    for (const Sent& s : Setup()) Take(s);
  }
  // The room's verdict, as RoomService asks for it before it relays.
  bool Allows(const Sent& s) const {
    const Bytes packet = Packet(s.traffic);
    const Decoded<TrafficHeader> h = PeekTraffic(packet);
    return h && !room_.Refuse(s.sender, *h.message);
  }
  // Traffic the case needs the room to have taken.
  bool Take(const Sent& s) {
    const Bytes packet = Packet(s.traffic);
    const Decoded<TrafficHeader> h = PeekTraffic(packet);
    if (!h || room_.Refuse(s.sender, *h.message)) return false;
    room_.Apply(s.sender, *h.message);
    return true;
  }

 private:
  static Bytes Packet(const RoomTraffic& t) {
    return EncodeClientMessage(std::visit([](const auto& m) { return ClientMessage(m); }, t));
  }
  Room room_;
};

// ---- the client's side: a peer that receives the traffic and applies it or drops it

class ClientSide {
 public:
  ClientSide() {
    peer_.server.members = {1, 2, 3, kCap};
    AddSceneView(peer_.runtime, "Edge", kEdgeView, false);
    AddSceneView(peer_.runtime, "Ghost", kGhostView, true);
    ok_ = peer_.Enter();
    for (const Sent& s : Setup()) ok_ = ok_ && Take(s);
  }
  bool Ready() const { return ok_; }
  // Whether the peer applied the traffic: it had its effect and nothing was dropped.
  bool Allows(const Sent& s) {
    peer_.log.Clear();
    const std::uint32_t heard = PosesHeard(s.traffic);
    peer_.Deliver(s.sender, s.traffic);
    return Applied(s.traffic, heard) && !peer_.log.ContainsFragment("dropped");
  }
  bool Take(const Sent& s) { return Allows(s); }
  std::string Log() const {
    std::string out;
    for (const LogMessage& m : peer_.log.Messages()) out += m.text + "\n";
    return out;
  }

 private:
  NetView* Find(std::int32_t viewId) { return peer_.Objects().Find(viewId); }
  std::uint32_t PosesHeard(const RoomTraffic& t) {
    const auto* stream = std::get_if<StreamMessage>(&t);
    NetView* view = stream ? Find(stream->viewId) : nullptr;
    TransformSync* sync = view ? view->GetComponent<TransformSync>() : nullptr;
    return sync ? sync->ReceivedCount() : 0;
  }
  bool Applied(const RoomTraffic& t, std::uint32_t posesHeardBefore) {
    return std::visit(Overloaded{
                          [&](const SpawnMessage& m) { return Find(m.viewId) != nullptr; },
                          [&](const DestroyMessage& m) { return Find(m.viewId) == nullptr; },
                          [&](const OwnershipMessage& m) {
                            NetView* view = Find(m.viewId);
                            return view && view->OwnerActor() == m.newOwnerActor;
                          },
                          [&](const StreamMessage&) { return PosesHeard(t) > posesHeardBefore; },
                          [](const RpcMessage&) { return false; },
                      },
                      t);
  }

  ScriptedPeer peer_;
  bool ok_ = false;
};

TEST(ViewRules, ClientAndServerGiveTheSameVerdictOnEveryCase) {
  const Case cases[] = {
      // Spawn ids: the sender's own range, once, up to the actor at the cap.
      {"actor 3 spawns the second id of its range", {}, {3, Spawn(3002)}, true},
      {"actor 3 spawns the last id of its range", {}, {3, Spawn(3999)}, true},
      {"actor 3 spawns 3000, which no actor has", {}, {3, Spawn(3000)}, false},
      {"actor 3 spawns the first id of the next actor", {}, {3, Spawn(4001)}, false},
      {"actor 3 spawns the last id of the actor before", {}, {3, Spawn(2999)}, false},
      {"actor 3 spawns the last scene id", {}, {3, Spawn(kEdgeView)}, false},
      {"actor 3 spawns an id it has used", {}, {3, Spawn(3001)}, false},
      {"the actor at the cap spawns its first id", {}, {kCap, Spawn(FirstSpawnId(kCap))}, true},
      {"the actor at the cap spawns its last id", {}, {kCap, Spawn(LastSpawnId(kCap))}, true},
      {"an actor past the cap spawns", {}, {kCap + 1, Spawn(FirstSpawnId(kCap + 1))}, false},
      // Prefab paths.
      {"a prefab path that climbs out and back", {}, {3, Spawn(3002, "Prefabs/../Prefabs/Crate")}, false},
      {"an absolute prefab path", {}, {3, Spawn(3002, "/Prefabs/Crate")}, false},
      {"a prefab path with an empty part", {}, {3, Spawn(3002, "Prefabs//Crate")}, false},
      // Destroy: the host any view, the owner its spawn.
      {"the host destroys a member's spawn", {}, {1, DestroyMessage{3001}}, true},
      {"the owner destroys its spawn", {}, {3, DestroyMessage{3001}}, true},
      {"a member destroys another member's spawn", {}, {kCap, DestroyMessage{3001}}, false},
      {"a member destroys the host's spawn", {}, {3, DestroyMessage{1001}}, false},
      {"the host destroys a scene view", {}, {1, DestroyMessage{kToolView}}, true},
      {"the holder of a scene view destroys it",
       {{3, Give(kToolView, 3)}},
       {3, DestroyMessage{kToolView}},
       false},
      {"the new owner of a spawn destroys it", {{3, Give(3001, kCap)}}, {kCap, DestroyMessage{3001}}, true},
      // Transfer and takeover.
      {"a member takes the first scene view", {}, {3, Give(kLobbyView, 3)}, true},
      {"a member takes the last scene view", {}, {3, Give(kEdgeView, 3)}, true},
      {"a member takes view 0", {}, {3, Give(0, 3)}, false},
      {"a member takes view 1000", {}, {3, Give(1000, 3)}, false},
      {"a member gives away a scene view it does not hold", {}, {3, Give(kToolView, kCap)}, false},
      {"the holder of a scene view passes it on",
       {{3, Give(kToolView, 3)}},
       {3, Give(kToolView, kCap)},
       true},
      {"the host gives a member's spawn away", {}, {1, Give(3001, kCap)}, true},
      {"the owner gives its spawn to the host", {}, {3, Give(3001, 1)}, true},
      {"a member takes another member's spawn", {}, {kCap, Give(3001, kCap)}, false},
      {"the host gives a view to an actor not in the room", {}, {1, Give(kToolView, 9)}, false},
      {"a member takes the host's ghost", {}, {3, Give(kGhostView, 3)}, false},
      {"the host gives its ghost away", {}, {1, Give(kGhostView, 3)}, false},
      {"the host gives its ghost to itself", {}, {1, Give(kGhostView, 1)}, true},
      // Streams: only from the owner.
      {"the owner streams its spawn", {}, {3, Stream(3001)}, true},
      {"the host streams a member's spawn", {}, {1, Stream(3001)}, false},
      {"the host streams its ghost", {}, {1, Stream(kGhostView)}, true},
      {"a member streams the host's ghost", {}, {3, Stream(kGhostView)}, false},
      {"the new owner streams a spawn given to it", {{1, Give(3001, kCap)}}, {kCap, Stream(3001)}, true},
  };
  for (const Case& c : cases) {
    ServerSide server;
    ClientSide client;
    ASSERT_TRUE(client.Ready()) << c.name << "\n" << client.Log();
    for (const Sent& s : c.before) {
      ASSERT_TRUE(server.Take(s)) << c.name << ": the room refused the set-up";
      ASSERT_TRUE(client.Take(s)) << c.name << ": the client refused the set-up\n" << client.Log();
    }
    EXPECT_EQ(server.Allows(c.probe), c.allowed) << c.name << " (server)";
    EXPECT_EQ(client.Allows(c.probe), c.allowed) << c.name << " (client)\n" << client.Log();
  }
}

}  // namespace
}  // namespace sh::test
