/*
 * Runs the built server and client programs against each other, which covers what the in-process
 * tests cannot: arguments, log lines, exit codes, signals and killed processes. Tests give clients
 * text commands and compare the lines they print, where error codes appear as plain numbers. The
 * processes run independently, so a step that depends on another client's command first waits for
 * a line showing that the server has handled it.
 */
#include <signal.h>

#include "server_fixture.h"

namespace sh {
namespace {

using testing::ServerTest;
using testing::TestClient;

// A rate under one message a second would leave the bucket unable to hold a single message.
TEST(ServerOptions, ARateLimitBetweenZeroAndOneIsRefused) {
  // "nan" needs its own case: every ordering comparison with it is false, so a plain check for
  // rates below 1 would let it through.
  for (const char* rate : {"0.5", "0.99", "-1", "nan", "inf"}) {
    testing::ChildProcess server(SH_SERVER_BIN, {"--port", "0", "--rate-limit", rate});
    EXPECT_TRUE(
        server.WaitErr("is not a rate: 0 (off) or at least 1 message per second", std::chrono::seconds(3)))
        << rate;
    EXPECT_EQ(server.Wait(std::chrono::seconds(3)), 2) << rate;
  }
  // 0 switches the limit off and 1 is the lowest rate accepted, so both edges must still start the
  // server.
  for (const char* rate : {"0", "1", "2.5"}) {
    testing::ChildProcess server(SH_SERVER_BIN, {"--port", "0", "--rate-limit", rate});
    EXPECT_TRUE(server.WaitErr("Listening on 127.0.0.1:")) << rate;
  }
}

TEST_F(ServerTest, CreateJoinByNameAndRandomJoinWithItsRefusal) {
  TestClient& a = Connect("Ann");
  TestClient& b = Connect("Bob");
  TestClient& c = Connect("Cat");
  TestClient& d = Connect("Dan");

  c.Do("random");
  ASSERT_TRUE(c.Saw("randomfailed 32760"));  // nothing to join yet

  a.Do("create ABC12 4 1 1");
  ASSERT_TRUE(a.Saw("created ABC12"));
  ASSERT_TRUE(a.Saw("joined ABC12 1"));
  b.Do("join ABC12");
  ASSERT_TRUE(b.Saw("joined ABC12 2"));
  ASSERT_TRUE(a.Saw("entered 2 Bob"));
  c.Do("random");
  ASSERT_TRUE(c.Saw("joined ABC12 3"));
  c.Do("players");
  ASSERT_TRUE(c.Saw("players 1:Ann 2:Bob 3:Cat host=1"));

  a.Do("flags 0 1");  // closed
  // Commands from Ann and Dan travel on separate connections with no order between them. Cat
  // seeing the new flags proves that the server has applied them before Dan asks.
  ASSERT_TRUE(c.Saw("roomflags 0 1"));
  d.Do("random");
  ASSERT_TRUE(d.Saw("randomfailed 32760"));
  // The room has three of four members, so only the closed flag can be the reason for the refusal.
  d.Do("join ABC12");
  ASSERT_TRUE(d.Saw("joinfailed 32764"));
  d.Do("join NOPE9");
  ASSERT_TRUE(d.Saw("joinfailed 32758"));
}

TEST_F(ServerTest, TakenNamesAndFullRooms) {
  TestClient& a = Connect("Ann");
  TestClient& b = Connect("Bob");
  TestClient& c = Connect("Cat");
  a.Do("create DUO11 2 1 1");
  ASSERT_TRUE(a.Saw("joined DUO11 1"));
  // The taken name decides, even though the options differ from those of the existing room.
  b.Do("create DUO11 4 1 1");
  ASSERT_TRUE(b.Saw("createfailed 32766"));
  b.Do("join DUO11");
  ASSERT_TRUE(b.Saw("joined DUO11 2"));
  c.Do("join DUO11");
  ASSERT_TRUE(c.Saw("joinfailed 32765"));
  c.Do("random");
  ASSERT_TRUE(c.Saw("randomfailed 32760"));
}

TEST_F(ServerTest, HostSwitchesToTheLowestActorWhenTheHostLeaves) {
  TestClient& a = Connect("Ann");
  TestClient& b = Connect("Bob");
  TestClient& c = Connect("Cat");
  Room("HOST1", {&a, &b, &c});
  a.Do("leave");
  ASSERT_TRUE(a.Saw("leftroom"));
  for (TestClient* m : {&b, &c}) {
    ASSERT_TRUE(m->Saw("left 1"));
    ASSERT_TRUE(m->Saw("host 2"));
  }
  c.Do("players");
  ASSERT_TRUE(c.Saw("players 2:Bob 3:Cat host=2"));
  // The room lives on under its new host; the last to leave removes it.
  b.Do("quit");
  ASSERT_TRUE(c.Saw("left 2"));
  ASSERT_TRUE(c.Saw("host 3"));
  c.Do("leave");
  // No client is left to be told, so the server's log is the only place where the removal can be
  // seen.
  ASSERT_TRUE(ServerLogged("Room \"HOST1\" removed: nobody is left"));
}

// Ann and Bob set their properties before connecting. Bob then changes one inside the room, and
// Cat, who joins later, must see the new value. Properties are printed in key order, so Difficulty
// comes before SkinID although it was set second.
TEST_F(ServerTest, LateJoinersSeeEveryonesProperties) {
  TestClient& a = Connect("Ann", {"prop SkinID int 3", "prop Difficulty int 2"});
  TestClient& b = Connect("Bob", {"prop PlayerSex string m", "prop IsInGame bool false"});
  Room("PROP1", {&a, &b});
  b.Do("prop IsInGame bool true");
  ASSERT_TRUE(a.Saw("changed 2 Bob IsInGame=true PlayerSex=m"));
  TestClient& c = Connect("Cat");
  c.Do("join PROP1");
  ASSERT_TRUE(c.Saw("joined PROP1 3"));
  c.Do("player 1");
  ASSERT_TRUE(c.Saw("player 1 Ann Difficulty=2 SkinID=3"));
  c.Do("player 2");
  ASSERT_TRUE(c.Saw("player 2 Bob IsInGame=true PlayerSex=m"));
}

TEST_F(ServerTest, BufferedCallsReachALateJoinerInOrderBeforeNewerTraffic) {
  TestClient& a = Connect("Ann");
  TestClient& b = Connect("Bob");
  Room("BUF11", {&a, &b});
  a.Do("spawn 1001 Prefabs/Player");
  a.Do("rpc 15 RPC_UpdateAmplitude AllBuffered i:1");
  a.Do("rpc 15 NotKept All i:9");
  a.Do("rpc 15 RPC_UpdateAmplitude AllBuffered i:2");
  // Waiting for Ann's last call fixes its place ahead of Bob's. Without it the two senders would
  // race and the expected order below could not be relied on.
  ASSERT_TRUE(b.Saw("traffic 1 rpc 15 RPC_UpdateAmplitude AllBuffered i:2"));
  b.Do("rpc 15 RPC_UpdateFrequency AllBuffered s:high");
  ASSERT_TRUE(a.Saw("traffic 2 rpc 15 RPC_UpdateFrequency AllBuffered s:high"));

  TestClient& c = Connect("Cat");
  c.Do("join BUF11");
  ASSERT_TRUE(c.Saw("joined BUF11 3"));
  ASSERT_TRUE(a.Saw("entered 3 Cat"));
  a.Do("rpc 15 Newer Others");
  // The "joined" line has already been passed, so this collects what follows it: the full replay
  // and then the newer call. NotKept must be absent, as All is not buffered.
  const std::vector<std::string> seen = c.LinesUntil("traffic 1 rpc 15 Newer");
  const std::vector<std::string> expected = {
      "traffic 1 spawn 1001 Prefabs/Player",
      "traffic 1 rpc 15 RPC_UpdateAmplitude AllBuffered i:1",
      "traffic 1 rpc 15 RPC_UpdateAmplitude AllBuffered i:2",
      "traffic 2 rpc 15 RPC_UpdateFrequency AllBuffered s:high",
      "traffic 1 rpc 15 Newer Others",
  };
  EXPECT_EQ(seen, expected) << testing::Join(seen);
}

TEST_F(ServerTest, AKilledClientLeavesAndItsObjectsAndBufferedCallsGoWithIt) {
  TestClient& a = Connect("Ann");
  TestClient& b = Connect("Bob");
  TestClient& c = Connect("Cat");
  Room("KILL1", {&a, &b, &c});
  b.Do("spawn 2001 Prefabs/Player");
  b.Do("rpc 2001 SyncSkin AllBuffered i:4");
  b.Do("owner 15 2");  // takes a scene object
  ASSERT_TRUE(a.Saw("traffic 2 owner 15 2"));
  c.Do("rpc 15 KeptFromCat AllBuffered");
  ASSERT_TRUE(a.Saw("traffic 3 rpc 15 KeptFromCat"));

  // The process dies without a chance to say goodbye, so the server has to notice the silence by
  // itself. The peer timeout of 1000 ms set by the fixture keeps that wait short.
  b.Process().Signal(SIGKILL);
  for (TestClient* m : {&a, &c}) {
    // Sender 0 is the room itself. Each wait looks for the next matching line, so these three also
    // check the order: objects go, then the player, then scene views change hands.
    ASSERT_TRUE(m->Saw("traffic 0 destroy 2001"));
    ASSERT_TRUE(m->Saw("left 2"));
    ASSERT_TRUE(m->Saw("traffic 0 owner 15 1"));  // handed back to the host
  }
  ASSERT_TRUE(ServerLogged("disconnected"));

  TestClient& d = Connect("Dan");
  d.Do("join KILL1");
  ASSERT_TRUE(d.Saw("joined KILL1 4"));
  // Marks the end of the replay. Anything wrongly kept from Bob would show up ahead of this line.
  // View 15 is back with the host, so no ownership line is expected for it either.
  a.Do("rpc 15 Mark Others");
  const std::vector<std::string> seen = d.LinesUntil("traffic 1 rpc 15 Mark");
  const std::vector<std::string> expected = {"traffic 3 rpc 15 KeptFromCat AllBuffered",
                                             "traffic 1 rpc 15 Mark Others"};
  EXPECT_EQ(seen, expected) << testing::Join(seen);
}

TEST_F(ServerTest, TargetsAndStampedSenders) {
  TestClient& a = Connect("Ann");
  TestClient& b = Connect("Bob");
  TestClient& c = Connect("Cat");
  Room("TGT11", {&a, &b, &c});
  c.Do("rpc 7 ToHost Host v:1,2,3 x:0aff");
  c.Do("rpc 7 ToOthers Others b:1 f:0.5");
  ASSERT_TRUE(b.Saw("traffic 3 rpc 7 ToOthers Others b:1 f:0.500000"));
  // Floats are printed with six decimals, so 1 comes back as 1.000000, while the bytes 0aff stay
  // as they were typed.
  ASSERT_TRUE(a.Saw("traffic 3 rpc 7 ToHost Host v:1.000000,2.000000,3.000000 x:0aff"));
  ASSERT_TRUE(a.Saw("traffic 3 rpc 7 ToOthers"));
  // A call to Host reaches the host only; Ann's later call proves Bob's earlier traffic is all in.
  a.Do("rpc 7 Check All");
  ASSERT_TRUE(b.Saw("traffic 1 rpc 7 Check All"));
  for (const std::string& line : b.Process().OutLines())
    EXPECT_EQ(line.find("ToHost"), std::string::npos) << line;
  // The spawn has to come first, since a stream is accepted only from the owner of its view.
  b.Do("spawn 2001 Prefabs/Lamp");
  b.Do("stream 2001 010203");
  ASSERT_TRUE(c.Saw("traffic 2 stream 2001 010203"));
}

TEST_F(ServerTest, StatsOnRequestAndCleanShutdownOnSignals) {
  server_->Signal(SIGTERM);
  ASSERT_EQ(server_->Wait(), 0);
  EXPECT_TRUE(server_->ErrContains("Shutting down (SIGTERM)"));
  EXPECT_TRUE(server_->ErrContains("Stopped"));

  // Replaces the server that SetUp started, which has just exited. The short interval makes a
  // statistics line appear soon after the room exists.
  StartServer({"--stats-interval", "0.2"});
  TestClient& a = Connect("Ann");
  a.Do("create STAT1 4 1 1");
  ASSERT_TRUE(a.Saw("joined STAT1 1"));
  ASSERT_TRUE(ServerLogged("Stats: 1 rooms, 1 clients,"));
  server_->Signal(SIGINT);
  ASSERT_EQ(server_->Wait(), 0);
  EXPECT_TRUE(server_->ErrContains("Shutting down (SIGINT)"));
  ASSERT_TRUE(a.Saw("disconnected 32748"));  // told, not left to time out
}

TEST(ServerProgram, HelpAndBadArguments) {
  testing::ChildProcess help(SH_SERVER_BIN, {"--help"});
  ASSERT_EQ(help.Wait(), 0);
  EXPECT_TRUE(help.WaitOut("--stats-interval"));
  // In turn: a port above 65535, an unknown option, an option without its value, and an address
  // that does not parse. Only the first element spells out its type, which the others take over.
  for (std::vector<std::string> bad : {std::vector<std::string>{"--port", "70000"},
                                       {"--frobnicate", "1"},
                                       {"--port"},
                                       {"--bind", "not-an-ip", "--port", "0"}}) {
    testing::ChildProcess p(SH_SERVER_BIN, bad);
    std::optional<int> status = p.Wait();
    // An empty status means that the program did not end in time, and reading it on the next line
    // would be undefined.
    ASSERT_TRUE(status) << bad[0];
    EXPECT_NE(*status, 0) << bad[0];
    EXPECT_FALSE(p.ErrLines().empty()) << bad[0];
  }
}

}  // namespace
}  // namespace sh
