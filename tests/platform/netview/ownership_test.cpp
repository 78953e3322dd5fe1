// Who may hold a view, seen from one peer: handing a view to the host that holds it, and views kept
// with the host (the ghost, the house's systems), which nobody else may take.

#include <gtest/gtest.h>

#include <algorithm>

#include "netview_fixture.h"
#include "platform/core/game_object.h"
#include "scripted_server.h"

namespace sh::test {
namespace {

Bytes Pose(std::uint16_t sequence, glm::vec3 position) {
  return TransformSync::Encode(TransformSync::Pose{sequence, position, glm::quat(1.f, 0.f, 0.f, 0.f)});
}

template <typename T>
std::vector<T> SentOfKind(const ScriptedServer& server) {
  std::vector<T> out;
  for (const ClientMessage& m : server.sent) {
    if (const T* t = std::get_if<T>(&m)) out.push_back(*t);
  }
  return out;
}

// This peer is actor 2; actor 1 hosts, actor 3 is the other member.
class OwnershipTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(peer.Enter()); }
  NetObjects& objects() { return peer.Objects(); }
  NetView& view(std::int32_t id) { return *objects().Find(id); }
  NetView& AddGhost() { return AddSceneView(peer.runtime, "Ghost", kGhostView, true); }

  ScriptedPeer peer;
};

TEST_F(OwnershipTest, HandingAViewToTheHostThatHoldsItIsASuccessThatSendsNothing) {
  peer.Deliver(1, SpawnMessage{1001, "Prefabs/Crate", {}, glm::quat(1.f, 0.f, 0.f, 0.f), 0, {}});
  ASSERT_NE(objects().Find(1001), nullptr);
  peer.server.sent.clear();
  for (std::int32_t id : {kLobbyView, kToolView, 1001}) {
    ASSERT_EQ(view(id).OwnerActor(), 1) << id;
    EXPECT_TRUE(view(id).TransferOwnershipToHost()) << id;
    EXPECT_TRUE(view(id).TransferOwnership(1)) << id;
    EXPECT_EQ(view(id).OwnerActor(), 1) << id;
  }
  peer.runtime.Frame(1.f / 60.f);
  EXPECT_FALSE(peer.log.ContainsFragment("not changed"));
  EXPECT_TRUE(SentOfKind<OwnershipMessage>(peer.server).empty());

  // What this peer holds still goes back to the host the usual way.
  ASSERT_TRUE(view(kToolView).TransferOwnership(2));
  ASSERT_TRUE(view(kToolView).TransferOwnershipToHost());
  EXPECT_EQ(SentOfKind<OwnershipMessage>(peer.server),
            (std::vector<OwnershipMessage>{{kToolView, 2}, {kToolView, 1}}));
}

TEST_F(OwnershipTest, AViewKeptWithTheHostIsNobodyElsesToTakeOrGive) {
  NetView& ghost = AddGhost();
  ASSERT_TRUE(ghost.IsKeptWithHost());
  EXPECT_FALSE(ghost.TransferOwnership(2));
  EXPECT_TRUE(peer.log.Contains(LogLevel::Warning,
                                "Ownership of view 20 ('Ghost') not changed: it stays with the host"));
  EXPECT_TRUE(ghost.TransferOwnershipToHost());  // it is there already

  struct Case {
    std::int32_t sender;
    std::int32_t newOwner;
    const char* logged;  // empty: the room's own word, taken without a warning
  };
  const Case cases[] = {
      {3, 3, "Ownership of view 20 from actor 3 dropped: it stays with the host"},
      {1, 3, "Ownership of view 20 from actor 1 dropped: it stays with the host"},
      {kRoomActor, 3, ""},
  };
  for (const Case& c : cases) {
    peer.log.Clear();
    peer.Deliver(c.sender, OwnershipMessage{kGhostView, c.newOwner});
    EXPECT_EQ(ghost.OwnerActor(), 1) << c.sender;
    if (*c.logged) {
      EXPECT_TRUE(peer.log.Contains(LogLevel::Warning, c.logged)) << c.logged;
    }
  }
  // Only the host's poses move it.
  peer.Deliver(3, StreamMessage{kGhostView, Pose(1, {9.f, 9.f, 9.f})});
  peer.Deliver(1, StreamMessage{kGhostView, Pose(1, {4.f, 0.f, 0.f})});
  EXPECT_EQ(ghost.GetTransform().Position(), glm::vec3(4.f, 0.f, 0.f));
  EXPECT_TRUE(SentOfKind<OwnershipMessage>(peer.server).empty());

  // It follows whoever hosts next.
  peer.server.Push(HostSwitchedEvent{3});
  peer.runtime.Frame(1.f / 60.f);
  EXPECT_EQ(ghost.OwnerActor(), 3);
}

TEST_F(OwnershipTest, TheHostTellsTheRoomWhichViewsStayWithIt) {
  AddGhost();
  EXPECT_TRUE(SentOfKind<KeepWithHostRequest>(peer.server).empty()) << "this peer is not the host";

  // On becoming host it names them, and again each time one is marked.
  peer.server.Push(HostSwitchedEvent{2});
  peer.runtime.Frame(1.f / 60.f);
  ASSERT_TRUE(objects().IsHost());
  view(kLobbyView).KeepWithHost();
  EXPECT_EQ(SentOfKind<KeepWithHostRequest>(peer.server),
            (std::vector<KeepWithHostRequest>{{{kGhostView}}, {{kLobbyView}}}));
}

TEST(OwnershipAsCreator, TheRoomsCreatorNamesItsKeptViewsWhenItEnters) {
  ScriptedPeer peer;
  peer.server.localActor = 1;
  peer.server.members = {1};
  {
    Runtime::Scope scope(peer.runtime);
    peer.runtime.ActiveScene().Find("Tools/Tool15")->GetComponent<NetView>()->KeepWithHost();
  }
  ASSERT_TRUE(peer.Enter());
  EXPECT_EQ(SentOfKind<KeepWithHostRequest>(peer.server), (std::vector<KeepWithHostRequest>{{{kToolView}}}));
}

// Every peer loads a house whose ghost (view 20) is authored to stay with the host.
HarnessOptions HauntedHouse(int peers) {
  HarnessOptions options;
  options.peers = peers;
  options.assetsRoot = std::filesystem::path(SH_SOURCE_DIR) / "tests/platform/netview/data";
  options.sceneName = "Haunted";
  return options;
}

// A peer that tries to take the host's ghost, through its view or by writing to the room itself,
// changes nothing: every peer's ghost stays the host's and moves as the host moves it.
TEST(KeptWithHostAcrossPeers, NoPeerTakesOverTheHostsGhost) {
  MultiPeerHarness harness(HauntedHouse(3));
  ASSERT_TRUE(harness.Start()) << harness.Error();
  Peer& thief = harness[2];
  NetView& stolen = *thief.FindView(kGhostView);
  EXPECT_FALSE(stolen.TransferOwnership(thief.Actor()));

  std::vector<std::string> notices;
  thief.Session().onServerNotice.Add([&notices](NetErrorCode code, const std::string& text) {
    notices.push_back(Format("{0}: {1}", ToString(code), text));
  });
  ASSERT_TRUE(thief.Session().SendOwnership(kGhostView, thief.Actor()));
  harness.RunFrames(3);
  EXPECT_EQ(notices,
            (std::vector<std::string>{"NotAllowed: View 20 stays with the host: actor 3 may not have it."}));
  for (int p = 0; p < harness.Count(); ++p) {
    NetView* ghost = harness[p].FindView(kGhostView);
    ASSERT_NE(ghost, nullptr) << "peer" << p;
    EXPECT_EQ(ghost->OwnerActor(), 1) << "peer" << p;
    EXPECT_EQ(ghost->IsMine(), p == 0) << "peer" << p;
  }

  stolen.GetTransform().SetPosition({9.f, 9.f, 9.f});
  harness[0].FindView(kGhostView)->GetTransform().SetPosition({3.f, 0.f, 1.f});
  harness.RunSeconds(1.f);
  for (int p = 0; p < harness.Count(); ++p) {
    EXPECT_EQ(harness[p].FindView(kGhostView)->GetTransform().Position(), glm::vec3(3.f, 0.f, 1.f))
        << "peer" << p;
  }
}

}  // namespace
}  // namespace sh::test
