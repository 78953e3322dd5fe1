/*
 * Checks the packet encoding between client and server by encoding sample messages, decoding the
 * bytes and comparing the result. Round trips cover both directions, and the same samples are then
 * cut short or lengthened to show that a decoder refuses them with a reason. Fixed byte arrays pin
 * the layout, since a round trip alone would still pass if encoder and decoder changed together.
 * Relayed traffic ties the two directions together: a client packet gets a sender in front and is
 * read back as a server message.
 */
#include <gtest/gtest.h>

#include "net_samples.h"
#include "platform/net/protocol.h"

namespace sh {
namespace {

TEST(Protocol, EveryClientMessageRoundTrips) {
  for (const ClientMessage& m : testing::SampleClientMessages()) {
    Bytes packet = EncodeClientMessage(m);
    Decoded<ClientMessage> back = DecodeClientMessage(packet);
    ASSERT_TRUE(back) << "kind " << int(packet[0]) << ": " << back.error;
    EXPECT_EQ(*back.message, m) << "kind " << int(packet[0]);
  }
}

TEST(Protocol, EveryServerMessageRoundTrips) {
  for (const ServerMessage& m : testing::SampleServerMessages()) {
    Bytes packet = EncodeServerMessage(m);
    Decoded<ServerMessage> back = DecodeServerMessage(packet);
    ASSERT_TRUE(back) << "kind " << int(packet[0]) << ": " << back.error;
    EXPECT_EQ(*back.message, m) << "kind " << int(packet[0]);
  }
}

// A message is exactly its fields: any cut or any extra byte is refused.
TEST(Protocol, EveryTruncationAndEveryTrailingByteIsRefused) {
  for (const ClientMessage& m : testing::SampleClientMessages()) {
    const Bytes packet = EncodeClientMessage(m);
    // A hello is excused only from the trailing byte check below; each of its cuts must still be
    // refused.
    const bool hello = std::holds_alternative<HelloRequest>(m);
    // The cut stops one short of the full size, which would decode. A cut of 0 hands the decoder
    // an empty span.
    for (std::size_t cut = 0; cut < packet.size(); ++cut) {
      Decoded<ClientMessage> d = DecodeClientMessage(std::span(packet).first(cut));
      EXPECT_FALSE(d) << "client kind " << int(packet[0]) << " cut at " << cut;
      EXPECT_FALSE(d.error.empty());
    }
    if (hello) continue;  // a hello may grow fields in later versions
    Bytes longer = packet;
    longer.push_back(0);
    EXPECT_FALSE(DecodeClientMessage(longer)) << "client kind " << int(packet[0]);
  }
  for (const ServerMessage& m : testing::SampleServerMessages()) {
    const Bytes packet = EncodeServerMessage(m);
    for (std::size_t cut = 0; cut < packet.size(); ++cut) {
      EXPECT_FALSE(DecodeServerMessage(std::span(packet).first(cut)))
          << "server kind " << int(packet[0]) << " cut at " << cut;
    }
    Bytes longer = packet;
    longer.push_back(0);
    EXPECT_FALSE(DecodeServerMessage(longer)) << "server kind " << int(packet[0]);
  }
}

TEST(Protocol, WireLayoutOfTrafficIsStable) {
  // The relayed form is the client's packet behind kind 32 and the sender: peers of other builds rely on it.
  const Bytes destroy = EncodeClientMessage(DestroyMessage{0x01020304});
  // Integers travel low byte first: after kind 18, 0x01020304 becomes 4, 3, 2, 1.
  EXPECT_EQ(destroy, (Bytes{18, 4, 3, 2, 1}));
  EXPECT_EQ(MakeRelayedPacket(2, destroy), (Bytes{32, 2, 0, 0, 0, 18, 4, 3, 2, 1}));
  const Bytes rpc = EncodeClientMessage(RpcMessage{7, "Go", {true}, NetTarget::Others});
  // Kind 16, view 7 in four bytes, name length 2 in four bytes, the name, target 1, a two-byte
  // argument count of 1, then type tag 2 and the value 1 for true.
  EXPECT_EQ(rpc, (Bytes{16, 7, 0, 0, 0, 2, 0, 0, 0, 'G', 'o', 1, 1, 0, 2, 1}));
}

TEST(Protocol, RelayedPacketDecodesAsTheSameTrafficFromTheStampedSender) {
  for (const RoomTraffic& t : testing::SampleTraffic()) {
    const Bytes clientPacket =
        EncodeClientMessage(std::visit([](const auto& m) { return ClientMessage(m); }, t));
    Decoded<ServerMessage> d = DecodeServerMessage(MakeRelayedPacket(3, clientPacket));
    ASSERT_TRUE(d) << d.error;
    const auto* incoming = std::get_if<IncomingTraffic>(&*d.message);
    ASSERT_NE(incoming, nullptr);
    // The sender comes from the relay header alone, as the client's packet has no field for it.
    EXPECT_EQ(incoming->senderActor, 3);
    EXPECT_EQ(incoming->message, t);
  }
}

TEST(Protocol, HelloIsReadByItsVersionAlone) {
  Bytes future = EncodeClientMessage(HelloRequest{7});
  future.insert(future.end(), {1, 2, 3});  // fields a later version might add
  Decoded<ClientMessage> d = DecodeClientMessage(future);
  ASSERT_TRUE(d) << d.error;
  EXPECT_EQ(std::get<HelloRequest>(*d.message).protocolVersion, 7u);

  Bytes stranger = EncodeClientMessage(HelloRequest{1});
  // Byte 1 is the first after the kind. Flipping all its bits changes it whatever its value was,
  // so the hello no longer identifies the client.
  stranger[1] ^= 0xFF;
  Decoded<ClientMessage> refused = DecodeClientMessage(stranger);
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.error.find("not a Shadow Hill client"), std::string::npos) << refused.error;
}

struct Malformed {
  const char* name;
  Bytes packet;
  const char* errorFragment;
};

TEST(Protocol, MalformedClientPacketsNameTheirFault) {
  // Each packet is built to reach one particular check. The count 0x01, 0x10 is 0x1001, or 4097,
  // one over the limit. The name length 65535 must be reported as too long, although only one byte
  // follows it. The vector property has its full twelve bytes, so it is refused for its type and
  // not for being cut.
  const std::vector<Malformed> cases = {
      {"empty", {}, "truncated message kind at byte 0"},
      {"unknown kind", {99}, "unknown message kind 99"},
      {"unknown kind between ranges", {12}, "unknown message kind 12"},
      {"bad rpc target", {16, 1, 0, 0, 0, 1, 0, 0, 0, 'x', 9, 0, 0}, "rpc target 9"},
      {"bool flag 2", {8, 2, 1}, "open flag at byte 1 is 2"},
      {"room name claims too much",
       {4, 0x10, 0, 0, 0, 'a'},
       "room name at byte 1 claims 16 bytes but only 1 follow"},
      {"room name over the wire cap", {4, 0xFF, 0xFF, 0, 0, 'a'}, "room name at byte 1 is 65535 bytes long"},
      {"vector property",
       {3, 1, 0, 1, 0, 0, 0, 'k', 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "properties are int, float, bool or string"},
      {"duplicate property", {3, 2, 0, 1, 0, 0, 0, 'k', 2, 1, 1, 0, 0, 0, 'k', 2, 0}, "appears twice"},
      {"rpc arguments claim too many", {16, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x0F, 0}, "rpc argument"},
      {"stream payload claims too much", {20, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}, "stream payload"},
      {"view id list over the cap", {9, 0x01, 0x10}, "view id count 4097 is over the limit 4096"},
      {"view id list cut short", {9, 2, 0, 20, 0, 0, 0, 21}, "truncated view id 1 at byte 7"},
  };
  for (const Malformed& c : cases) {
    Decoded<ClientMessage> d = DecodeClientMessage(c.packet);
    EXPECT_FALSE(d) << c.name;
    EXPECT_NE(d.error.find(c.errorFragment), std::string::npos) << c.name << ": " << d.error;
  }
}

TEST(Protocol, PlayerPropertiesReadByType) {
  const NetPlayer p = testing::SamplePlayer(1);
  EXPECT_EQ(p.GetInt("SkinID"), 3);
  // The getters return optionals, so this passes only if the property is present and false; a
  // missing one would not equal false.
  EXPECT_EQ(p.GetBool("IsInGame"), false);
  EXPECT_EQ(p.GetString("PlayerSex"), "f");
  EXPECT_EQ(p.GetFloat("Speed"), 1.25f);
  EXPECT_EQ(p.GetInt("PlayerSex"), std::nullopt);  // a string is not an int
  EXPECT_EQ(p.GetInt("Missing"), std::nullopt);
}

}  // namespace
}  // namespace sh
