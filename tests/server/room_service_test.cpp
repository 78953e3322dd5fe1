/*
 * Checks RoomService without a socket: tests feed it encoded client messages by connection id and
 * read back, decoded, what it put in each connection's inbox. Taking messages empties the inbox,
 * so a bare Take between steps clears away setup replies, and TakeOnly fails if anything else is
 * still waiting. Time moves only when a test changes the harness's clock. The tests go from
 * handshake and room requests through relayed traffic, ownership and buffering to budgets and
 * malformed input.
 */
#include <gtest/gtest.h>

#include "platform/net/net_print.h"
#include "room_service_harness.h"

namespace sh {
namespace {

using testing::RoomServiceHarness;

// The one argument lets a test tell apart calls that are otherwise the same.
RpcMessage Rpc(std::int32_t view, std::string name, NetTarget target, std::int32_t arg = 0) {
  return RpcMessage{view, std::move(name), {arg}, target};
}

// Order is kept, so comparing the result checks the order of the list as well as its members.
std::vector<std::int32_t> Actors(const std::vector<NetPlayer>& players) {
  std::vector<std::int32_t> out;
  for (const NetPlayer& p : players) out.push_back(p.actorNumber);
  return out;
}

// Connects by hand, because the harness's Join would take the welcome and throw it away.
TEST(RoomService, HandshakeGivesEachConnectionItsOwnUserId) {
  RoomServiceHarness h;
  std::set<std::string> ids;
  for (ConnectionId id : {1u, 2u, 3u}) {
    h.service.Connect(id, "peer");
    h.Send(id, HelloRequest{});
    WelcomeEvent w = h.TakeOnly<WelcomeEvent>(id);
    EXPECT_EQ(w.protocolVersion, kProtocolVersion);
    ids.insert(w.userId);
  }
  // Equal ids would fall together in the set and leave fewer than three.
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(h.service.Stats().clients, 3u);
}

TEST(RoomService, RefusesAnotherProtocolVersionAndAnyoneWhoSkipsTheHandshake) {
  RoomServiceHarness h;
  h.service.Connect(1, "10.0.0.1:4000");
  h.Send(1, HelloRequest{kProtocolVersion + 1});
  RefusedEvent refused = h.TakeOnly<RefusedEvent>(1);
  EXPECT_EQ(refused.code, NetErrorCode::ProtocolMismatch);
  // The text and the log line below spell out versions 1 and 2, so both must be changed when
  // kProtocolVersion moves on from 1.
  EXPECT_NE(refused.text.find("protocol version 1; the game speaks 2"), std::string::npos) << refused.text;
  EXPECT_TRUE(h.outbox.closed.contains(1));
  EXPECT_TRUE(h.capture.ContainsFragment("Refused peer 10.0.0.1:4000: protocol version 2"));

  h.service.Connect(2, "10.0.0.2:4000");
  h.Send(2, JoinRandomRoomRequest{});
  EXPECT_EQ(h.TakeOnly<RefusedEvent>(2).code, NetErrorCode::HandshakeRequired);
  EXPECT_TRUE(h.outbox.closed.contains(2));
  // Neither peer was disconnected by the test: a refusal alone takes a connection out of the
  // count.
  EXPECT_EQ(h.service.Stats().clients, 0u);
}

TEST(RoomService, CreateAndJoinByNameListMembersInActorOrderWithTheirProperties) {
  RoomServiceHarness h;
  h.Join(1, "Ann");
  h.Join(2, "Bob");
  h.Send(2, SetPropertiesRequest{{{"SkinID", std::int32_t{4}}, {"PlayerSex", std::string("m")}}});
  EXPECT_TRUE(h.Take(2).empty());  // kept until a room sees it

  h.Send(1, CreateRoomRequest{"ABC12", RoomOptions{4, true, true}});
  // The creator gets a single event that also tells it that it is actor 1 and the host.
  RoomEnteredEvent created = h.TakeOnly<RoomEnteredEvent>(1);
  EXPECT_TRUE(created.created);
  EXPECT_EQ(created.localActor, 1);
  EXPECT_EQ(created.hostActor, 1);
  EXPECT_EQ(Actors(created.players), (std::vector<std::int32_t>{1}));

  h.Send(2, JoinRoomRequest{"ABC12"});
  RoomEnteredEvent joined = h.TakeOnly<RoomEnteredEvent>(2);
  EXPECT_FALSE(joined.created);
  EXPECT_EQ(joined.name, "ABC12");
  EXPECT_EQ(joined.localActor, 2);
  EXPECT_EQ(joined.hostActor, 1);
  ASSERT_EQ(Actors(joined.players), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(joined.players[0].nickname, "Ann");
  EXPECT_EQ(joined.players[1].GetInt("SkinID"), 4);

  // Those already inside learn of a newcomer from one event carrying its nickname and properties.
  // TakeOnly shows that no separate property message follows.
  PlayerEnteredEvent entered = h.TakeOnly<PlayerEnteredEvent>(1);
  EXPECT_EQ(entered.player.actorNumber, 2);
  EXPECT_EQ(entered.player.nickname, "Bob");
  EXPECT_EQ(entered.player.GetString("PlayerSex"), "m");
}

struct Refusal {
  const char* name;
  RoomRequestKind request;
  NetErrorCode code;
};

TEST(RoomService, RoomRequestsFailWithTheirCodes) {
  RoomLimits limits;
  // FULL1, SHUT1 and HIDE1 use up all three rooms, so NEW01 fails as ServerFull. The other create
  // cases run against the same full server and still get their own codes, so a taken name and a
  // bad request have to be looked for before the room count.
  limits.maxRooms = 3;
  RoomServiceHarness h(limits);
  for (ConnectionId id = 1; id <= 9; ++id) h.Join(id);
  // Two places, taken by connections 1 and 2. The two flags in RoomOptions are open and then
  // visible, so SHUT1 below is closed and HIDE1 is hidden.
  h.Send(1, CreateRoomRequest{"FULL1", RoomOptions{2, true, true}});
  h.Send(2, JoinRoomRequest{"FULL1"});
  h.Send(3, CreateRoomRequest{"SHUT1", RoomOptions{4, false, true}});
  h.Send(4, CreateRoomRequest{"HIDE1", RoomOptions{4, true, false}});
  for (ConnectionId id = 1; id <= 4; ++id) h.Take(id);
  h.Take(1);

  struct Case {
    const char* name;
    ClientMessage request;
    RoomRequestKind kind;
    NetErrorCode code;
  };
  // The byte C3 opens a two-byte UTF-8 sequence that never comes, hence the bad name. The random
  // join finds nothing because one room is full, one is closed and one is hidden.
  const std::vector<Case> cases = {
      {"name taken", CreateRoomRequest{"FULL1", {}}, RoomRequestKind::Create, NetErrorCode::NameTaken},
      {"server full", CreateRoomRequest{"NEW01", {}}, RoomRequestKind::Create, NetErrorCode::ServerFull},
      {"empty name", CreateRoomRequest{"", {}}, RoomRequestKind::Create, NetErrorCode::InvalidRequest},
      {"long name", CreateRoomRequest{std::string(65, 'A'), {}}, RoomRequestKind::Create,
       NetErrorCode::InvalidRequest},
      {"control char", CreateRoomRequest{"A\nB", {}}, RoomRequestKind::Create, NetErrorCode::InvalidRequest},
      {"bad utf-8", CreateRoomRequest{"A\xC3", {}}, RoomRequestKind::Create, NetErrorCode::InvalidRequest},
      {"too many players", CreateRoomRequest{"X", RoomOptions{17, true, true}}, RoomRequestKind::Create,
       NetErrorCode::InvalidRequest},
      {"negative players", CreateRoomRequest{"X", RoomOptions{-1, true, true}}, RoomRequestKind::Create,
       NetErrorCode::InvalidRequest},
      {"no such room", JoinRoomRequest{"NOPE1"}, RoomRequestKind::Join, NetErrorCode::NoSuchRoom},
      {"names are case-sensitive", JoinRoomRequest{"full1"}, RoomRequestKind::Join, NetErrorCode::NoSuchRoom},
      {"full", JoinRoomRequest{"FULL1"}, RoomRequestKind::Join, NetErrorCode::RoomFull},
      {"closed", JoinRoomRequest{"SHUT1"}, RoomRequestKind::Join, NetErrorCode::RoomClosed},
      {"no random match", JoinRandomRoomRequest{}, RoomRequestKind::JoinRandom, NetErrorCode::NoRandomMatch},
  };
  // Connection 9 is in no room and every request fails, so it starts each case in the same state.
  // Had one succeeded, the next would be refused for being in a room already.
  for (const Case& c : cases) {
    h.Send(9, c.request);
    RoomRequestFailedEvent failed = h.TakeOnly<RoomRequestFailedEvent>(9);
    EXPECT_EQ(failed.request, c.kind) << c.name;
    EXPECT_EQ(failed.code, c.code) << c.name << ": " << failed.text;
    EXPECT_FALSE(failed.text.empty()) << c.name;
  }
  // Pins the numbers behind two codes, so that reordering the enum is noticed.
  EXPECT_EQ(static_cast<int>(NetErrorCode::NameTaken), 32766);
  EXPECT_EQ(static_cast<int>(NetErrorCode::NoRandomMatch), 32760);

  // A member asking for another room is told to leave first.
  h.Send(1, JoinRoomRequest{"HIDE1"});
  EXPECT_EQ(h.TakeOnly<RoomRequestFailedEvent>(1).code, NetErrorCode::NotAllowed);
  // A hidden room is found by its name.
  h.Send(9, JoinRoomRequest{"HIDE1"});
  EXPECT_EQ(h.TakeOnly<RoomEnteredEvent>(9).name, "HIDE1");
}

// Rooms are created oldest first. HIDDEN and CLOSED are passed over for their flags, SMALL because
// its creator fills its only place. FIRST has two places, so connection 6 joins connection 4 there
// and connection 7 has to go on to SECOND.
TEST(RoomService, RandomJoinFillsTheOldestOpenVisibleRoomWithSpace) {
  RoomServiceHarness h;
  for (ConnectionId id = 1; id <= 8; ++id) h.Join(id);
  h.Send(1, CreateRoomRequest{"HIDDEN", RoomOptions{4, true, false}});
  h.Send(2, CreateRoomRequest{"CLOSED", RoomOptions{4, false, true}});
  h.Send(3, CreateRoomRequest{"SMALL", RoomOptions{1, true, true}});
  h.Send(4, CreateRoomRequest{"FIRST", RoomOptions{2, true, true}});
  h.Send(5, CreateRoomRequest{"SECOND", RoomOptions{4, true, true}});
  for (ConnectionId id = 1; id <= 5; ++id) h.Take(id);

  h.Send(6, JoinRandomRoomRequest{});
  EXPECT_EQ(h.TakeOnly<RoomEnteredEvent>(6).name, "FIRST");
  h.Send(7, JoinRandomRoomRequest{});
  EXPECT_EQ(h.TakeOnly<RoomEnteredEvent>(7).name, "SECOND");  // FIRST is full now
}

TEST(RoomService, ActorNumbersAreNeverReusedAndTheLowestTakesOverAsHost) {
  RoomServiceHarness h;
  for (ConnectionId id = 1; id <= 4; ++id) h.Join(id);
  h.Send(1, CreateRoomRequest{"R", {}});
  h.Send(2, JoinRoomRequest{"R"});
  h.Send(3, JoinRoomRequest{"R"});
  // Clears 2's own entry and the news of 3, so that the answer to its leave stands alone.
  h.Take(2);
  h.Send(2, LeaveRoomRequest{});
  EXPECT_EQ(h.TakeOnly<RoomLeftEvent>(2), RoomLeftEvent{});
  h.Send(4, JoinRoomRequest{"R"});
  // Actor 2 has left, yet the newcomer becomes 4 and does not get the free number.
  EXPECT_EQ(h.TakeOnly<RoomEnteredEvent>(4).localActor, 4);
  h.Take(1);
  h.Take(3);

  h.service.Disconnect(1);  // the host goes
  for (ConnectionId id : {3u, 4u}) {
    std::vector<ServerMessage> got = h.Take(id);
    // The departure is told before the new host. Actor 3 takes over as the lowest still present,
    // since 2 left earlier.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(std::get<PlayerLeftEvent>(got[0]).actorNumber, 1);
    EXPECT_EQ(std::get<HostSwitchedEvent>(got[1]).hostActor, 3);
  }
  ASSERT_EQ(h.service.Rooms().size(), 1u);
  EXPECT_EQ(h.service.Rooms()[0].hostActor, 3);
  EXPECT_EQ(h.service.Rooms()[0].actors, (std::vector<std::int32_t>{3, 4}));

  h.Send(3, LeaveRoomRequest{});
  h.Send(4, LeaveRoomRequest{});
  EXPECT_TRUE(h.service.Rooms().empty());  // nobody left: the room is gone, its name free again
  h.Send(3, CreateRoomRequest{"R", {}});
  h.Take(3);
  h.Take(3);
  EXPECT_EQ(h.service.Rooms().size(), 1u);
}

TEST(RoomService, PropertyChangesReachEveryMemberAndLimitsRefuseTheWholeChange) {
  RoomServiceHarness h;
  h.Join(1, "Ann");
  h.Join(2, "Bob");
  h.MakeRoom({1, 2});

  h.Send(2, SetPropertiesRequest{{{"IsInGame", true}}});
  // The sender is told of its own change as well. The event carries the whole player, which is why
  // the nickname comes with a property change.
  for (ConnectionId id : {1u, 2u}) {
    PlayerChangedEvent changed = h.TakeOnly<PlayerChangedEvent>(id);
    EXPECT_EQ(changed.player.actorNumber, 2);
    EXPECT_EQ(changed.player.GetBool("IsInGame"), true);
    EXPECT_EQ(changed.player.nickname, "Bob");
  }
  h.Send(1, SetNicknameRequest{"Annie"});
  EXPECT_EQ(h.TakeOnly<PlayerChangedEvent>(2).player.nickname, "Annie");
  h.Take(1);

  PropertyMap tooMany;
  // k0 to k15 are 16 new keys. With IsInGame already set that would make 17, one more than the 16
  // reached at the end of this test.
  for (int i = 0; i < 16; ++i) tooMany["k" + std::to_string(i)] = std::int32_t{i};
  const std::vector<std::pair<const char*, PropertyMap>> refused = {
      {"too many", tooMany},
      {"long key", {{std::string(33, 'k'), std::int32_t{1}}}},
      {"empty key", {{"", std::int32_t{1}}}},
      {"long string", {{"ok", std::string(257, 's')}}},
      {"one bad among good", {{"fine", std::int32_t{1}}, {"bad", std::string(300, 's')}}},
  };
  // A change is taken whole or not at all: "fine" would pass alone but is refused along with its
  // bad neighbour. The refusal goes to the sender only.
  for (const auto& [name, changes] : refused) {
    h.Send(2, SetPropertiesRequest{changes});
    NoticeEvent notice = h.TakeOnly<NoticeEvent>(2);
    EXPECT_EQ(notice.code, NetErrorCode::LimitExceeded) << name;
    EXPECT_TRUE(h.Take(1).empty()) << name;  // nothing changed, nothing told
  }
  h.Send(2, SetNicknameRequest{std::string(65, 'n')});
  // An overlong nickname counts as an invalid request, unlike an overlong property, which exceeds
  // a limit.
  EXPECT_EQ(h.TakeOnly<NoticeEvent>(2).code, NetErrorCode::InvalidRequest);
  // 15 more fit next to the one already set.
  tooMany.erase("k15");
  h.Send(2, SetPropertiesRequest{tooMany});
  // k0 to k14 and IsInGame make 16. Had "fine" been kept from the refused change, this one would
  // not have fitted.
  EXPECT_EQ(h.TakeOnly<PlayerChangedEvent>(1).player.properties.size(), 16u);
}

// Three connections in room "R" with empty inboxes. They enter in order, so connection 1 is actor
// 1 and the host, and ids and actor numbers match. The tests below lean on that when they write
// view ids such as 2001 for actor 2.
class RoomTraffic3 : public ::testing::Test {
 protected:
  void SetUp() override {
    for (ConnectionId id = 1; id <= 3; ++id) h.Join(id);
    h.MakeRoom({1, 2, 3});
  }
  RoomServiceHarness h;
};

TEST_F(RoomTraffic3, TargetsReachTheRightPeersStampedWithTheSender) {
  struct Case {
    ConnectionId from;
    NetTarget target;
    std::set<ConnectionId> reached;
  };
  // The sender gets nothing back from the server, even for All. A host that targets the host
  // therefore reaches nobody.
  const std::vector<Case> cases = {
      {2, NetTarget::All, {1, 3}}, {2, NetTarget::Others, {1, 3}}, {2, NetTarget::AllBuffered, {1, 3}},
      {2, NetTarget::Host, {1}},   {1, NetTarget::Host, {}},       {1, NetTarget::All, {2, 3}},
  };
  // Every inbox is read in every case, so nothing is left over to be counted in the next one.
  for (const Case& c : cases) {
    h.Send(c.from, Rpc(5, "Go", c.target, 7));
    for (ConnectionId id = 1; id <= 3; ++id) {
      std::vector<IncomingTraffic> got = h.TakeTraffic(id);
      if (!c.reached.contains(id)) {
        EXPECT_TRUE(got.empty()) << "from " << c.from << " to " << ToString(c.target) << " reached " << id;
        continue;
      }
      ASSERT_EQ(got.size(), 1u) << "from " << c.from << " to " << ToString(c.target) << " at " << id;
      // The call itself does not name its sender; the service adds the actor number when it
      // relays.
      EXPECT_EQ(got[0].senderActor, static_cast<std::int32_t>(c.from));
      EXPECT_EQ(got[0].message, RoomTraffic(Rpc(5, "Go", c.target, 7)));
    }
  }
}

// The joiner must see its own entry first, then the buffer in the order it was filled, then live
// traffic. "Wave" went to All without buffering and must not turn up.
TEST_F(RoomTraffic3, LateJoinerGetsBufferedTrafficInOrderBeforeAnythingNewer) {
  h.Send(2, SpawnMessage{2001, "Prefabs/Player", {1, 2, 3}, {1, 0, 0, 0}, 0, {}});
  h.Send(1, Rpc(15, "RPC_UpdateAmplitude", NetTarget::AllBuffered, 1));
  h.Send(2, Rpc(2001, "Wave", NetTarget::All, 0));  // not buffered
  h.Send(3, Rpc(15, "RPC_UpdateFrequency", NetTarget::AllBuffered, 2));
  h.Send(1, Rpc(15, "RPC_UpdateAmplitude", NetTarget::AllBuffered, 3));
  // Drops the live copies; only what connection 4 receives matters from here on.
  for (ConnectionId id = 1; id <= 3; ++id) h.Take(id);

  h.Join(4);
  h.Send(4, JoinRoomRequest{"R"});
  h.Send(2, Rpc(2001, "Newer", NetTarget::All, 9));
  std::vector<ServerMessage> got = h.Take(4);
  // One entry event, four buffered messages and "Newer" make six.
  ASSERT_EQ(got.size(), 6u);
  EXPECT_TRUE(std::holds_alternative<RoomEnteredEvent>(got[0]));
  // Both amplitude calls are kept, with the frequency call between them: a later call does not
  // replace an earlier one of the same name. Each is replayed under the actor that first sent it.
  const std::vector<std::pair<std::int32_t, RoomTraffic>> expected = {
      {2, SpawnMessage{2001, "Prefabs/Player", {1, 2, 3}, {1, 0, 0, 0}, 0, {}}},
      {1, Rpc(15, "RPC_UpdateAmplitude", NetTarget::AllBuffered, 1)},
      {3, Rpc(15, "RPC_UpdateFrequency", NetTarget::AllBuffered, 2)},
      {1, Rpc(15, "RPC_UpdateAmplitude", NetTarget::AllBuffered, 3)},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Index 0 is the entry event, so the buffer starts at 1.
    const auto& t = std::get<IncomingTraffic>(got[i + 1]);
    EXPECT_EQ(t.senderActor, expected[i].first) << i;
    EXPECT_EQ(t.message, expected[i].second) << i;
  }
  EXPECT_EQ(std::get<IncomingTraffic>(got.back()),
            (IncomingTraffic{2, Rpc(2001, "Newer", NetTarget::All, 9)}));
}

TEST_F(RoomTraffic3, ALeaversObjectsAndBufferedCallsGoWithIt) {
  h.Send(2, SpawnMessage{2001, "Prefabs/Player", {}, {1, 0, 0, 0}, 0, {}});
  h.Send(2, SpawnMessage{2002, "Prefabs/Lamp", {}, {1, 0, 0, 0}, 0, {}});
  h.Send(3, SpawnMessage{3001, "Prefabs/Player", {}, {1, 0, 0, 0}, 0, {}});
  h.Send(2, Rpc(15, "FromTwo", NetTarget::AllBuffered));
  // Sent by actor 3, who stays, but aimed at an object of actor 2. It has to go with the object,
  // or a late joiner would get a call for a view it never saw spawned.
  h.Send(3, Rpc(2001, "AboutTwosObject", NetTarget::AllBuffered));
  h.Send(3, Rpc(15, "FromThree", NetTarget::AllBuffered));
  for (ConnectionId id = 1; id <= 3; ++id) h.Take(id);

  h.service.Disconnect(2);  // abrupt: same as leaving
  std::vector<ServerMessage> told = h.Take(1);
  // One destroy for each of the leaver's objects comes before the news that it left. They are sent
  // as kRoomActor, since no player asked for them. Actor 1 is still the host, so no host switch is
  // told.
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(std::get<IncomingTraffic>(told[0]), (IncomingTraffic{kRoomActor, DestroyMessage{2001}}));
  EXPECT_EQ(std::get<IncomingTraffic>(told[1]), (IncomingTraffic{kRoomActor, DestroyMessage{2002}}));
  EXPECT_EQ(std::get<PlayerLeftEvent>(told[2]).actorNumber, 2);

  h.Join(4);
  h.Send(4, JoinRoomRequest{"R"});
  std::vector<IncomingTraffic> replay = h.TakeTraffic(4);
  // Six entries were buffered. Both spawns of actor 2, its own call and the call on view 2001 are
  // gone, which leaves the spawn and the call of actor 3.
  ASSERT_EQ(replay.size(), 2u);
  EXPECT_EQ(replay[0].message, RoomTraffic(SpawnMessage{3001, "Prefabs/Player", {}, {1, 0, 0, 0}, 0, {}}));
  EXPECT_EQ(replay[1].message, RoomTraffic(Rpc(15, "FromThree", NetTarget::AllBuffered)));
  EXPECT_EQ(h.service.Rooms()[0].bufferedEntries, 2u);
}

TEST_F(RoomTraffic3, SpawnsUseTheSendersViewIdRangeOnce) {
  // Actor 2 may use 2001 to 2999. 1001 and 3001 lie in other actors' ranges, 2 is a scene view,
  // and 2000 and 3000 show that the round thousands belong to nobody's spawns.
  for (std::int32_t bad : {1001, 3001, 2000, 2, -2001, 3000}) {
    h.Send(2, SpawnMessage{bad, "P", {}, {1, 0, 0, 0}, 0, {}});
    EXPECT_EQ(h.TakeOnly<NoticeEvent>(2).code, NetErrorCode::NotAllowed) << bad;
  }
  h.Send(2, SpawnMessage{2999, "P", {}, {1, 0, 0, 0}, 0, {}});
  EXPECT_TRUE(h.Take(2).empty());
  // The last id of the range was accepted once; a second spawn with it is refused while it is in
  // use.
  h.Send(2, SpawnMessage{2999, "P", {}, {1, 0, 0, 0}, 0, {}});
  EXPECT_EQ(h.TakeOnly<NoticeEvent>(2).code, NetErrorCode::NotAllowed);
  // One spawn in all reached connection 1, so none of the refused ones was passed on.
  EXPECT_EQ(h.TakeTraffic(1).size(), 1u);
}

TEST_F(RoomTraffic3, DestroyBelongsToTheOwnerOrTheHostAndClearsTheViewFromTheBuffer) {
  h.Send(2, SpawnMessage{2001, "P", {}, {1, 0, 0, 0}, 0, {}});
  // Having a buffered call on the view gives actor 3 no right to destroy it, as the refusal below
  // shows.
  h.Send(3, Rpc(2001, "OnIt", NetTarget::AllBuffered));
  h.Send(3, Rpc(15, "Elsewhere", NetTarget::AllBuffered));
  for (ConnectionId id = 1; id <= 3; ++id) h.Take(id);

  h.Send(3, DestroyMessage{2001});
  EXPECT_EQ(h.TakeOnly<NoticeEvent>(3).code, NetErrorCode::NotAllowed);
  EXPECT_TRUE(h.TakeTraffic(1).empty());

  h.Send(2, DestroyMessage{2001});
  EXPECT_EQ(h.TakeTraffic(1), (std::vector<IncomingTraffic>{{2, DestroyMessage{2001}}}));
  // The spawn and "OnIt" left the buffer together with the object.
  EXPECT_EQ(h.service.Rooms()[0].bufferedEntries, 1u);  // only "Elsewhere"

  h.Send(3, SpawnMessage{3001, "P", {}, {1, 0, 0, 0}, 0, {}});
  h.Send(1, DestroyMessage{3001});  // the host may
  // Connection 2 also holds the spawn of 3001, so the destroy is the last of two messages.
  EXPECT_EQ(h.TakeTraffic(2).back(), (IncomingTraffic{1, DestroyMessage{3001}}));
  // The spawn added an entry and the destroy took it out again.
  EXPECT_EQ(h.service.Rooms()[0].bufferedEntries, 1u);
}

TEST_F(RoomTraffic3, OwnershipMovesByOwnerOrHostAndIsReplayedAndHandedBackWhenTheOwnerLeaves) {
  h.Send(2, SpawnMessage{2001, "P", {}, {1, 0, 0, 0}, 0, {}});
  h.Take(1);
  h.Take(3);
  // Not the owner, not the host.
  h.Send(3, OwnershipMessage{2001, 3});
  EXPECT_EQ(h.TakeOnly<NoticeEvent>(3).code, NetErrorCode::NotAllowed);
  // The owner gives it away.
  h.Send(2, OwnershipMessage{2001, 3});
  // A transfer the owner asks for is relayed under its own number, unlike the ones the room makes
  // below.
  EXPECT_EQ(h.TakeTraffic(1), (std::vector<IncomingTraffic>{{2, OwnershipMessage{2001, 3}}}));
  // A scene view may be taken by whoever wants it, but not given by a non-owner to another.
  h.Send(3, OwnershipMessage{15, 3});
  EXPECT_EQ(h.TakeTraffic(2), (std::vector<IncomingTraffic>{{3, OwnershipMessage{15, 3}}}));
  h.Send(2, OwnershipMessage{15, 1});
  EXPECT_EQ(h.TakeOnly<NoticeEvent>(2).code, NetErrorCode::NotAllowed);
  h.Send(2, OwnershipMessage{15, 9});
  // Actor 2 does not own view 15 either, so this code shows that the new owner's presence is
  // checked before the sender's right.
  EXPECT_EQ(h.TakeOnly<NoticeEvent>(2).code, NetErrorCode::InvalidRequest);  // actor 9 is not here
  h.Take(1);
  h.Take(3);

  h.Join(4);
  h.Send(4, JoinRoomRequest{"R"});
  std::vector<IncomingTraffic> replay = h.TakeTraffic(4);
  // The joiner gets the spawn and then the present owners, not a history of transfers. The owners
  // come in view order, 15 before 2001, although 2001 changed hands first, and from kRoomActor
  // rather than from whoever made the change.
  const std::vector<IncomingTraffic> expectedReplay = {
      {2, SpawnMessage{2001, "P", {}, {1, 0, 0, 0}, 0, {}}},
      {kRoomActor, OwnershipMessage{15, 3}},
      {kRoomActor, OwnershipMessage{2001, 3}},
  };
  EXPECT_EQ(replay, expectedReplay);
  h.Take(1);

  // View 2001 was spawned by actor 2, who is still here, yet it goes to the host and not back to
  // its creator. It is also not destroyed: a leaver takes along what it spawned, not what it was
  // given.
  h.service.Disconnect(3);  // owner of both leaves; the host takes them back
  std::vector<IncomingTraffic> back = h.TakeTraffic(1);
  const std::vector<IncomingTraffic> expectedBack = {{kRoomActor, OwnershipMessage{15, 1}},
                                                     {kRoomActor, OwnershipMessage{2001, 1}}};
  EXPECT_EQ(back, expectedBack);
}

TEST_F(RoomTraffic3, StreamsComeFromTheOwnerAreUnreliableAndNeverBuffered) {
  h.Send(2, SpawnMessage{2001, "P", {}, {1, 0, 0, 0}, 0, {}});
  h.Take(1);
  h.Take(3);
  // Goes through SendRaw because the harness's Send uses the reliable channel.
  h.SendRaw(2, EncodeClientMessage(StreamMessage{2001, {1, 2}}), NetChannel::Unreliable);
  // TakePackets keeps the channel of each packet, which Take drops.
  std::vector<testing::SentPacket> got = h.TakePackets(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].channel, NetChannel::Unreliable);
  EXPECT_EQ(std::get<IncomingTraffic>(got[0].message), (IncomingTraffic{2, StreamMessage{2001, {1, 2}}}));
  EXPECT_EQ(h.TakeTraffic(3).size(), 1u);

  // Only the present owner may stream a view. The refused stream reaches nobody and earns its
  // sender a notice.
  h.Send(3, StreamMessage{2001, {9}});
  EXPECT_TRUE(h.TakeTraffic(1).empty());
  EXPECT_EQ(h.TakeOnly<NoticeEvent>(3).code, NetErrorCode::NotAllowed);
  // Nobody has claimed view 15, so it is the host's to stream.
  h.Send(1, StreamMessage{15, {3}});  // scene views stream from the host
  EXPECT_EQ(h.TakeTraffic(2).size(), 1u);
  EXPECT_EQ(h.service.Rooms()[0].bufferedEntries, 1u);  // the spawn only
}

TEST_F(RoomTraffic3, AViewKeptWithTheHostGoesToNobodyElseAndFollowsEachHost) {
  // Only the host says which views stay with it, and only scene views can.
  h.Send(2, KeepWithHostRequest{{20}});
  EXPECT_EQ(h.TakeOnly<NoticeEvent>(2).code, NetErrorCode::NotAllowed);
  // Scene views run from 1 to 999. 0 and 1000 lie just outside, 2001 belongs to a player and -1 is
  // no view at all. Each list also names the valid 20, and the request is refused all the same.
  for (std::int32_t odd : {0, 1000, 2001, -1}) {
    h.Send(1, KeepWithHostRequest{{20, odd}});
    EXPECT_EQ(h.TakeOnly<NoticeEvent>(1).code, NetErrorCode::InvalidRequest) << odd;
  }
  h.Send(1, KeepWithHostRequest{{20}});
  // An accepted request is silent: not even the host gets an answer.
  for (ConnectionId id = 1; id <= 3; ++id) EXPECT_TRUE(h.Take(id).empty()) << id;

  struct Case {
    ConnectionId from;
    std::int32_t newOwner;
  };
  // A player taking the view, the host giving it away and a player passing it to another are all
  // refused. Without the keep, the first of these would be allowed for a scene view.
  for (const Case& c : {Case{2, 2}, Case{1, 3}, Case{3, 2}}) {
    h.Send(c.from, OwnershipMessage{20, c.newOwner});
    // Taking the notice empties the sender's inbox, so the loop below can expect silence from all
    // three.
    EXPECT_EQ(h.TakeOnly<NoticeEvent>(c.from).code, NetErrorCode::NotAllowed)
        << c.from << " to " << c.newOwner;
    for (ConnectionId id = 1; id <= 3; ++id) EXPECT_TRUE(h.TakeTraffic(id).empty()) << id;
  }
  // The host streams it, nobody else.
  h.Send(2, StreamMessage{20, {1}});
  EXPECT_EQ(h.TakeOnly<NoticeEvent>(2).code, NetErrorCode::NotAllowed);
  EXPECT_TRUE(h.TakeTraffic(3).empty());
  h.Send(1, StreamMessage{20, {2}});
  EXPECT_EQ(h.TakeTraffic(3), (std::vector<IncomingTraffic>{{1, StreamMessage{20, {2}}}}));
  // Connection 2 received the host's stream too; it is cleared before the next steps.
  h.Take(2);
  // A joiner hears nothing of it (it follows the host, as views do by default)...
  h.Join(4);
  h.Send(4, JoinRoomRequest{"R"});
  // TakeTraffic skips the entry event. No ownership message is replayed, because the view's owner
  // is simply the host.
  EXPECT_TRUE(h.TakeTraffic(4).empty());
  h.Take(1);
  // ...and when the host leaves it follows the next one.
  h.service.Disconnect(1);
  // Actor 2 is now the host, and no ownership message says so. An ordinary view owned by the
  // leaver would have been handed back with one.
  for (ConnectionId id = 2; id <= 4; ++id) EXPECT_TRUE(h.TakeTraffic(id).empty()) << id;
  h.Send(2, StreamMessage{20, {3}});
  EXPECT_EQ(h.TakeTraffic(4), (std::vector<IncomingTraffic>{{2, StreamMessage{20, {3}}}}));
  EXPECT_EQ(h.TakeTraffic(3).size(), 1u);
  // The keep outlives the host that asked for it: under the new host, others still cannot take the
  // view.
  h.Send(3, OwnershipMessage{20, 3});
  EXPECT_EQ(h.TakeOnly<NoticeEvent>(3).code, NetErrorCode::NotAllowed);
}

TEST_F(RoomTraffic3, AViewTakenBeforeTheHostKeepsItGoesBackToTheHostOnEveryPeer) {
  h.Send(3, OwnershipMessage{20, 3});  // before the host's word, a scene view anyone may take
  EXPECT_EQ(h.TakeTraffic(1), (std::vector<IncomingTraffic>{{3, OwnershipMessage{20, 3}}}));
  h.Take(2);
  // Both views are named but only 20 had been taken, so only 20 needs a message. It goes to all
  // three, the host and the former owner included, as each of them had noted actor 3 as the owner.
  h.Send(1, KeepWithHostRequest{{15, 20}});
  for (ConnectionId id = 1; id <= 3; ++id) {
    EXPECT_EQ(h.TakeTraffic(id), (std::vector<IncomingTraffic>{{kRoomActor, OwnershipMessage{20, 1}}})) << id;
  }
  EXPECT_TRUE(
      h.capture.Contains(LogLevel::Info, "Room \"R\": view 20 is kept with the host; actor 1 has it back"));
  // Actor 3 has lost the view, so its stream stops at the service while the host's passes.
  h.Send(3, StreamMessage{20, {1}});
  EXPECT_TRUE(h.TakeTraffic(2).empty());
  h.Send(1, StreamMessage{20, {1}});
  EXPECT_EQ(h.TakeTraffic(2).size(), 1u);
}

TEST_F(RoomTraffic3, BufferedTrafficIsCappedPerRoom) {
  RoomLimits limits;
  limits.maxBufferedPerRoom = 2;
  // Limits are fixed when a harness is built, so this test makes its own rather than use the
  // fixture's room.
  RoomServiceHarness small(limits);
  small.Join(1);
  small.Send(1, CreateRoomRequest{"R", {}});
  small.Take(1);
  small.Send(1, Rpc(1, "A", NetTarget::AllBuffered));
  small.Send(1, SpawnMessage{1001, "P", {}, {1, 0, 0, 0}, 0, {}});
  EXPECT_TRUE(small.Take(1).empty());
  // A call and a spawn share the one cap of two, so the third entry is refused whatever its kind.
  // The two already held stay.
  small.Send(1, Rpc(1, "C", NetTarget::AllBuffered));
  EXPECT_EQ(small.TakeOnly<NoticeEvent>(1).code, NetErrorCode::LimitExceeded);
  EXPECT_EQ(small.service.Rooms()[0].bufferedEntries, 2u);
}

TEST(RoomService, RateLimitDropsOverTheBudgetAndRefillsWithTime) {
  RoomLimits limits;
  limits.messagesPerSecond = 10;
  limits.messageBurst = 5;
  RoomServiceHarness h(limits);
  h.Join(1);
  h.Join(2);
  h.MakeRoom({1, 2});
  // Joining and making the room spent part of the budget. Ten seconds at 10 a second would add 100
  // tokens, but the bucket stops at its burst of 5.
  h.now = 10.0;  // full bucket again
  for (int i = 0; i < 8; ++i) h.Send(1, Rpc(1, "M", NetTarget::Others, i));
  // Of 8 calls, 5 have a token and pass; the other 3 are dropped and counted below.
  EXPECT_EQ(h.TakeTraffic(2).size(), 5u);
  std::vector<ServerMessage> notices = h.Take(1);
  ASSERT_EQ(notices.size(), 1u);  // one notice a second, not one per drop
  EXPECT_EQ(std::get<NoticeEvent>(notices[0]).code, NetErrorCode::RateLimited);
  EXPECT_EQ(h.service.Stats().rateLimited, 3u);

  // 0.3 s at 10 a second gives 3 tokens, so 3 of the next 5 calls get through.
  h.now += 0.3;  // three more tokens
  for (int i = 0; i < 5; ++i) h.Send(1, Rpc(1, "M", NetTarget::Others, i));
  EXPECT_EQ(h.TakeTraffic(2).size(), 3u);
}

// Over the budget, traffic is dropped, but no request a client waits on goes unanswered.
TEST(RoomService, RequestsOverTheBudgetAreAnsweredAndALeaveAlwaysHappens) {
  RoomLimits limits;
  limits.messagesPerSecond = 10;
  // The clock stands still until the end of the test, so connection 2 has just three messages to
  // spend: the properties, the join and one call. Its greeting costs none of them.
  limits.messageBurst = 3;
  RoomServiceHarness h(limits);
  h.Join(1);
  h.Join(2);
  h.Send(1, CreateRoomRequest{"R", {}});
  h.Send(2, SetPropertiesRequest{{{"SkinID", std::int32_t{1}}}});
  h.Send(2, JoinRoomRequest{"R"});
  h.Take(1);
  h.Take(2);
  h.Send(2, Rpc(1, "M", NetTarget::Others));  // the last token
  EXPECT_EQ(h.TakeTraffic(1).size(), 1u);

  // 9 differs from the 1 set earlier, so the check at the end can tell whether the refused change
  // slipped in.
  h.Send(2, SetPropertiesRequest{{{"SkinID", std::int32_t{9}}}});
  NoticeEvent refused = h.TakeOnly<NoticeEvent>(2);
  EXPECT_EQ(refused.code, NetErrorCode::RateLimited);
  EXPECT_NE(refused.text.find("Properties not changed"), std::string::npos) << refused.text;
  EXPECT_TRUE(h.Take(1).empty()) << "the refused change reaches nobody";
  h.Send(2, SetRoomFlagsRequest{false, false});
  EXPECT_EQ(h.TakeOnly<NoticeEvent>(2).code, NetErrorCode::RateLimited);
  ASSERT_EQ(h.service.Rooms().size(), 1u);
  EXPECT_EQ(h.service.Rooms()[0].options.open, true);

  // Leaving is carried out with an empty bucket: the client gets its RoomLeftEvent, not a notice,
  // and the other member is told.
  h.Send(2, LeaveRoomRequest{});
  h.TakeOnly<RoomLeftEvent>(2);
  EXPECT_EQ(h.TakeOnly<PlayerLeftEvent>(1).actorNumber, 2);
  ASSERT_EQ(h.service.Rooms().size(), 1u);
  EXPECT_EQ(h.service.Rooms()[0].actors, (std::vector<std::int32_t>{1}));

  const std::pair<ClientMessage, RoomRequestKind> requests[] = {
      {CreateRoomRequest{"S", {}}, RoomRequestKind::Create},
      {JoinRoomRequest{"R"}, RoomRequestKind::Join},
      {JoinRandomRoomRequest{}, RoomRequestKind::JoinRandom},
  };
  // Each refusal is a RoomRequestFailedEvent naming the kind of request, not a general notice, so
  // a client waiting on that request gets its answer. Room "R" exists and has space; only the
  // budget stands in the way.
  for (const auto& [request, kind] : requests) {
    h.Send(2, request);
    RoomRequestFailedEvent failed = h.TakeOnly<RoomRequestFailedEvent>(2);
    EXPECT_EQ(failed.request, kind);
    EXPECT_EQ(failed.code, NetErrorCode::RateLimited);
  }
  // The refused create made no room "S".
  EXPECT_EQ(h.service.Rooms().size(), 1u);

  // 0.1 s at 10 a second is exactly the one token the join needs.
  h.now += 0.1;  // one token
  h.Send(2, JoinRoomRequest{"R"});
  RoomEnteredEvent back = h.TakeOnly<RoomEnteredEvent>(2);
  // Actor 2 was used up by the first visit, so the same connection returns as 3.
  EXPECT_EQ(back.localActor, 3);
  ASSERT_EQ(back.players.size(), 2u);
  EXPECT_EQ(back.players[1].GetInt("SkinID"), 1) << "the refused change was not applied";
}

TEST(RoomService, ABudgetUnderOneMessageStillLetsOneThrough) {
  RoomLimits limits;
  limits.messagesPerSecond = 0.5;
  // A bucket of half a token could never pay for a whole message. The room request below must
  // still get through, so the bucket has to hold at least one token whatever the limit says.
  limits.messageBurst = 0.5;
  RoomServiceHarness h(limits);
  h.service.Connect(1, "10.0.0.1:4000");
  h.Send(1, HelloRequest{});
  h.TakeOnly<WelcomeEvent>(1);
  // Ten seconds at half a token a second would make 5 tokens, yet the second message is refused,
  // so the bucket holds fewer than two.
  h.now = 10.0;
  h.Send(1, CreateRoomRequest{"R", {}});
  EXPECT_TRUE(h.TakeOnly<RoomEnteredEvent>(1).created);
  h.Send(1, Rpc(1, "M", NetTarget::All));  // the bucket is empty again
  EXPECT_EQ(h.TakeOnly<NoticeEvent>(1).code, NetErrorCode::RateLimited);
}

TEST(RoomService, ActorNumbersStopBeforeTheirViewIdsLeave32Bits) {
  // An actor's view ids end at its number times 1000 plus 999. Actor 2147483 would reach
  // 2147483999, past the 32-bit maximum of 2147483647.
  EXPECT_EQ(RoomLimits{}.maxActorNumber, 2147482);  // 2147482999 is the last view id that fits
  RoomLimits limits;
  limits.maxActorNumber = 3;
  RoomServiceHarness h(limits);
  h.Join(1);
  h.Join(2);
  h.Send(1, CreateRoomRequest{"R", {}});
  // The creator is actor 1. Connection 2 uses up 2 and 3 by joining and leaving twice, since a
  // number is not given back.
  for (std::int32_t actor : {2, 3}) {
    h.Send(2, JoinRoomRequest{"R"});
    EXPECT_EQ(h.TakeOnly<RoomEnteredEvent>(2).localActor, actor);
    h.Send(2, LeaveRoomRequest{});
    h.TakeOnly<RoomLeftEvent>(2);
  }
  // One player is in a room with the default four places. It is refused for want of a number, not
  // of space; the code is the same as for a full room, so the text has to tell the difference.
  h.Send(2, JoinRoomRequest{"R"});
  RoomRequestFailedEvent full = h.TakeOnly<RoomRequestFailedEvent>(2);
  EXPECT_EQ(full.code, NetErrorCode::RoomFull);
  EXPECT_NE(full.text.find("every actor number"), std::string::npos) << full.text;
  h.Send(2, JoinRandomRoomRequest{});
  // The random join passes over such a room instead of picking it and failing.
  EXPECT_EQ(h.TakeOnly<RoomRequestFailedEvent>(2).code, NetErrorCode::NoRandomMatch);
  ASSERT_EQ(h.service.Rooms().size(), 1u);
  EXPECT_EQ(h.service.Rooms()[0].actors, (std::vector<std::int32_t>{1}));
}

TEST(RoomService, MalformedPacketsAreLoggedWithThePeerAndRepeatOffendersAreCut) {
  RoomLimits limits;
  limits.maxMalformedMessages = 3;
  limits.maxMessageBytes = 100;
  RoomServiceHarness h(limits);
  h.Join(1);
  h.Join(2);
  h.MakeRoom({1, 2});

  // One byte, 200, which is read as the message kind. The next packet uses parentheses for 101
  // bytes of value 16, one over the size limit.
  h.SendRaw(2, Bytes{200});
  NoticeEvent n = h.TakeOnly<NoticeEvent>(2);
  EXPECT_EQ(n.code, NetErrorCode::Malformed);
  EXPECT_TRUE(h.capture.Contains(
      LogLevel::Warning,
      "Dropped a malformed message from peer 10.0.0.2:4000 (user-2): unknown message kind 200"));
  h.SendRaw(2, Bytes(101, 16));
  EXPECT_EQ(h.TakeOnly<NoticeEvent>(2).code, NetErrorCode::MessageTooLarge);
  EXPECT_TRUE(h.capture.ContainsFragment("a 101-byte message (limit 100 bytes)"));
  // Two offences so far: a message that is too large counts towards the same limit as one that
  // cannot be read. The peer stays until the third.
  EXPECT_FALSE(h.outbox.closed.contains(2));

  h.SendRaw(2, Bytes{16, 1});  // the third
  EXPECT_TRUE(h.outbox.closed.contains(2));
  EXPECT_TRUE(h.capture.ContainsFragment("Disconnecting peer 10.0.0.2:4000 (user-2): 3 malformed messages"));
  // Being cut off is also a leave, so the other member hears of it as it would of any departure.
  EXPECT_EQ(h.TakeOnly<PlayerLeftEvent>(1).actorNumber, 2);
  EXPECT_EQ(h.service.Stats().clients, 1u);
  EXPECT_EQ(h.service.Stats().disconnectedForAbuse, 1u);
  // Whatever it still sends is ignored.
  h.SendRaw(2, EncodeClientMessage(Rpc(1, "Late", NetTarget::All)));
  EXPECT_TRUE(h.Take(1).empty());
}

TEST(RoomService, RoomFlagsReachMembersAndGateJoins) {
  RoomServiceHarness h;
  for (ConnectionId id = 1; id <= 3; ++id) h.Join(id);
  h.MakeRoom({1, 2});
  // Actor 2 is not the host: a plain member may change the flags, and both members are told, the
  // sender included.
  h.Send(2, SetRoomFlagsRequest{false, false});
  EXPECT_EQ(h.TakeOnly<RoomFlagsEvent>(1), (RoomFlagsEvent{false, false}));
  EXPECT_EQ(h.TakeOnly<RoomFlagsEvent>(2), (RoomFlagsEvent{false, false}));
  h.Send(3, JoinRoomRequest{"R"});
  EXPECT_EQ(h.TakeOnly<RoomRequestFailedEvent>(3).code, NetErrorCode::RoomClosed);
  // Open again but hidden: a random join passes the room over, while a join by name gets in.
  h.Send(1, SetRoomFlagsRequest{true, false});
  h.Send(3, JoinRandomRoomRequest{});
  EXPECT_EQ(h.TakeOnly<RoomRequestFailedEvent>(3).code, NetErrorCode::NoRandomMatch);
  h.Send(3, JoinRoomRequest{"R"});
  // The entry event carries the flags as they stand now, not those the room was created with.
  EXPECT_EQ(h.TakeOnly<RoomEnteredEvent>(3).options, (RoomOptions{4, true, false}));
}

TEST(RoomService, TrafficOutsideARoomIsRefused) {
  RoomServiceHarness h;
  // Join only greets the service and enters no room.
  h.Join(1);
  h.Send(1, Rpc(1, "X", NetTarget::All));
  EXPECT_EQ(h.TakeOnly<NoticeEvent>(1).code, NetErrorCode::NotAllowed);
  h.Send(1, LeaveRoomRequest{});
  // Leaving while in no room is answered with a notice, not with a RoomLeftEvent.
  EXPECT_EQ(h.TakeOnly<NoticeEvent>(1).code, NetErrorCode::NotAllowed);
}

}  // namespace
}  // namespace sh
