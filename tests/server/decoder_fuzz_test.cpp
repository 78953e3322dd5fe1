/*
 * Feeds damaged copies of valid packets to the wire decoders and to a room service, and checks
 * that the outcomes agree. Mutator spoils a copy of a sample; Fuzz decodes the result and puts
 * whatever passes through another encode and decode. The second test holds the in-place traffic
 * check against the full decoder, and the third compares the service's own count of malformed
 * packets with the decoder's verdicts. Seeds are fixed, so a failure repeats and the minimum
 * counts asserted at the end of the first two tests are stable.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/net/net_samples.h"
#include "room_service_harness.h"

namespace sh {
namespace {

// Damages a valid packet the ways a bad network or a hostile peer would.
class Mutator {
 public:
  // The standard fixes the output sequence of mt19937, and the draws are reduced with % instead of
  // a library distribution, whose results may differ between implementations.
  explicit Mutator(std::uint32_t seed) : random_(seed) {}

  // Works on a copy, so the samples stay intact for later cases. The result can be empty and can
  // still be a valid packet, so callers must ask the decoder instead of assuming a refusal.
  Bytes Damage(const Bytes& valid) {
    Bytes p = valid;
    switch (random_() % 6) {
      // The new size lies between 0 and size - 1, so a packet that has bytes loses at least one:
      // 10 bytes become 0 to 9.
      case 0:  // cut short
        p.resize(p.empty() ? 0 : random_() % p.size());
        break;
      // One to three flips, each drawn afresh. Two flips can hit the same bit and cancel out,
      // which leaves the packet as it was.
      case 1:  // flipped bits
        for (int n = 1 + random_() % 3; n > 0 && !p.empty(); --n)
          p[random_() % p.size()] ^= 1u << (random_() % 8);
        break;
      case 2: {  // bytes slipped in
        // An empty packet gets index 0, which is a valid insert position. The iterator is built
        // anew from begin() for each byte, because an insert may move the storage.
        const std::size_t at = p.empty() ? 0 : random_() % p.size();
        for (int n = 1 + random_() % 4; n > 0; --n)
          p.insert(p.begin() + static_cast<std::ptrdiff_t>(at), Byte());
        break;
      }
      case 3: {  // a length that lies
        // Four bytes are overwritten after the kind byte, so five are needed. With size 5 the
        // start is 1; with size 10 it is 1 to 6, and the last write lands on index 9 at most.
        if (p.size() < 5) break;
        const std::size_t at = 1 + random_() % (p.size() - 4);
        static constexpr std::uint32_t kLies[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000u, 4097u, 1u};
        const std::uint32_t lie =
            random_() % 2 ? kLies[random_() % 5] : static_cast<std::uint32_t>(random_());
        // Low byte first: 4097 is 0x1001 and is written as 01 10 00 00.
        for (int k = 0; k < 4; ++k) p[at + k] = static_cast<std::uint8_t>(lie >> (8 * k));
        break;
      }
      case 4:  // a known kind with noise behind it
        // The size is 1 to 40, so the first byte survives and the decoder gets past the kind into
        // the fields.
        p.resize(1 + random_() % 40);
        for (std::size_t i = 1; i < p.size(); ++i) p[i] = Byte();
        break;
      default:  // noise
        p.resize(random_() % 64);
        for (std::uint8_t& b : p) b = Byte();
        break;
    }
    return p;
  }

  // n must not be zero, so the sample lists passed in need at least one packet.
  std::size_t Pick(std::size_t n) { return random_() % n; }

 private:
  std::uint8_t Byte() { return static_cast<std::uint8_t>(random_()); }
  std::mt19937 random_;
};

// What decodes must encode back to a form that decodes to the same encoding: the decoder accepts
// nothing it cannot faithfully represent.
template <typename Message, typename Decode, typename Encode>
int Fuzz(const std::vector<Bytes>& valid, Decode decode, Encode encode, int cases, std::uint32_t seed) {
  Mutator m(seed);
  int failures = 0;
  for (int i = 0; i < cases; ++i) {
    const Bytes packet = m.Damage(valid[m.Pick(valid.size())]);
    Decoded<Message> d = decode(packet);
    if (!d) {
      ++failures;
      // A refusal has to come with a reason, not just an empty result.
      EXPECT_FALSE(d.error.empty());
      continue;
    }
    // Encodings are compared rather than messages, so a field such as a NaN, which is not equal to
    // itself, cannot upset the check. The damaged packet itself is not required to match.
    const Bytes again = encode(*d.message);
    Decoded<Message> back = decode(again);
    EXPECT_TRUE(back) << "re-encoded packet does not decode: " << back.error;
    if (back) {
      EXPECT_EQ(encode(*back.message), again);
    }
  }
  return failures;
}

TEST(WireFuzz, ClientAndServerDecodersRefuseDamageAndNeverMisread) {
  std::vector<Bytes> clientPackets, serverPackets;
  for (const ClientMessage& m : testing::SampleClientMessages())
    clientPackets.push_back(EncodeClientMessage(m));
  for (const ServerMessage& m : testing::SampleServerMessages())
    serverPackets.push_back(EncodeServerMessage(m));

  const int clientRefused =
      Fuzz<ClientMessage>(clientPackets, DecodeClientMessage, EncodeClientMessage, 130000, 1);
  const int serverRefused =
      Fuzz<ServerMessage>(serverPackets, DecodeServerMessage, EncodeServerMessage, 130000, 2);
  // Most damage must be caught; what passes is re-checked above.
  EXPECT_GE(clientRefused, 100000);
  EXPECT_GE(serverRefused, 100000);
}

// The server checks traffic in place; it must refuse exactly what the full decoder refuses.
TEST(WireFuzz, InPlaceTrafficChecksAgreeWithTheFullDecoder) {
  std::vector<Bytes> traffic;
  for (const RoomTraffic& t : testing::SampleTraffic()) {
    // The encoder takes the wider ClientMessage variant, so each traffic alternative is unpacked
    // and wrapped again.
    traffic.push_back(EncodeClientMessage(std::visit([](const auto& m) { return ClientMessage(m); }, t)));
  }
  Mutator m(5);
  int compared = 0, refused = 0;
  for (int i = 0; i < 120000; ++i) {
    const Bytes packet = m.Damage(traffic[m.Pick(traffic.size())]);
    // Damage can empty a packet or change its kind byte. The emptiness test must come first, since
    // packet[0] needs a byte to read.
    if (packet.empty() || !IsTrafficKind(packet[0])) continue;
    ++compared;
    const Decoded<ClientMessage> full = DecodeClientMessage(packet);
    const Decoded<TrafficHeader> peek = PeekTraffic(packet);
    // An ASSERT, because the code below dereferences both results once the full decoder has
    // succeeded.
    ASSERT_EQ(bool(full), bool(peek)) << "full: " << full.error << " / in place: " << peek.error;
    if (!full) {
      ++refused;
      EXPECT_EQ(peek.error, full.error);
      continue;
    }
    std::visit(
        [&](const auto& msg) {
          using T = std::decay_t<decltype(msg)>;
          if constexpr (std::is_same_v<T, RpcMessage>) {
            EXPECT_TRUE(peek.message->IsRpc());
            EXPECT_EQ(peek.message->viewId, msg.viewId);
            EXPECT_EQ(peek.message->name, msg.methodName);
            EXPECT_EQ(peek.message->target, msg.target);
          } else if constexpr (std::is_same_v<T, SpawnMessage>) {
            EXPECT_TRUE(peek.message->IsSpawn());
            EXPECT_EQ(peek.message->viewId, msg.viewId);
            EXPECT_EQ(peek.message->name, msg.prefabPath);
          } else if constexpr (std::is_same_v<T, OwnershipMessage>) {
            EXPECT_TRUE(peek.message->IsOwnership());
            EXPECT_EQ(peek.message->newOwnerActor, msg.newOwnerActor);
          } else if constexpr (std::is_same_v<T, DestroyMessage> || std::is_same_v<T, StreamMessage>) {
            EXPECT_EQ(peek.message->viewId, msg.viewId);
          } else {
            // Reached when the kind byte says traffic but the full decoder yields another message
            // type.
            ADD_FAILURE() << "a traffic kind decoded as something else";
          }
        },
        *full.message);
  }
  // Guards against a loop that skips nearly everything: more than half of the 120000 packets must
  // really be compared.
  EXPECT_GT(compared, 60000);
  EXPECT_GT(refused, 30000);
}

TEST(WireFuzz, TheRoomLogicCountsEveryRefusedPacketAndKeepsServing) {
  RoomLimits limits;
  // Far above the 20000 packets sent, so the count of refusals alone cannot reach the limit before
  // the check that connection 2 is still open.
  limits.maxMalformedMessages = 1 << 30;
  // The test never moves h.now, so all packets arrive at one instant and would look like a single
  // burst to a rate limit.
  limits.messagesPerSecond = 0;
  testing::RoomServiceHarness h(limits);
  h.Join(1);
  h.Join(2);
  h.MakeRoom({1, 2});

  std::vector<Bytes> clientPackets;
  for (const ClientMessage& m : testing::SampleClientMessages()) {
    // Room requests from the fuzzing peer would move it about; its traffic and properties are the target.
    if (std::holds_alternative<CreateRoomRequest>(m) || std::holds_alternative<JoinRoomRequest>(m) ||
        std::holds_alternative<JoinRandomRoomRequest>(m) || std::holds_alternative<LeaveRoomRequest>(m)) {
      continue;
    }
    clientPackets.push_back(EncodeClientMessage(m));
  }
  Mutator m(4);
  int sent = 0;
  for (int i = 0; i < 20000; ++i) {
    const Bytes packet = m.Damage(clientPackets[m.Pick(clientPackets.size())]);
    const bool bad = !DecodeClientMessage(packet);
    h.SendRaw(2, packet);
    // Adds 1 for a packet the decoder refuses and 0 otherwise, so the total must equal the
    // service's malformed count exactly.
    sent += bad;
  }
  EXPECT_EQ(h.service.Stats().malformed, static_cast<std::uint64_t>(sent));
  EXPECT_FALSE(h.outbox.closed.contains(2));
  h.Take(1);
  // The other member is still served.
  h.Send(1, RpcMessage{15, "Alive", {}, NetTarget::Others});
  // The inbox of 2 may still hold traffic from the fuzzing phase. Packets are recorded in order,
  // so the last one is the call just sent.
  std::vector<IncomingTraffic> got = h.TakeTraffic(2);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), (IncomingTraffic{1, RpcMessage{15, "Alive", {}, NetTarget::Others}}));
}

}  // namespace
}  // namespace sh
