/*
 * Sends a server packets that break its protocol and checks the reply to the sender, the line in
 * the server's log and that the server goes on working. RawEnetClient puts chosen bytes on the
 * wire; apart from the version test, it greets the server properly first, so that only the packet
 * under test is at fault. In those tests Ann and Bob share a room, and a call from Ann that Bob
 * sees shows that other players are still served.
 */
#include <random>

#include "platform/net/protocol.h"
#include "raw_enet_client.h"
#include "server_fixture.h"

namespace sh {
namespace {

using testing::RawEnetClient;
using testing::ServerTest;
using testing::TestClient;

TEST_F(ServerTest, AnotherProtocolVersionIsRefusedClearly) {
  RawEnetClient raw;
  ASSERT_TRUE(raw.Connect(static_cast<std::uint16_t>(port_)));
  // The link is opened with Connect, not ConnectAndGreet, so this hello is the first message the
  // test sends on it. A version of 99 cannot match the server's, which the log line below gives as
  // 1.
  raw.Send(EncodeClientMessage(HelloRequest{99}));
  std::optional<ServerMessage> reply = raw.Receive();
  ASSERT_TRUE(reply);
  const auto* refused = std::get_if<RefusedEvent>(&*reply);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->code, NetErrorCode::ProtocolMismatch);
  EXPECT_EQ(refused->serverProtocolVersion, kProtocolVersion);
  EXPECT_NE(refused->text.find("the game speaks 99"), std::string::npos) << refused->text;
  EXPECT_TRUE(raw.WaitForDisconnect());
  EXPECT_TRUE(ServerLogged("protocol version 99, the server speaks 1"));
}

// Joins byte runs in order, so table rows can share a valid beginning and spell out only the bytes
// that make them bad.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct BadPacket {
  const char* name;
  Bytes packet;
  NetErrorCode code;
  const char* logged;  // in the server's log line for it
};

TEST_F(ServerTest, MalformedAndOversizedMessagesAreDroppedWhileOthersKeepBeingServed) {
  TestClient& a = Connect("Ann");
  TestClient& b = Connect("Bob");
  Room("SAFE1", {&a, &b});

  // The expected texts give the layout: message kind at byte 0, view id at byte 1, method name
  // length at byte 5. Numbers go low byte first, so the count 0x00, 0x10 that follows this head in
  // one row is 4096 entries.
  const Bytes rpcHead = {16, 15, 0, 0, 0, 2, 0, 0, 0, 'G', 'o', 0};
  const std::vector<BadPacket> table = {
      {"empty packet", {}, NetErrorCode::Malformed, "truncated message kind at byte 0"},
      {"unknown kind", {0x7F, 1, 2, 3}, NetErrorCode::Malformed, "unknown message kind 127"},
      {"truncated header", {16, 1, 0}, NetErrorCode::Malformed, "truncated view id at byte 1"},
      {"length past the end",
       {5, 100, 0, 0, 0, 'a', 'b'},
       NetErrorCode::Malformed,
       "room name at byte 1 claims 100 bytes but only 2 follow"},
      {"huge string length",
       {16, 15, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'x'},
       NetErrorCode::Malformed,
       "method name at byte 5 is 4294967295 bytes long"},
      {"trailing bytes", {7, 0}, NetErrorCode::Malformed, "message kind 7 has 1 unexpected bytes"},
      {"boolean out of range", {8, 5, 0}, NetErrorCode::Malformed, "open flag at byte 1 is 5, not a boolean"},
      {"unknown value kind", Cat({rpcHead, {1, 0, 9, 0}}), NetErrorCode::Malformed, "has unknown kind 9"},
      {"list count with nothing behind it", Cat({rpcHead, {0x00, 0x10}}), NetErrorCode::Malformed,
       "claims 4096 entries but only 0 bytes follow"},
      {"vector as a property",
       {3, 1, 0, 1, 0, 0, 0, 'k', 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       NetErrorCode::Malformed,
       "properties are int, float, bool or string"},
      {"bad traffic target", Cat({{16, 1, 0, 0, 0, 1, 0, 0, 0, 'x', 7}, {0, 0}}), NetErrorCode::Malformed,
       "rpc target 7"},
      {"oversized packet", Bytes(200000, 16), NetErrorCode::MessageTooLarge,
       "a 200000-byte message (limit 65536 bytes)"},
      {"hello with a stranger's magic",
       {1, 'N', 'O', 'P', 'E', 1, 0, 0, 0},
       NetErrorCode::Malformed,
       "not a Shadow Hill client"},
  };
  int round = 0;
  for (const BadPacket& c : table) {
    // Each row gets a new connection. Thirteen bad packets from one client would pass the eight at
    // which the server cuts a client off, as the end of this test shows.
    RawEnetClient raw;
    ASSERT_TRUE(raw.ConnectAndGreet(static_cast<std::uint16_t>(port_))) << c.name;
    raw.Send(c.packet);
    std::optional<ServerMessage> reply = raw.Receive();
    ASSERT_TRUE(reply) << c.name;
    const auto* notice = std::get_if<NoticeEvent>(&*reply);
    ASSERT_NE(notice, nullptr) << c.name;
    EXPECT_EQ(notice->code, c.code) << c.name << ": " << notice->text;
    EXPECT_TRUE(ServerLogged(std::string("Dropped a malformed message from peer 127.0.0.1:")));
    EXPECT_TRUE(server_->ErrContains(c.logged)) << c.name << "\n" << testing::Join(server_->ErrLines());
    // The room next door is untouched.
    const std::string mark = "rpc 15 Alive Others i:" + std::to_string(++round);
    // The rising number makes each mark different, so the line Bob must see cannot be one left
    // over from an earlier row.
    a.Do(mark);
    ASSERT_TRUE(b.Saw("traffic 1 " + mark)) << c.name;
  }

  // A client that keeps at it is cut off.
  RawEnetClient abuser;
  ASSERT_TRUE(abuser.ConnectAndGreet(static_cast<std::uint16_t>(port_)));
  // All eight go out on one connection, because the log line expected below names the number for a
  // single client.
  for (int i = 0; i < 8; ++i) abuser.Send(Bytes{0xEE});
  EXPECT_TRUE(abuser.WaitForDisconnect());
  EXPECT_TRUE(ServerLogged(": 8 malformed messages"));
  a.Do("rpc 15 StillHere Others");
  EXPECT_TRUE(b.Saw("traffic 1 rpc 15 StillHere"));
}

TEST_F(ServerTest, ThousandsOfRandomPacketsAreEachDroppedAndLogged) {
  // The limit on malformed messages is raised far above the 3000 packets sent; otherwise the raw
  // client would be cut off early, as in the test above.
  StartServer({"--max-malformed", "1000000", "--rate-limit", "0"});
  TestClient& a = Connect("Ann");
  TestClient& b = Connect("Bob");
  Room("SAFE2", {&a, &b});

  RawEnetClient raw;
  ASSERT_TRUE(raw.ConnectAndGreet(static_cast<std::uint16_t>(port_)));
  // A fixed seed gives the same packets on every run, so a failure can be repeated.
  std::mt19937 random(20261223);
  int malformed = 0;
  for (int i = 0; i < 3000; ++i) {
    // Lengths run from 0 to 47, so empty packets are among them.
    Bytes packet(random() % 48);
    for (std::uint8_t& byte : packet) byte = static_cast<std::uint8_t>(random());
    // Room requests would make the raw client a member of Ann's room; only their traffic matters here.
    if (!packet.empty() && packet[0] >= 2 && packet[0] <= 8) packet[0] = 0xF0;
    // The expected number is worked out packet by packet, since random bytes may happen to form a
    // valid message, and such a packet is not owed a log line.
    if (!DecodeClientMessage(packet)) ++malformed;
    raw.Send(packet);
  }
  // Without this floor the comparison of counts below could pass with hardly a bad packet sent.
  ASSERT_GT(malformed, 2900);
  // Each one that does not decode gets its own line.
  const std::string prefix = "Dropped a malformed message from peer 127.0.0.1:";
  int logged = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The count depends on each successful WaitErr using up the line it found. If lines are lost the
  // deadline ends the loop and the comparison fails, and surplus lines already there push the
  // count past the expected number.
  while (logged < malformed && std::chrono::steady_clock::now() < deadline) {
    raw.Service(2);  // the rest of the packets still have to leave
    while (server_->WaitErr(prefix, std::chrono::milliseconds(0))) ++logged;
  }
  EXPECT_EQ(logged, malformed);
  EXPECT_TRUE(raw.Connected());
  a.Do("rpc 15 StillServing Others");
  EXPECT_TRUE(b.Saw("traffic 1 rpc 15 StillServing"));
}

}  // namespace
}  // namespace sh
