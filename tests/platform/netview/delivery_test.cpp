// Remote calls between peers in lockstep: who runs each target, in which order, when the local copy
// runs, nesting, the sender, host authority, and what is dropped with a log line.

#include <gtest/gtest.h>

#include <map>

#include "netview_fixture.h"

namespace sh::test {
namespace {

// Runs each test with the peer count given as its parameter. Peers are indexed from 0 while actors
// count from 1, so peer p is actor p + 1, and peer 0 is the host at the start.
class DeliveryTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ASSERT_TRUE(harness.Start()) << harness.Error(); }
  int peers() const { return GetParam(); }
  NetView& Lobby(int peer) { return *harness[peer].FindView(kLobbyView); }
  // Sends reach other peers only as frames run, so tests call this before they compare remote
  // journals.
  void Settle() { harness.RunFrames(3); }

  MultiPeerHarness harness{TestHarnessOptions(GetParam())};
};

// Calls from each sender, in the order that sender made them, as a receiver saw them.
std::map<int, std::vector<std::string>> BySender(const std::vector<std::string>& journal) {
  std::map<int, std::vector<std::string>> out;
  for (const std::string& line : journal) {
    // A journal line ends in the sender's actor number: "1:2010@2" is filed under 2 as "1:2010".
    // Searching from the right finds that last mark even if the text before it contains another.
    const std::size_t at = line.rfind('@');
    out[std::stoi(line.substr(at + 1))].push_back(line.substr(0, at));
  }
  return out;
}

TEST_P(DeliveryTest, EachTargetReachesItsPeersInTheOrderSent) {
  const NetTarget targets[] = {NetTarget::All, NetTarget::Others, NetTarget::Host, NetTarget::AllBuffered};
  // Every peer sends two rounds of one call to each target within the same frame.
  for (int round = 0; round < 2; ++round) {
    for (int sender = 0; sender < peers(); ++sender) {
      for (NetTarget target : targets) {
        // Sender, round and target each get their own digits, so a value names one call: peer 1 in
        // round 1 sends 2010 plus the target's number.
        const int value = 1000 * (sender + 1) + 10 * round + static_cast<int>(target);
        ASSERT_TRUE(Lobby(sender).Rpc(&Recorder::Note, target, value));
      }
    }
  }
  Settle();
  for (int receiver = 0; receiver < peers(); ++receiver) {
    std::map<int, std::vector<std::string>> expected;
    for (int round = 0; round < 2; ++round) {
      for (int sender = 0; sender < peers(); ++sender) {
        for (NetTarget target : targets) {
          // With two peers, peer 0 therefore gets three calls a round from actor 2: All, Host and
          // AllBuffered. With a single peer, Others reaches nobody.
          const bool reaches = target == NetTarget::All || target == NetTarget::AllBuffered ||
                               (target == NetTarget::Others && receiver != sender) ||
                               (target == NetTarget::Host && receiver == 0);
          const int value = 1000 * (sender + 1) + 10 * round + static_cast<int>(target);
          if (reaches) expected[sender + 1].push_back(Format("1:{0}", value));
        }
      }
    }
    // Compared per sender, because only the order within one sender is promised here. A peer's own
    // calls run at once, so they land ahead of calls from others that were sent earlier in the
    // frame.
    EXPECT_EQ(BySender(JournalOf(harness[receiver])), expected) << "receiver peer" << receiver;
  }
}

TEST_P(DeliveryTest, TheLocalCopyRunsInsideTheSendAndTheRestAtTheNextMessageStep) {
  // The last peer sends, so it is the host only in the one-peer run, and the loops below that stop
  // before sender cover every other peer.
  const int sender = peers() - 1;
  struct Case {
    NetTarget target;
    bool runsInsideTheSend;
  };
  const bool senderIsHost = sender == 0;
  const Case cases[] = {{NetTarget::All, true},
                        {NetTarget::AllBuffered, true},
                        {NetTarget::Host, senderIsHost},
                        {NetTarget::Others, false}};
  for (const Case& c : cases) {
    for (int p = 0; p < peers(); ++p) JournalOf(harness[p]).clear();
    Lobby(sender).Rpc(&Recorder::Note, c.target, 5);
    const std::string line = Format("1:5@{0}", sender + 1);
    // No frame has run since the send, so a line found here can only come from a copy run inside
    // Rpc itself.
    EXPECT_EQ(JournalOf(harness[sender]),
              c.runsInsideTheSend ? std::vector<std::string>{line} : std::vector<std::string>{})
        << ToString(c.target);
    for (int p = 0; p < sender; ++p) EXPECT_TRUE(JournalOf(harness[p]).empty()) << ToString(c.target);
    Settle();
    // The count is taken again after delivery: it would be 2 if the sender's own call also came
    // back to it over the network.
    EXPECT_EQ(JournalOf(harness[sender]).size(), c.runsInsideTheSend ? 1u : 0u)
        << ToString(c.target) << ": the sender never gets a second copy";
  }
}

TEST_P(DeliveryTest, NestedCallsRunInsideLocallyAndInSendOrderElsewhere) {
  const int sender = peers() - 1;
  const int actor = sender + 1;
  Lobby(sender).Rpc(&Recorder::Chain, NetTarget::All, 2);
  Settle();
  auto lines = [&](std::vector<const char*> parts) {
    std::vector<std::string> out;
    for (const char* p : parts) out.push_back(Format("1:{0}@{1}", p, actor));
    return out;
  };
  // The sender runs each inner call before the outer one returns, so the begin and end lines nest.
  EXPECT_EQ(JournalOf(harness[sender]), lines({"begin 2", "begin 1", "begin 0", "end 0", "end 1", "end 2"}));
  for (int p = 0; p < sender; ++p) {
    // Elsewhere each call arrives as a message of its own and finishes before the next starts.
    // Each appears once, so a receiver running the outer call does not send the inner ones again.
    EXPECT_EQ(JournalOf(harness[p]), lines({"begin 2", "end 2", "begin 1", "end 1", "begin 0", "end 0"}))
        << "peer" << p;
  }
}

TEST_P(DeliveryTest, AHostAuthorityCallRunsOnlyWhenTheHostSentIt) {
  Lobby(0).Rpc(&Recorder::HostOnly, NetTarget::All, 1);
  Settle();
  for (int p = 0; p < peers(); ++p)
    EXPECT_EQ(JournalOf(harness[p]), (std::vector<std::string>{"1:host 1@1"}));
  // A lone peer is the host, so there is no other sender whose call could be refused.
  if (peers() == 1) return;

  const int sender = peers() - 1;
  Lobby(sender).Rpc(&Recorder::HostOnly, NetTarget::All, 2);
  Lobby(sender).Rpc(&Recorder::HostOnly, NetTarget::Host, 3);
  Settle();
  const std::string refusal = Format(
      "Dropped host-authority RPC \"HostOnly\" on view 1: sent by actor {0} from a peer that is not the host",
      sender + 1);
  for (int p = 0; p < peers(); ++p) {
    // Journals are not cleared between the two halves, so the single line from the host's call
    // must still be all there is.
    EXPECT_EQ(JournalOf(harness[p]), (std::vector<std::string>{"1:host 1@1"})) << "peer" << p;
    // The All copy is refused everywhere, the sender's own included; the Host copy on the host too.
    EXPECT_EQ(harness[p].Logged().Count(LogLevel::Warning, refusal), p == 0 ? 2 : 1) << "peer" << p;
  }
}

TEST_P(DeliveryTest, CallsThatDoNotFitAreLoggedAndDroppedOnEveryPeer) {
  const int sender = peers() - 1;
  const int actor = sender + 1;
  // Calls by name take run-time values, so a wrong name or argument type can be sent here, which
  // the typed Rpc would reject at compile time.
  Lobby(sender).RpcByName("NoSuchMethod", NetTarget::All, {Value(std::int32_t{1})});
  Lobby(sender).RpcByName("Note", NetTarget::All, {Value(1.5f)});
  Lobby(sender).Rpc(&Recorder::Note, NetTarget::All, 3);  // still fine afterwards
  Settle();
  // Includes the sender: its local copy of an All call goes through the same checks and logs the
  // same warning.
  for (int p = 0; p < peers(); ++p) {
    const LogCapture& log = harness[p].Logged();
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             Format("RPC \"NoSuchMethod\" from actor {0} dropped: view 1 ('Lobby') "
                                    "has no method of that name",
                                    actor)))
        << "peer" << p;
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        Format("RPC \"Note\" on view 1 from actor {0} dropped: Note expects (int), got (float)", actor)))
        << "peer" << p;
    EXPECT_EQ(JournalOf(harness[p]), (std::vector<std::string>{Format("1:3@{0}", actor)})) << "peer" << p;
  }
}

TEST(HostSwitch, TheNewHostIsTrustedOnceTheOldOneLeaves) {
  MultiPeerHarness harness(TestHarnessOptions(4));
  ASSERT_TRUE(harness.Start()) << harness.Error();
  // The explicit return type matters: without it the lambda would deduce NetView by value and try
  // to copy the view.
  auto Lobby = [&](int peer) -> NetView& { return *harness[peer].FindView(kLobbyView); };
  auto Settle = [&] { harness.RunFrames(3); };
  ASSERT_TRUE(harness.Leave(0));
  Settle();
  // Peer 1 is actor 2. The calls below make sense only once it has become host, so the test stops
  // here if it has not.
  ASSERT_EQ(harness[1].Session().HostActor(), 2);
  Lobby(1).Rpc(&Recorder::HostOnly, NetTarget::All, 7);
  // Peer 3 is actor 4 and still not the host, so this call must be refused on every remaining
  // peer, while the call from actor 2 runs.
  Lobby(3).Rpc(&Recorder::HostOnly, NetTarget::All, 8);
  Settle();
  for (int p = 1; p < 4; ++p) {
    EXPECT_EQ(JournalOf(harness[p]), (std::vector<std::string>{"1:host 7@2"})) << "peer" << p;
    EXPECT_TRUE(
        harness[p].Logged().Contains("Dropped host-authority RPC \"HostOnly\" on view 1: sent by actor 4 "
                                     "from a peer that is not the host"));
  }
  // Peer 0 left before either call was made, so its journal stays empty.
  EXPECT_TRUE(JournalOf(harness[0]).empty());
}

TEST(UnknownView, ACallToAViewThatIsNotThereIsLoggedAndDropped) {
  MultiPeerHarness harness(TestHarnessOptions(3));
  ASSERT_TRUE(harness.Start()) << harness.Error();
  const int sender = 2;
  // Sent through the session because the sender has no view 999 to call Rpc on. No NetView is
  // involved in the send, so the loop below checks the receiving peers only.
  ASSERT_TRUE(
      harness[sender].Session().SendRpc(RpcMessage{999, "Note", {Value(std::int32_t{1})}, NetTarget::All}));
  harness.RunFrames(3);
  for (int p = 0; p < sender; ++p) {
    EXPECT_TRUE(harness[p].Logged().Contains(
        LogLevel::Warning, Format("RPC \"Note\" from actor {0} dropped: there is no view 999", sender + 1)))
        << "peer" << p;
  }
}

// One peer makes the sender the host, two is the smallest case with a remote peer, and four adds
// peers that are neither sender nor host.
INSTANTIATE_TEST_SUITE_P(Peers, DeliveryTest, ::testing::Values(1, 2, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // The result becomes part of the test name, such as "4peers", so it
                           // must be unique for each value and use only letters, digits and
                           // underscores.
                           return Format("{0}peers", info.param);
                         });

}  // namespace
}  // namespace sh::test
