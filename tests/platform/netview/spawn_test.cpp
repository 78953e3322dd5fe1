// Networked spawn, destroy and ownership between peers in lockstep, late joiners and leavers.

#include <gtest/gtest.h>

#include <algorithm>

#include "netview_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace sh::test {
namespace {

const glm::quat kTurned = glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f));

// The parameter is the number of peers. Peer index p plays actor p + 1, so peer 0 is actor 1, the
// host, and the peer at peers() - 1 is a plain member unless it is alone.
class SpawnTest : public ::testing::TestWithParam<int> {
 protected:
  // The harness is built as a member but started here, because a fatal assertion can stop a test
  // from SetUp but not from a constructor.
  void SetUp() override { ASSERT_TRUE(harness.Start()) << harness.Error(); }
  int peers() const { return GetParam(); }
  // The tests call this before they look at another peer: until these frames have run, a spawn,
  // call or destroy may have taken effect only where it was made.
  void Settle() { harness.RunFrames(3); }
  GameObject* SpawnCrate(int peer, glm::vec3 at = {}, std::int32_t group = 0, std::vector<Value> data = {}) {
    return harness[peer].Objects().Spawn("Prefabs/Crate", at, kTurned, group, std::move(data));
  }
  int CountOnEach(std::int32_t viewId) {
    int n = 0;
    // FindOnEach gives one entry per peer, null where the view is unknown, so the sum counts the
    // peers that have it.
    for (NetView* v : harness.FindOnEach(viewId)) n += v != nullptr;
    return n;
  }

  MultiPeerHarness harness{TestHarnessOptions(GetParam())};
};

TEST_P(SpawnTest, ASpawnAppearsOnEveryPeerWithItsIdOwnerGroupAndData) {
  // Spawning from the last peer covers both roles: with one peer it is the host itself, with two
  // or four it is a member whose spawn has to travel.
  const int spawner = peers() - 1;
  const std::int32_t actor = spawner + 1;
  GameObject* first =
      SpawnCrate(spawner, {1.f, 0.f, 2.f}, 7, {Value(std::int32_t{42}), Value(std::string("red"))});
  GameObject* second = SpawnCrate(spawner);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Each actor numbers its spawns from its own block of 1000. With four peers the spawner is actor
  // 4, so the two crates get views 4001 and 4002.
  const std::int32_t firstId = actor * 1000 + 1;
  EXPECT_EQ(first->GetComponent<NetView>()->ViewId(), firstId);
  EXPECT_EQ(second->GetComponent<NetView>()->ViewId(), firstId + 1);
  Settle();
  const std::vector<NetView*> copies = harness.FindOnEach(firstId);
  for (int p = 0; p < peers(); ++p) {
    NetView* view = copies[static_cast<std::size_t>(p)];
    ASSERT_NE(view, nullptr) << "peer" << p;
    EXPECT_EQ(view->OwnerActor(), actor);
    EXPECT_EQ(view->IsMine(), p == spawner) << "peer" << p;
    EXPECT_EQ(view->Group(), 7);
    EXPECT_EQ(view->GetTransform().Position(), glm::vec3(1.f, 0.f, 2.f));
    // Position has to match exactly, while rotation is compared as an angle with a small
    // tolerance.
    EXPECT_LT(math::Angle(view->GetTransform().Rotation(), kTurned), 0.01f);
    // Awake already knew who the copy was.
    EXPECT_EQ(JournalOf(harness[p]),
              (std::vector<std::string>{Format("awake {0} owner {1} group 7 42 red", firstId, actor),
                                        Format("awake {0} owner {1} group 0", firstId + 1, actor)}))
        << "peer" << p;
  }
  EXPECT_EQ(CountOnEach(firstId + 1), peers());
}

TEST_P(SpawnTest, WhatASpawnSendsFromItsAwakeArrivesAfterIt) {
  const int spawner = peers() - 1;
  // The greeter sends its call from Awake, while Spawn has not yet returned. Were that call to go
  // out ahead of the spawn, the other peers would have no view to run it on.
  GameObject* greeter = harness[spawner].Objects().Spawn("Prefabs/Greeter", {}, kTurned);
  ASSERT_NE(greeter, nullptr);
  const std::int32_t id = greeter->GetComponent<NetView>()->ViewId();
  Settle();
  // With two peers this is "awake 2001 owner 2 group 0" and then "2001:77@2", the same on the
  // sender as on the receiver.
  const std::vector<std::string> expected = {Format("awake {0} owner {1} group 0", id, spawner + 1),
                                             Format("{0}:77@{1}", id, spawner + 1)};
  for (int p = 0; p < peers(); ++p) {
    EXPECT_EQ(JournalOf(harness[p]), expected) << "peer" << p;
    EXPECT_FALSE(harness[p].Logged().ContainsFragment("dropped")) << "peer" << p;
  }
}

TEST_P(SpawnTest, ALateJoinerGetsBufferedCallsAndSpawnsInTheirOrderAndNothingElse) {
  const int other = peers() - 1;
  NetView& lobbyAtHost = *harness[0].FindView(kLobbyView);
  lobbyAtHost.Rpc(&Recorder::Note, NetTarget::AllBuffered, 1);
  GameObject* crate = SpawnCrate(other);
  ASSERT_NE(crate, nullptr);
  const std::int32_t crateId = crate->GetComponent<NetView>()->ViewId();
  // The host needs its own copy of the crate before the next line looks it up and calls through
  // it.
  Settle();
  harness[0].FindView(crateId)->Rpc(&Recorder::Note, NetTarget::AllBuffered, 2);
  harness[other].FindView(kLobbyView)->Rpc(&Recorder::Note, NetTarget::All, 3);  // not kept
  harness[other].FindView(kLobbyView)->Rpc(&Recorder::Note, NetTarget::AllBuffered, 4);
  // A spawn destroyed before the joiner arrives takes its buffered calls with it.
  GameObject* gone = SpawnCrate(0);
  const std::int32_t goneId = gone->GetComponent<NetView>()->ViewId();
  gone->GetComponent<NetView>()->Rpc(&Recorder::Note, NetTarget::AllBuffered, 5);
  // Lets the spawn and its buffered call reach the other peers before the destroy, so that there
  // is something to take back.
  Settle();
  ASSERT_TRUE(harness[0].Objects().Destroy(*harness[0].FindView(goneId)));
  Settle();

  Peer& late = harness.Join();
  ASSERT_TRUE(late.InRoom()) << harness.Error();
  Settle();
  const std::int32_t otherActor = other + 1;
  // With two peers the joiner's journal reads 1:1@1, awake 2001 owner 2 group 0, 2001:2@1, 1:4@2.
  // The crate wakes before the call made on it, and values 3 and 5 are absent: one was not
  // buffered, the other went with its object.
  EXPECT_EQ(JournalOf(late),
            (std::vector<std::string>{"1:1@1", Format("awake {0} owner {1} group 0", crateId, otherActor),
                                      Format("{0}:2@1", crateId), Format("1:4@{0}", otherActor)}));
  EXPECT_EQ(late.FindView(goneId), nullptr);
  EXPECT_FALSE(late.Logged().ContainsFragment("dropped")) << "nothing stale was replayed";
  ASSERT_NE(late.FindView(crateId), nullptr);
  EXPECT_EQ(late.FindView(crateId)->OwnerActor(), otherActor);
}

TEST_P(SpawnTest, TheOwnerOrTheHostDestroysOnEveryPeer) {
  struct Case {
    const char* what;
    int spawner;
    int destroyer;
    bool allowed;
  };
  const int last = peers() - 1;
  // With a single peer the last peer is also the host and the owner, so the third case is allowed
  // there and refused with two or four.
  const Case cases[] = {
      {"the owner", last, last, true},
      {"the host", last, 0, true},
      {"a peer that is neither", 0, last, peers() == 1},
  };
  for (const Case& c : cases) {
    GameObject* crate = SpawnCrate(c.spawner);
    ASSERT_NE(crate, nullptr) << c.what;
    const std::int32_t id = crate->GetComponent<NetView>()->ViewId();
    Settle();
    ASSERT_EQ(CountOnEach(id), peers()) << c.what;
    // The verdict comes back from the call itself, before any frame has run, so a refusal is
    // decided on the asking peer.
    EXPECT_EQ(harness[c.destroyer].Objects().Destroy(*harness[c.destroyer].FindView(id)), c.allowed)
        << c.what;
    if (c.allowed) {
      EXPECT_EQ(harness[c.destroyer].FindView(id), nullptr) << c.what << ": gone from lookups at once";
    }
    Settle();
    EXPECT_EQ(CountOnEach(id), c.allowed ? 0 : peers()) << c.what;
    for (int p = 0; p < peers(); ++p) {
      // Looks through the scene itself, since a view can be gone from lookups while its object
      // lives on. TransformSync serves as the mark of a crate because neither of the other test
      // prefabs carries one.
      const auto crates = harness[p].GetScene().FindObjectsOfType<TransformSync>();
      const bool present = std::any_of(crates.begin(), crates.end(), [&](TransformSync* s) {
        return s->GetComponent<NetView>()->ViewId() == id;
      });
      EXPECT_EQ(present, !c.allowed) << c.what << " on peer" << p;
    }
    if (!c.allowed) {
      EXPECT_TRUE(harness[c.destroyer].Logged().Contains(
          LogLevel::Warning,
          Format("Networked destroy of view {0} ('Crate') refused: only its owner or the host may", id)));
    }
  }
}

TEST_P(SpawnTest, OwnershipGoesToTheHostOnEveryPeer) {
  const int owner = peers() - 1;
  GameObject* crate = SpawnCrate(owner);
  ASSERT_NE(crate, nullptr);
  const std::int32_t id = crate->GetComponent<NetView>()->ViewId();
  Settle();
  // Sized before the handlers are added, because each one writes to its own peer's slot by index.
  std::vector<std::vector<std::string>> changes(static_cast<std::size_t>(peers()));
  // The handlers have to be in place before the transfer: the giving peer changes the owner inside
  // the call, and a later subscription would miss that.
  for (int p = 0; p < peers(); ++p) {
    harness[p].Objects().onOwnerChanged.Add([&changes, p](NetView& v, std::int32_t before,
                                                          std::int32_t after) {
      changes[static_cast<std::size_t>(p)].push_back(Format("{0}: {1} -> {2}", v.ViewId(), before, after));
    });
  }
  ASSERT_TRUE(harness[owner].FindView(id)->TransferOwnershipToHost());
  EXPECT_EQ(harness[owner].FindView(id)->OwnerActor(), 1) << "at once on the peer that gave it away";
  EXPECT_EQ(harness[owner].FindView(id)->IsMine(), owner == 0);
  Settle();
  for (int p = 0; p < peers(); ++p) {
    NetView* view = harness[p].FindView(id);
    EXPECT_EQ(view->OwnerActor(), 1) << "peer" << p;
    EXPECT_EQ(view->IsMine(), p == 0) << "peer" << p;
    // With four peers each one hears exactly one change, "4001: 4 -> 1". With one peer the host
    // already owns the crate, so the transfer succeeds but reports no change.
    const std::vector<std::string> expected =
        owner == 0 ? std::vector<std::string>{}
                   : std::vector<std::string>{Format("{0}: {1} -> 1", id, owner + 1)};
    EXPECT_EQ(changes[static_cast<std::size_t>(p)], expected) << "peer" << p;
  }
  // What follows needs an old owner that is not the host.
  if (peers() == 1) return;
  // The old owner has no say any more; the host may hand it on.
  EXPECT_FALSE(harness[owner].FindView(id)->TransferOwnership(owner + 1));
  EXPECT_TRUE(harness[owner].Logged().Contains(
      LogLevel::Warning,
      Format("Ownership of view {0} not changed: actor 1 owns it and this peer is not the host", id)));
  ASSERT_TRUE(harness[0].FindView(id)->TransferOwnership(owner + 1));
  Settle();
  for (int p = 0; p < peers(); ++p)
    EXPECT_EQ(harness[p].FindView(id)->OwnerActor(), owner + 1) << "peer" << p;
}

TEST_P(SpawnTest, ASceneViewFollowsTheHostUntilTakenAndReturnsWhenItsHolderLeaves) {
  for (int p = 0; p < peers(); ++p) EXPECT_EQ(harness[p].FindView(kToolView)->OwnerActor(), 1);
  // The rest needs a holder who leaves, then a host who leaves, and still two peers to compare.
  if (peers() < 4) return;
  // Peer 2 is actor 3. The view belonged to actor 1 until now, and unlike a spawned object it can
  // be taken without being its owner or the host.
  ASSERT_TRUE(harness[2].FindView(kToolView)->TransferOwnership(3));  // anyone may take a scene view
  GameObject* crate = SpawnCrate(2);
  const std::int32_t crateId = crate->GetComponent<NetView>()->ViewId();
  Settle();
  for (int p = 0; p < peers(); ++p) EXPECT_EQ(harness[p].FindView(kToolView)->OwnerActor(), 3) << "peer" << p;
  ASSERT_EQ(CountOnEach(crateId), peers());

  ASSERT_TRUE(harness.Leave(2));
  Settle();
  // These are the peers still in the room. The tool is part of the scene, so it survives its
  // holder and falls back to the host, while the crate that actor 3 spawned is destroyed.
  for (int p : {0, 1, 3}) {
    EXPECT_EQ(harness[p].FindView(kToolView)->OwnerActor(), 1) << "peer" << p;
    EXPECT_EQ(harness[p].FindView(crateId), nullptr) << "the leaver's objects go with it, peer" << p;
  }
  EXPECT_EQ(harness[2].FindView(crateId), nullptr) << "and from the leaver's own scene";
  // When the host leaves too, the scene view follows the next host.
  ASSERT_TRUE(harness.Leave(0));
  Settle();
  // Actor 2, at peer 1, is the next host after actor 1 has left, and peer 3 has to agree on it.
  EXPECT_EQ(harness[1].FindView(kToolView)->OwnerActor(), 2);
  EXPECT_TRUE(harness[1].FindView(kToolView)->IsMine());
  EXPECT_EQ(harness[3].FindView(kToolView)->OwnerActor(), 2);
}

// Going offline straight from a room on the server: the online room's end, heard a frame later,
// must not take what the offline room has spawned meanwhile.
TEST(SpawnAcrossRooms, AnOfflineRoomOpenedRightAfterAnOnlineOneKeepsItsSpawns) {
  MultiPeerHarness harness(TestHarnessOptions(1));
  ASSERT_TRUE(harness.Start()) << harness.Error();
  Peer& peer = harness[0];
  GameObject* online = peer.Objects().Spawn("Prefabs/Crate", {}, glm::quat(1.f, 0.f, 0.f, 0.f));
  ASSERT_NE(online, nullptr);
  const std::int32_t onlineId = online->GetComponent<NetView>()->ViewId();
  // No frame runs from here until the second crate exists, so the end of the online room is still
  // unheard when the offline room spawns.
  peer.Session().StartOffline();
  ASSERT_TRUE(peer.Session().CreateRoom("solo"));
  GameObject* crate = peer.Objects().Spawn("Prefabs/Crate", {1.f, 2.f, 3.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
  ASSERT_NE(crate, nullptr);
  const std::int32_t id = crate->GetComponent<NetView>()->ViewId();
  // If both rooms gave out the same id, the lookup of onlineId below would find the offline crate
  // and prove nothing.
  ASSERT_NE(id, onlineId);
  // A Ref can be asked after the frames whether its object still exists, which a plain pointer to
  // a destroyed object could not answer.
  const Ref<GameObject> kept(crate);
  harness.RunFrames(2);
  ASSERT_TRUE(peer.Session().IsOffline());
  EXPECT_EQ(peer.FindView(onlineId), nullptr) << "the online room's crate goes with that room";
  ASSERT_NE(kept.Get(), nullptr) << "the offline room's crate was destroyed";
  NetView* view = peer.FindView(id);
  ASSERT_NE(view, nullptr);
  // The view has to sit on the very object spawned above, not on another that took over its id.
  EXPECT_EQ(&view->GetGameObject(), kept.Get());
  EXPECT_TRUE(view->IsMine());
}

// One peer is host and owner at once, two separate the roles, and four are needed for the test
// where members leave one after another.
INSTANTIATE_TEST_SUITE_P(Peers, SpawnTest, ::testing::Values(1, 2, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return Format("{0}peers", info.param);
                         });

}  // namespace
}  // namespace sh::test
