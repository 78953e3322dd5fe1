// The harness with every peer loading the same scene file and spawning prefabs from the same assets.

#include <gtest/gtest.h>

#include "netview_fixture.h"

namespace sh::test {
namespace {

// No transport or address is set, so the peers meet on the in-memory server and peer 0 creates the
// room.
HarnessOptions SceneFileOptions(int peers) {
  HarnessOptions options;
  options.peers = peers;
  options.assetsRoot = std::filesystem::path(SH_SOURCE_DIR) / "tests/fixtures/data/netview-assets";
  options.sceneName = "Hallway";
  options.registerClasses = [](Runtime& runtime) {
    RegisterNetViewClasses(runtime.Classes());
    runtime.Classes().Register<Recorder>();
  };
  return options;
}

TEST(SceneFileHarness, EveryPeerLoadsTheSceneFileAndCallsReachTheSameObjects) {
  MultiPeerHarness harness(SceneFileOptions(3));
  ASSERT_TRUE(harness.Start()) << harness.Error();
  const std::vector<GameObject*> tools = harness.FindOnEach("Tools/Tool15");
  for (int p = 0; p < 3; ++p) {
    ASSERT_NE(tools[p], nullptr) << "peer" << p;
    EXPECT_EQ(tools[p]->GetTransform().Position(), glm::vec3(2, 0, 1));
    EXPECT_EQ(harness[p].GetScene().Name(), "Hallway");
  }
  Recorder* tool = harness[1].FindByView<Recorder>(kToolView);
  ASSERT_NE(tool, nullptr);
  // The call goes out from peer 1, a client, so the host and the other client must both get it
  // over the network. In the expected entry, 5 is the argument and 2 is the actor number of peer
  // 1.
  ASSERT_TRUE(tool->GetComponent<NetView>()->Rpc(&Recorder::Note, NetTarget::All, 5));
  harness.RunFrames(3);
  for (int p = 0; p < 3; ++p)
    EXPECT_EQ(JournalOf(harness[p]), (std::vector<std::string>{"15:5@2"})) << "peer" << p;
}

TEST(SceneFileHarness, PrefabsSpawnFromTheAssetsFolderOnEveryPeer) {
  MultiPeerHarness harness(SceneFileOptions(2));
  ASSERT_TRUE(harness.Start()) << harness.Error();
  GameObject* crate = harness[1].Objects().Spawn("Prefabs/Crate", {1, 2, 3}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(crate, nullptr);
  const std::int32_t id = crate->GetComponent<NetView>()->ViewId();
  // Peer 1 is actor 2, and the id fits 2 x 1000 + 1.
  EXPECT_EQ(id, 2001);
  harness.RunFrames(3);
  // The spawning peer is in this list too, so its own object and the copy on peer 0 must agree on
  // place and owner.
  for (NetView* view : harness.FindOnEach(id)) {
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(view->OwnerActor(), 2);
  }
}

// One peer is enough, as the load fails before any meeting matters. The error has to carry the
// scene's name so that a failed start can be traced.
TEST(SceneFileHarness, AMissingSceneStopsTheStartWithTheReason) {
  HarnessOptions options = SceneFileOptions(1);
  options.sceneName = "Attic";
  MultiPeerHarness harness(options);
  EXPECT_FALSE(harness.Start());
  EXPECT_NE(harness.Error().find("Attic"), std::string::npos) << harness.Error();
}

}  // namespace
}  // namespace sh::test
