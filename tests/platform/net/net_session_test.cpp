/*
 * Drives network sessions through connecting, rooms, traffic, failures and offline play, over an
 * in-memory network or with no transport. A request is queued by a call, leaves in NetworkSend,
 * and its answer becomes a callback in a later DeliverMessages. A recorder turns the callbacks
 * into text lines, so tests can compare both content and order, and taking the lines empties the
 * recorder. Some state changes at once, before its callback, and the tests check the two
 * separately.
 */
#include <gtest/gtest.h>

#include "platform/net/in_memory_network.h"
#include "platform/net/net_session.h"
#include "session_recorder.h"

namespace sh {
namespace {

using Lines = std::vector<std::string>;
using testing::SessionRecorder;

// Peers on one in-memory network, each stepped through its frame's two network steps in turn.
class Peers : public ::testing::Test {
 protected:
  // The recorder is declared after the session it listens to, so it is destroyed first. The arrow
  // operator reaches the session and the dot reaches the recorder's lines.
  struct Peer {
    std::string name;
    std::unique_ptr<NetSession> session;
    std::unique_ptr<SessionRecorder> recorder;
    NetSession* operator->() { return session.get(); }
    Lines Take() { return recorder->Take(); }
  };

  Peer& Add(std::string name) {
    auto p = std::make_unique<Peer>();
    p->name = name;
    // The transport carries the peer's name, which is how a test later picks the link to cut.
    p->session = std::make_unique<NetSession>(log, net.MakeTransport(name));
    p->session->SetNickname(name);
    p->recorder = std::make_unique<SessionRecorder>(*p->session);
    // Peers are held by pointer so that references returned earlier stay valid when the vector
    // grows.
    peers.push_back(std::move(p));
    return *peers.back();
  }

  void Frame() {
    // Peers run in the order they were added, each delivering before it sends. A request therefore
    // leaves in one frame and its answer is delivered in the next, which is why most steps below
    // wait two frames.
    for (auto& p : peers) {
      p->session->DeliverMessages();
      p->session->NetworkSend();
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  Peer& Online(std::string name) {
    Peer& p = Add(std::move(name));
    EXPECT_TRUE(p->Connect("memory"));
    // The first frame brings the transport up and sends the hello; the second delivers the
    // welcome, which is reported as "connected".
    Frames(2);
    EXPECT_EQ(p.Take(), Lines{"connected"});
    return p;
  }

  // host creates `room`, the rest join it by name, everyone's lines cleared.
  void Room(std::string room, std::vector<Peer*> members) {
    ASSERT_TRUE(members[0]->session->CreateRoom(room));
    Frames(2);
    // Members join one at a time with frames between, so their actor numbers follow the list: the
    // first is 1 and host, the next 2, and so on.
    for (std::size_t i = 1; i < members.size(); ++i) {
      ASSERT_TRUE(members[i]->session->JoinRoom(room));
      Frames(2);
    }
    for (Peer* m : members) m->Take();
  }

  Log log;
  // Destroyed in reverse order: the peers go first, then the network their transports came from,
  // then the log that both use.
  InMemoryNetwork net{log};
  std::vector<std::unique_ptr<Peer>> peers;
};

TEST_F(Peers, CallbacksFireOnlyWhenMessagesAreDelivered) {
  Peer& a = Add("Ann");
  ASSERT_TRUE(a->Connect("memory"));
  EXPECT_EQ(a->State(), NetSessionState::Connecting);
  // Sending alone must not raise a callback, even while connecting.
  a->NetworkSend();
  EXPECT_TRUE(a.Take().empty());
  a->DeliverMessages();  // transport up: the hello goes out at the next send
  a->NetworkSend();
  EXPECT_TRUE(a.Take().empty());
  a->DeliverMessages();
  EXPECT_EQ(a.Take(), Lines{"connected"});
  EXPECT_TRUE(a->IsConnected());
  EXPECT_FALSE(a->LocalPlayer().userId.empty());

  ASSERT_TRUE(a->CreateRoom("ABC12"));
  EXPECT_FALSE(a->CreateRoom("OTHER"));  // one request at a time
  a->NetworkSend();
  EXPECT_FALSE(a->InRoom());  // the answer is on its way, not yet delivered
  EXPECT_TRUE(a.Take().empty());
  a->DeliverMessages();
  EXPECT_EQ(a.Take(), (Lines{"created ABC12", "joined ABC12"}));
}

// Bob and Cat ask in the same frame, and Bob is stepped first, so he becomes actor 2 and Cat 3.
// Someone joining is not told "entered" about those already inside; they come with the room's
// member list.
TEST_F(Peers, CreateAndJoinGiveTheRoomAndMembersInActorOrder) {
  Peer& a = Online("Ann");
  Peer& b = Online("Bob");
  Peer& c = Online("Cat");
  ASSERT_TRUE(a->CreateRoom("ABC12", RoomOptions{4, true, true}));
  Frames(2);
  ASSERT_TRUE(b->JoinRoom("ABC12"));
  ASSERT_TRUE(c->JoinRandomRoom());
  Frames(2);
  EXPECT_EQ(a.Take(), (Lines{"created ABC12", "joined ABC12", "entered 2 Bob", "entered 3 Cat"}));
  EXPECT_EQ(b.Take(), (Lines{"joined ABC12", "entered 3 Cat"}));
  EXPECT_EQ(c.Take(), (Lines{"joined ABC12"}));

  for (Peer* p : {&a, &b, &c}) {
    std::optional<NetRoomInfo> room = p->session->CurrentRoom();
    ASSERT_TRUE(room);
    EXPECT_EQ(room->name, "ABC12");
    EXPECT_EQ(room->playerCount, 3);
    EXPECT_EQ(room->maxPlayers, 4);
    EXPECT_TRUE(room->open && room->visible && !room->offline);
    ASSERT_EQ(p->session->Players().size(), 3u);
    EXPECT_EQ(p->session->Players()[0].nickname, "Ann");
    EXPECT_EQ(p->session->Players()[1].nickname, "Bob");
    EXPECT_EQ(p->session->Players()[2].nickname, "Cat");
    EXPECT_EQ(p->session->HostActor(), 1);
  }
  EXPECT_TRUE(a->IsHost());
  EXPECT_FALSE(b->IsHost());
  EXPECT_EQ(c->LocalPlayer().actorNumber, 3);
  EXPECT_NE(a->LocalPlayer().userId, b->LocalPlayer().userId);
  EXPECT_EQ(b->FindPlayer(1)->userId, a->LocalPlayer().userId);
}

TEST_F(Peers, NicknameAndPropertiesSetWhileAwayArePresentedOnceInARoom) {
  Peer& a = Online("Ann");
  // Added but not connected yet, so the properties below are stored locally first and presented
  // later.
  Peer& b = Add("Bob");
  b->SetLocalProperty("SkinID", std::int32_t{5});
  b->SetLocalProperty("PlayerSex", std::string("m"));
  b->SetLocalProperty("IsInGame", false);
  EXPECT_EQ(b->LocalPlayer().GetInt("SkinID"), 5);
  ASSERT_TRUE(b->Connect("memory"));
  Frames(2);
  Room("R", {&a, &b});

  const NetPlayer* seen = a->FindPlayer(2);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->nickname, "Bob");
  EXPECT_EQ(seen->GetInt("SkinID"), 5);
  EXPECT_EQ(seen->GetString("PlayerSex"), "m");
  EXPECT_EQ(seen->GetBool("IsInGame"), false);

  b->SetLocalProperty("IsInGame", true);
  // The sender's own entry changes before anything is sent, yet "changed" comes to Bob as well as
  // to Ann once the server has passed it on.
  EXPECT_EQ(b->FindPlayer(2)->GetBool("IsInGame"), true);  // the local entry at once
  Frames(2);
  EXPECT_EQ(a.Take(), Lines{"changed 2 Bob"});
  EXPECT_EQ(b.Take(), Lines{"changed 2 Bob"});
  EXPECT_EQ(a->FindPlayer(2)->GetBool("IsInGame"), true);

  // A late joiner sees the newest values.
  Peer& c = Online("Cat");
  ASSERT_TRUE(c->JoinRoom("R"));
  Frames(2);
  EXPECT_EQ(c->FindPlayer(2)->GetBool("IsInGame"), true);
  EXPECT_EQ(c->FindPlayer(1)->nickname, "Ann");
}

// The lobby's answers to refusals run inside the failure callbacks.
TEST_F(Peers, FailureCallbacksMayAskAgainAtOnce) {
  Peer& a = Online("Ann");
  Peer& b = Online("Bob");
  Peer& c = Online("Cat");
  ASSERT_TRUE(a->CreateRoom("ABC12"));
  Frames(2);
  a.Take();

  b->onCreateRoomFailed.Add([&](NetErrorCode code, const std::string&) {
    if (code == NetErrorCode::NameTaken) {
      // This only works if the session has closed the failed request before it calls back, since a
      // second request is refused while one is pending.
      EXPECT_TRUE(b->CreateRoom("XYZ34", RoomOptions{4, true, false}));
    }
  });
  ASSERT_TRUE(b->CreateRoom("ABC12"));
  // Three frames: the request leaves in the first, the refusal arrives in the second and the new
  // request goes out in that same frame's send, and its answer arrives in the third.
  Frames(3);
  EXPECT_EQ(b.Take(), (Lines{"create failed 32766", "created XYZ34", "joined XYZ34"}));

  ASSERT_TRUE(a->SetRoomOpen(false));
  Frames(2);
  EXPECT_EQ(a.Take(), Lines{"room closed visible"});
  c->onJoinRandomFailed.Add([&](NetErrorCode code, const std::string&) {
    if (code == NetErrorCode::NoRandomMatch) {
      EXPECT_TRUE(c->CreateRoom("NEW56"));
    }
  });
  ASSERT_TRUE(c->JoinRandomRoom());  // ABC12 closed, XYZ34 hidden
  Frames(3);
  EXPECT_EQ(c.Take(), (Lines{"random failed 32760", "created NEW56", "joined NEW56"}));

  ASSERT_TRUE(c->LeaveRoom());
  // Asked directly after leaving, with no frame between. A leave does not block the next request,
  // and its callback still comes before the join's answer.
  ASSERT_TRUE(c->JoinRoom("ABC12"));
  Frames(3);
  EXPECT_EQ(c.Take(), (Lines{"left room", "join failed 32764"}));
}

TEST_F(Peers, WhenTheHostLeavesTheLowestRemainingActorIsHost) {
  Peer& a = Online("Ann");
  Peer& b = Online("Bob");
  Peer& c = Online("Cat");
  Room("R", {&a, &b, &c});
  ASSERT_TRUE(a->LeaveRoom());
  // The session is out of the room immediately; the "left room" line has to wait for a delivery.
  EXPECT_FALSE(a->InRoom());
  Frames(2);
  EXPECT_EQ(a.Take(), Lines{"left room"});
  // The departure is reported before the new host, so a listener does not see a new host while the
  // old one still seems present.
  EXPECT_EQ(b.Take(), (Lines{"left 1 Ann", "host 2 Bob"}));
  EXPECT_EQ(c.Take(), (Lines{"left 1 Ann", "host 2 Bob"}));
  EXPECT_TRUE(b->IsHost());
  EXPECT_FALSE(c->IsHost());
  EXPECT_EQ(c->CurrentRoom()->playerCount, 2);
}

// Bob is actor 2 and sends to each kind of target. Ann, the host, gets all five messages; Cat gets
// the same list without the one for the host.
TEST_F(Peers, RoomTrafficReachesOthersStampedAndInOrder) {
  Peer& a = Online("Ann");
  Peer& b = Online("Bob");
  Peer& c = Online("Cat");
  Room("R", {&a, &b, &c});
  ASSERT_TRUE(b->SendRpc(RpcMessage{15, "SyncAction", {std::int32_t{1}}, NetTarget::All}));
  ASSERT_TRUE(b->SendRpc(RpcMessage{15, "Second", {}, NetTarget::Others}));
  ASSERT_TRUE(b->SendRpc(RpcMessage{15, "ToHost", {}, NetTarget::Host}));
  ASSERT_TRUE(b->SendSpawn(SpawnMessage{2001, "Prefabs/Player", {}, {1, 0, 0, 0}, 0, {}}));
  ASSERT_TRUE(b->SendStream(2001, Bytes{1, 2, 3}));
  Frames(2);
  EXPECT_EQ(a.Take(), (Lines{"from 2: rpc 15 SyncAction", "from 2: rpc 15 Second", "from 2: rpc 15 ToHost",
                             "from 2: spawn 2001 Prefabs/Player", "from 2: stream 2001 3"}));
  EXPECT_EQ(c.Take(), (Lines{"from 2: rpc 15 SyncAction", "from 2: rpc 15 Second",
                             "from 2: spawn 2001 Prefabs/Player", "from 2: stream 2001 3"}));
  EXPECT_TRUE(b.Take().empty());  // no echo: the sender ran its own copy
}

TEST_F(Peers, LoopbackHandsTheSenderItsOwnCopiesAtTheNextDelivery) {
  Peer& a = Online("Ann");
  Peer& b = Online("Bob");
  Room("R", {&a, &b});
  // With loopback on, a sender receives what its target includes: All and AllBuffered come back,
  // Others does not, and Host does only if the sender is host. Ownership changes come back too,
  // but streams do not.
  b->SetLoopback(true);
  a->SetLoopback(true);
  b->SendRpc(RpcMessage{1, "All", {}, NetTarget::All});
  b->SendRpc(RpcMessage{1, "Others", {}, NetTarget::Others});
  b->SendRpc(RpcMessage{1, "HostFromGuest", {}, NetTarget::Host});
  b->SendRpc(RpcMessage{1, "Buffered", {}, NetTarget::AllBuffered});
  b->SendStream(15, Bytes{1});
  a->SendRpc(RpcMessage{1, "HostFromHost", {}, NetTarget::Host});
  a->SendOwnership(15, 2);
  EXPECT_TRUE(b.Take().empty());
  // Neither peer calls NetworkSend in this test after the room is set up, so these lines can only
  // come from the sessions' own queues.
  b->DeliverMessages();
  EXPECT_EQ(b.Take(), (Lines{"from 2: rpc 1 All", "from 2: rpc 1 Buffered"}));
  a->DeliverMessages();
  EXPECT_EQ(a.Take(), (Lines{"from 1: rpc 1 HostFromHost", "from 1: owner 15 2"}));
}

TEST_F(Peers, LateJoinerGetsBufferedTrafficInOrderAndALeaversObjectsAreDestroyed) {
  Peer& a = Online("Ann");
  Peer& b = Online("Bob");
  Room("R", {&a, &b});
  b->SendSpawn(SpawnMessage{2001, "Prefabs/Player", {}, {1, 0, 0, 0}, 0, {}});
  a->SendRpc(RpcMessage{15, "RPC_UpdateAmplitude", {std::int32_t{1}}, NetTarget::AllBuffered});
  b->SendRpc(RpcMessage{15, "RPC_UpdateFrequency", {std::int32_t{2}}, NetTarget::AllBuffered});
  // Sent to All without buffering, so those present get it and Cat, who joins later, does not.
  a->SendRpc(RpcMessage{15, "NotKept", {}, NetTarget::All});
  Frames(2);
  a.Take();
  b.Take();

  Peer& c = Online("Cat");
  ASSERT_TRUE(c->JoinRoom("R"));
  Frames(2);
  // In the order the server got them: Ann's frame flushed before Bob's.
  EXPECT_EQ(c.Take(), (Lines{"joined R", "from 1: rpc 15 RPC_UpdateAmplitude",
                             "from 2: spawn 2001 Prefabs/Player", "from 2: rpc 15 RPC_UpdateFrequency"}));

  ASSERT_TRUE(b->LeaveRoom());
  Frames(2);
  // The destroy is stamped 0, which is no player's number, and comes before "left", so the player
  // is still known while its objects are removed.
  EXPECT_EQ(c.Take(), (Lines{"from 0: destroy 2001", "left 2 Bob"}));
  Peer& d = Online("Dan");
  ASSERT_TRUE(d->JoinRoom("R"));
  Frames(2);
  // Bob's departure also took his buffered call with it; Dan is replayed only what Ann sent.
  EXPECT_EQ(d.Take(), (Lines{"joined R", "from 1: rpc 15 RPC_UpdateAmplitude"}));
}

TEST_F(Peers, ALostLinkIsALeaveForTheRoomAndADisconnectForThePeer) {
  Peer& a = Online("Ann");
  Peer& b = Online("Bob");
  Room("R", {&a, &b});
  b->SendSpawn(SpawnMessage{2001, "Prefabs/Player", {}, {1, 0, 0, 0}, 0, {}});
  Frames(2);
  a.Take();
  ASSERT_TRUE(net.Cut("Bob"));
  // One frame is enough, because a cut link needs no request to be sent first.
  Frames(1);
  EXPECT_EQ(a.Take(), (Lines{"from 0: destroy 2001", "left 2 Bob"}));
  EXPECT_EQ(b.Take(), (Lines{"disconnected 32748"}));
  EXPECT_EQ(b->State(), NetSessionState::Disconnected);
  EXPECT_FALSE(b->InRoom());
  // The user id belongs to one connection and is cleared with it, unlike the nickname.
  EXPECT_TRUE(b->LocalPlayer().userId.empty());
  EXPECT_EQ(b->LocalPlayer().nickname, "Bob");  // kept for the next connection
  // It can come back.
  ASSERT_TRUE(b->Connect("memory"));
  // A second attempt while the first is still under way is refused.
  ASSERT_TRUE(b->Connect("memory") == false);
  Frames(2);
  ASSERT_TRUE(b->JoinRoom("R"));
  Frames(2);
  EXPECT_EQ(b.Take(), (Lines{"connected", "joined R"}));
  // Bob was actor 2 before. Numbers are not handed out again in the same room, so a returning
  // player counts as new.
  EXPECT_EQ(b->LocalPlayer().actorNumber, 3);
}

// A flood of traffic spends the budget; the room requests after it still end in a callback, so
// the session is never left waiting for an answer that does not come.
TEST_F(Peers, RoomRequestsOverTheRateLimitStillGetAnswersAndTheSessionRecovers) {
  Peer& a = Online("Ann");
  Peer& b = Online("Bob");
  Room("R", {&a, &b});
  // Each send succeeds locally; the limit is applied by the server, which sees the flood only when
  // the frame is sent.
  for (int i = 0; i < 600; ++i) ASSERT_TRUE(b->SendRpc(RpcMessage{1, "Flood", {}, NetTarget::Others}));
  ASSERT_TRUE(b->LeaveRoom());
  Frames(2);
  // One notice stands for all the dropped messages, and the leave that follows them is still
  // carried out.
  EXPECT_EQ(b.Take(), (Lines{"notice 32755", "left room"}));
  const Lines seen = a.Take();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "left 2 Bob");
  // Looks at the server's own list too, so a leave that happened only on Bob's side would fail
  // here.
  EXPECT_EQ(net.Service().Rooms().at(0).actors, (std::vector<std::int32_t>{1}));

  ASSERT_TRUE(b->JoinRoom("R"));
  Frames(2);
  // Unlike the leave, joining and creating are refused while the budget is spent, but with the
  // rate-limit code in their own failure callbacks.
  EXPECT_EQ(b.Take(), Lines{"join failed 32755"});
  ASSERT_TRUE(b->CreateRoom("S"));
  Frames(2);
  EXPECT_EQ(b.Take(), Lines{"create failed 32755"});

  net.AdvanceTime(1.0);
  ASSERT_TRUE(b->JoinRoom("R"));
  Frames(2);
  EXPECT_EQ(b.Take(), Lines{"joined R"});
  // The refused join used up no actor number: Bob was 2 and is now 3.
  EXPECT_EQ(b->LocalPlayer().actorNumber, 3);
}

// The session keeps its player record to present it again after a reconnect: a value the server
// would refuse must never get into it, or the whole record would be refused with it.
TEST_F(Peers, APropertyTheServerWouldRefuseIsRefusedAtHomeAndTheRestSurvivesAReconnect) {
  Peer& a = Online("Ann");
  Peer& b = Online("Bob");
  Room("R", {&a, &b});
  ASSERT_TRUE(b->SetLocalProperty("SkinID", std::int32_t{3}));
  struct Case {
    std::string key;
    PropertyValue value;
  };
  // In turn: a value one byte over the 256 accepted below, a key of 33 characters, an empty key, a
  // control character in a key, and a value that is not valid UTF-8.
  const Case refused[] = {
      {"Bio", std::string(257, 'x')},
      {std::string(33, 'k'), std::int32_t{1}},
      {"", std::int32_t{1}},
      {"Tab\tKey", true},
      {"Name", std::string("\xff\xfe")},
  };
  for (const Case& c : refused) {
    EXPECT_FALSE(b->SetLocalProperty(c.key, c.value)) << c.key;
    // A refusal must leave no trace in the record, not even an empty entry.
    EXPECT_FALSE(b->LocalPlayer().properties.contains(c.key)) << c.key;
  }
  EXPECT_TRUE(b->SetLocalProperty("Bio", std::string(256, 'x')));
  // SkinID and Bio are already set, so these 14 bring the total to exactly 16.
  for (int i = 0; i < 14; ++i) ASSERT_TRUE(b->SetLocalProperty("P" + std::to_string(i), i)) << i;
  EXPECT_FALSE(b->SetLocalProperty("OneTooMany", true)) << "at most 16 per player";
  EXPECT_TRUE(b->SetLocalProperty("P0", std::int32_t{42})) << "changing one that is there adds none";
  EXPECT_FALSE(b->SetNickname(std::string(65, 'n')));
  EXPECT_EQ(b->LocalPlayer().nickname, "Bob");
  Frames(2);
  // Ann's copy equals Bob's own, so nothing refused at home was sent and nothing accepted was lost
  // on the way.
  EXPECT_EQ(a->FindPlayer(2)->properties, b->LocalPlayer().properties);

  b->Disconnect();
  Frames(2);
  ASSERT_TRUE(b->Connect("memory"));
  Frames(2);
  ASSERT_TRUE(b->JoinRoom("R"));
  Frames(2);
  // After the reconnect Bob is actor 3. His properties were not set again, so the session must
  // have presented its kept record.
  const NetPlayer* back = a->FindPlayer(3);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetInt("SkinID"), 3);
  EXPECT_EQ(back->GetInt("P0"), 42);
  EXPECT_EQ(back->properties.size(), 16u);
  EXPECT_EQ(back->nickname, "Bob");
}

TEST_F(Peers, NothingOfARoomArrivesAfterLeavingIt) {
  Peer& a = Online("Ann");
  Peer& b = Online("Bob");
  Room("R", {&a, &b});
  a->SendRpc(RpcMessage{15, "InFlight", {}, NetTarget::All});
  // Only Ann sends here, so her message is already on its way to Bob when he leaves. His session
  // has to discard it on delivery, since the server can no longer hold it back.
  a->NetworkSend();  // reaches the server before Bob's leave
  ASSERT_TRUE(b->LeaveRoom());
  Frames(2);
  EXPECT_EQ(b.Take(), Lines{"left room"});
}

TEST_F(Peers, DisconnectingInsideACallbackDropsTheRestOfTheBatch) {
  Peer& a = Online("Ann");
  Peer& b = Online("Bob");
  Room("R", {&a, &b});
  // The recorder subscribed when the peer was added. The handler ends the connection in the middle
  // of a delivery, with "Two" waiting behind "One".
  a->onTraffic.Add([&](const IncomingTraffic&) { a->Disconnect(); });
  b->SendRpc(RpcMessage{15, "One", {}, NetTarget::All});
  b->SendRpc(RpcMessage{15, "Two", {}, NetTarget::All});
  Frames(2);
  EXPECT_EQ(a.Take(), Lines{"from 2: rpc 15 One"});
  Frames(1);
  // The disconnect is reported by a later delivery, not from inside the callback that caused it.
  EXPECT_EQ(a.Take(), Lines{"disconnected 0"});
  EXPECT_EQ(b.Take(), (Lines{"left 1 Ann", "host 2 Bob"}));
}

TEST_F(Peers, RateLimitIsMeasuredOnTheNetworksClock) {
  RoomLimits limits;
  limits.messagesPerSecond = 50;
  limits.messageBurst = 50;
  // A separate network with its own limits: up to 50 messages at once, earned back at 50 per
  // second. It is declared before the sessions, so it outlives their transports.
  InMemoryNetwork slow(log, limits);
  NetSession a(log, slow.MakeTransport("a"));
  NetSession b(log, slow.MakeTransport("b"));
  SessionRecorder ra(a), rb(b);
  auto frame = [&] {
    for (NetSession* s : {&a, &b}) {
      s->DeliverMessages();
      s->NetworkSend();
    }
  };
  a.Connect("memory");
  b.Connect("memory");
  frame();
  frame();
  a.CreateRoom("R");
  frame();
  frame();
  b.JoinRoom("R");
  frame();
  frame();
  // Refills what connecting and joining used up. Five seconds would earn 250, but the budget is
  // capped at the burst of 50, as the count below shows.
  slow.AdvanceTime(5.0);
  ra.Take();
  rb.Take();
  for (int i = 0; i < 80; ++i) b.SendRpc(RpcMessage{1, "M", {i}, NetTarget::Others});
  frame();
  frame();
  // Of 80 messages 50 pass and 30 are dropped, for which the sender gets a single notice.
  EXPECT_EQ(ra.Take().size(), 50u);
  EXPECT_EQ(rb.Take(), Lines{"notice 32755"});
  slow.AdvanceTime(0.2);  // ten more
  for (int i = 0; i < 20; ++i) b.SendRpc(RpcMessage{1, "M", {i}, NetTarget::Others});
  frame();
  frame();
  EXPECT_EQ(ra.Take().size(), 10u);
}

TEST(NetSessionOffline, ARoomOfOneThatIsItsOwnHost) {
  Log log;
  // A null transport is allowed, and a session without one can still play offline.
  NetSession s(log, nullptr);
  SessionRecorder r(s);
  s.SetNickname("Solo");
  s.StartOffline();
  EXPECT_TRUE(s.IsOffline());
  EXPECT_FALSE(s.IsConnected());
  ASSERT_TRUE(s.CreateRoom("4kQ"));
  // The room is there at once; its callbacks come with the next delivery.
  EXPECT_TRUE(s.InRoom());
  EXPECT_TRUE(s.IsHost());
  EXPECT_EQ(s.LocalPlayer().actorNumber, 1);
  EXPECT_EQ(s.HostActor(), 1);
  ASSERT_TRUE(s.CurrentRoom());
  EXPECT_TRUE(s.CurrentRoom()->offline);
  EXPECT_EQ(s.CurrentRoom()->playerCount, 1);
  EXPECT_EQ(s.Players().size(), 1u);
  EXPECT_EQ(s.Players()[0].nickname, "Solo");
  // The first room already exists, so a second is refused although no callback has been delivered
  // yet.
  EXPECT_FALSE(s.CreateRoom("again"));
  EXPECT_TRUE(r.Take().empty());
  s.DeliverMessages();
  EXPECT_EQ(r.Take(), (Lines{"created 4kQ", "joined 4kQ"}));

  // Without loopback nothing comes back; with it, what this peer would receive as host of one.
  EXPECT_TRUE(s.SendRpc(RpcMessage{15, "Silent", {}, NetTarget::All}));
  s.DeliverMessages();
  EXPECT_TRUE(r.Take().empty());
  s.SetLoopback(true);
  s.SendRpc(RpcMessage{15, "All", {}, NetTarget::All});
  s.SendRpc(RpcMessage{15, "Others", {}, NetTarget::Others});
  s.SendRpc(RpcMessage{15, "Host", {}, NetTarget::Host});
  s.SendRpc(RpcMessage{15, "Buffered", {}, NetTarget::AllBuffered});
  s.SendSpawn(SpawnMessage{1001, "Prefabs/Player", {}, {1, 0, 0, 0}, 0, {}});
  s.SendDestroy(1001);
  s.SendStream(15, Bytes{1});
  s.DeliverMessages();
  // Others is missing because a room of one has no others, and the stream is missing because
  // streams are not looped back.
  EXPECT_EQ(r.Take(), (Lines{"from 1: rpc 15 All", "from 1: rpc 15 Host", "from 1: rpc 15 Buffered",
                             "from 1: spawn 1001 Prefabs/Player", "from 1: destroy 1001"}));

  s.SetLocalProperty("IsInGame", true);
  ASSERT_TRUE(s.SetRoomOpen(false));
  s.DeliverMessages();
  // Offline, property and room changes raise the same callbacks that a server's answer would.
  EXPECT_EQ(r.Take(), (Lines{"changed 1 Solo", "room closed visible"}));
  EXPECT_EQ(s.Players()[0].GetBool("IsInGame"), true);

  ASSERT_TRUE(s.LeaveRoom());
  // Offline both requests are accepted and then fail through their callbacks, so calling code
  // needs no special path for offline play.
  EXPECT_TRUE(s.JoinRoom("ABC12"));
  EXPECT_TRUE(s.JoinRandomRoom());
  s.DeliverMessages();
  EXPECT_EQ(r.Take(), (Lines{"left room", "join failed 32758", "random failed 32760"}));
  EXPECT_FALSE(s.Connect("127.0.0.1:1"));  // no transport: refused, and said so
  s.DeliverMessages();
  EXPECT_EQ(r.Take(), (Lines{"disconnected 32749"}));
}

TEST(NetSessionOffline, ConnectingLeavesOfflineMode) {
  Log log;
  InMemoryNetwork net(log);
  NetSession s(log, net.MakeTransport("p"));
  SessionRecorder r(s);
  s.StartOffline();
  s.CreateRoom("abc");
  // Connecting leaves the offline room at once. The callbacks already queued for it are kept and
  // delivered in order, followed by "left room" and, once the server answers, "connected".
  ASSERT_TRUE(s.Connect("memory"));
  EXPECT_FALSE(s.InRoom());
  EXPECT_FALSE(s.IsOffline());
  for (int i = 0; i < 3; ++i) {
    s.DeliverMessages();
    s.NetworkSend();
  }
  EXPECT_EQ(r.Take(), (Lines{"created abc", "joined abc", "left room", "connected"}));
  s.StartOffline();  // and going offline disconnects
  s.DeliverMessages();
  EXPECT_EQ(r.Take(), (Lines{"disconnected 0"}));
  // The server must have dropped the client as well, so going offline does not leave a link
  // behind.
  EXPECT_EQ(net.Service().Stats().clients, 0u);
}

}  // namespace
}  // namespace sh
