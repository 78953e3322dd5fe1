// The multi-peer harness itself: who is who, lockstep time, finding the same object everywhere,
// per-peer logs, late joiners, an offline room, and the same order on every run.

#include <gtest/gtest.h>

#include "netview_fixture.h"
#include "platform/core/game_object.h"

namespace sh::test {
namespace {

TEST(MultiPeerHarness, PeersGetActorsInJoinOrderAndTheFirstIsTheHost) {
  MultiPeerHarness harness(TestHarnessOptions(4));
  ASSERT_TRUE(harness.Start()) << harness.Error();
  for (int p = 0; p < 4; ++p) {
    // Actor numbers start at 1 and peer indices at 0, so peer 0 is actor 1.
    EXPECT_EQ(harness[p].Actor(), p + 1);
    EXPECT_EQ(harness[p].Session().Players().size(), 4u) << "peer" << p << " sees every member";
    EXPECT_EQ(harness[p].Session().IsHost(), p == 0);
  }
  Peer& late = harness.Join();
  ASSERT_TRUE(late.InRoom()) << harness.Error();
  EXPECT_EQ(late.Actor(), 5);
  EXPECT_EQ(harness.Count(), 5);
  // No extra frames are needed here: Join returns only after every peer in the room lists the
  // newcomer, or with an error.
  for (int p = 0; p < 5; ++p) EXPECT_EQ(harness[p].Session().Players().size(), 5u) << "peer" << p;
}

TEST(MultiPeerHarness, EveryPeerSteppedInLockstepWithTheFixedDelta) {
  MultiPeerHarness harness(TestHarnessOptions(2));
  ASSERT_TRUE(harness.Start()) << harness.Error();
  // Peer 0's start values serve for both peers, because both were built before the first frame and
  // have been stepped together since.
  const double start0 = harness[0].GetRuntime().Time().Time();
  const std::int64_t frames0 = harness[0].GetRuntime().Time().FrameCount();
  harness.RunSeconds(1.f);
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(harness[p].GetRuntime().Time().FrameCount(), frames0 + 60) << "peer" << p;
    // Time is compared with a tolerance because 1/60 has no exact binary form, while the frame
    // count must match exactly.
    EXPECT_NEAR(harness[p].GetRuntime().Time().Time(), start0 + 1.0, 1e-6) << "peer" << p;
  }
  int frames = 0;
  // The predicate would need 101 calls to hold, far more than this budget allows, so the wait must
  // give up.
  EXPECT_FALSE(harness.RunUntil([&] { return ++frames > 100; }, 10));
  EXPECT_EQ(frames, 11) << "checked before each of 10 frames and once after";
}

TEST(MultiPeerHarness, TheSameObjectIsFoundOnEveryPeerByPathOrViewId) {
  MultiPeerHarness harness(TestHarnessOptions(3));
  ASSERT_TRUE(harness.Start()) << harness.Error();
  const std::vector<GameObject*> byPath = harness.FindOnEach("Tools/Tool15");
  const std::vector<Recorder*> byView = harness.FindOnEach<Recorder>(kToolView);
  ASSERT_EQ(byPath.size(), 3u);
  for (int p = 0; p < 3; ++p) {
    ASSERT_NE(byPath[p], nullptr);
    // Comparing addresses shows that the object belongs to this very peer's runtime, not merely to
    // an equal one.
    EXPECT_EQ(&byPath[p]->GetRuntime(), &harness[p].GetRuntime()) << "each copy lives in its own peer";
    EXPECT_EQ(byView[p], byPath[p]->GetComponent<Recorder>());
  }
  EXPECT_NE(byPath[0], byPath[1]);
  // No peer has this view. The misses keep their places as nulls, so an index into the result
  // still names the peer.
  EXPECT_EQ(harness.FindOnEach(4242), (std::vector<NetView*>{nullptr, nullptr, nullptr}));
}

TEST(MultiPeerHarness, EachPeerHasItsOwnLog) {
  MultiPeerHarness harness(TestHarnessOptions(3));
  ASSERT_TRUE(harness.Start()) << harness.Error();
  harness[1].GetRuntime().Log().Warning("only on peer {0}", 1);
  EXPECT_TRUE(harness[1].Logged().Contains(LogLevel::Warning, "only on peer 1"));
  EXPECT_FALSE(harness[0].Logged().ContainsFragment("only on peer"));
  EXPECT_FALSE(harness[2].Logged().ContainsFragment("only on peer"));
  // The third peer to join is actor 3. Its arrival is looked for in the server's log, which is
  // separate from the peers' logs.
  EXPECT_TRUE(harness.ServerLogged().ContainsFragment("joined room \"harness\" as actor 3"));
}

TEST(MultiPeerHarness, ALeavingPeerIsDisconnectedAndTheOthersHearOfIt) {
  MultiPeerHarness harness(TestHarnessOptions(3));
  ASSERT_TRUE(harness.Start()) << harness.Error();
  // The server's client count falls from 3 to 2 in this test, which shows that the leaver dropped
  // its connection and not just its room.
  ASSERT_EQ(harness.Network()->Service().Stats().clients, 3u);
  ASSERT_TRUE(harness.Leave(1));
  EXPECT_EQ(harness[1].Session().State(), NetSessionState::Disconnected);
  EXPECT_FALSE(harness[1].InRoom());
  EXPECT_EQ(harness.Network()->Service().Stats().clients, 2u);
  // Actor 2 is the leaver, peer 1. Leave has already waited for the others to forget it, so no
  // frames are run here.
  for (int p : {0, 2}) EXPECT_EQ(harness[p].Session().FindPlayer(2), nullptr) << "peer" << p;
  EXPECT_EQ(harness.Count(), 3) << "the leaver stays in the list";
  // This returns at the InRoom check, before any disconnect or wait.
  EXPECT_FALSE(harness.Leave(1)) << "it is no longer in the room";
}

TEST(MultiPeerHarness, AnOfflinePeerIsARoomOfOne) {
  HarnessOptions options = TestHarnessOptions(1);
  options.offline = true;
  MultiPeerHarness harness(options);
  ASSERT_TRUE(harness.Start()) << harness.Error();
  EXPECT_TRUE(harness[0].Session().IsOffline());
  // An offline harness without a transport factory gives its peer no transport, so there is
  // nothing to count.
  EXPECT_EQ(harness[0].Traffic(), nullptr);
  GameObject* crate = harness[0].Objects().Spawn("Prefabs/Crate", {}, {});
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->GetComponent<NetView>()->ViewId(), 1001);
  // The only peer is also the host, so the call comes back to itself. No frame runs before the
  // journal is read, so both the spawn and the call must have taken effect at once, in that order.
  harness[0].FindView(kLobbyView)->Rpc(&Recorder::HostOnly, NetTarget::Host, 3);
  EXPECT_EQ(JournalOf(harness[0]), (std::vector<std::string>{"awake 1001 owner 1 group 0", "1:host 3@1"}));
}

// Four peers call and spawn all at once; the journals must come out the same on every run.
std::vector<std::vector<std::string>> BusyRun() {
  MultiPeerHarness harness(TestHarnessOptions(4));
  // A failed start gives an empty result, which the caller's size check turns into a test failure.
  if (!harness.Start()) return {};
  for (int frame = 0; frame < 10; ++frame) {
    for (int p = 0; p < 4; ++p) {
      // The number names both caller and frame: peer 2 in frame 7 sends 207. Frames stop at 9, so
      // no two calls share a number.
      harness[p].FindView(kLobbyView)->Rpc(&Recorder::Note, NetTarget::All, 100 * p + frame);
      if (frame == 3) harness[p].Objects().Spawn("Prefabs/Crate", {}, {});
    }
    harness.Frame();
  }
  // The last calls are made just before the tenth frame; these extra frames give them time to
  // reach every peer.
  harness.RunFrames(3);
  std::vector<std::vector<std::string>> journals;
  for (int p = 0; p < 4; ++p) journals.push_back(JournalOf(harness[p]));
  return journals;
}

TEST(MultiPeerHarness, TheSameRunGivesTheSameOrder) {
  const auto first = BusyRun();
  ASSERT_EQ(first.size(), 4u);
  // Each journal holds 40 notes, from 4 callers over 10 frames, and 4 entries for the crates, one
  // spawned by each peer.
  for (const auto& journal : first) EXPECT_EQ(journal.size(), 44u);
  // The second run uses a new harness, and whole journals are compared, so a change of order fails
  // even when the entries are the same.
  EXPECT_EQ(BusyRun(), first);
}

}  // namespace
}  // namespace sh::test
