// NetBehaviour: a game behaviour sends its calls and asks whether it owns its object or hosts the
// room through the object's view, which it finds once and keeps.

#include <gtest/gtest.h>

#include "netview_fixture.h"
#include "platform/core/game_object.h"
#include "platform/netview/net_behaviour.h"

namespace sh::test {
namespace {

constexpr std::int32_t kLampView = 30;

// The shape a game behaviour on a networked object takes: a lamp whose switch every peer applies.
class Lamp : public NetBehaviour {
  SH_CLASS(Lamp, NetBehaviour)

 public:
  bool Switch(bool on) { return Rpc(&Lamp::SyncLit, NetTarget::All, on); }
  void SyncLit(bool on, const CallInfo& call) {
    lit = on;
    switchedBy = call.senderActor;
  }

  bool lit = false;
  int switchedBy = 0;
};

SH_DESCRIBE(Lamp) {
  d.Method("SyncLit", &Lamp::SyncLit);
}

void BuildLitScene(Scene& scene) {
  BuildTestScene(scene);
  GameObject& lamp = scene.CreateGameObject("Lamp");
  lamp.AddComponent<NetView>().SetViewId(kLampView);
  lamp.AddComponent<Lamp>();
}

TEST(NetBehaviourAcrossPeers, CallsOwnershipAndTheHostGoThroughTheObjectsView) {
  HarnessOptions options = TestHarnessOptions(3);
  options.buildScene = BuildLitScene;
  MultiPeerHarness harness(options);
  ASSERT_TRUE(harness.Start()) << harness.Error();
  const std::vector<Lamp*> lamps = harness.FindOnEach<Lamp>(kLampView);

  ASSERT_TRUE(lamps[2]->Switch(true));
  harness.RunFrames(3);
  for (int p = 0; p < 3; ++p) {
    EXPECT_TRUE(lamps[p]->lit) << "peer" << p;
    EXPECT_EQ(lamps[p]->switchedBy, 3) << "peer" << p;
    EXPECT_EQ(lamps[p]->IsHost(), p == 0) << "peer" << p;
    EXPECT_EQ(lamps[p]->IsMine(), p == 0) << "peer" << p;  // a scene view follows the host
  }
  ASSERT_TRUE(lamps[1]->View()->TransferOwnership(2));
  harness.RunFrames(3);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(lamps[p]->IsMine(), p == 1) << "peer" << p;
}

TEST(NetBehaviourAlone, WithoutAViewNothingIsSentAndAViewAddedLaterIsFound) {
  Runtime runtime{"solo"};
  LogCapture log(runtime.Log());
  Runtime::Scope scope(runtime);
  GameObject& object = runtime.ActiveScene().CreateGameObject("Lamp");
  Lamp& lamp = object.AddComponent<Lamp>();

  EXPECT_EQ(lamp.View(), nullptr);
  EXPECT_FALSE(lamp.IsMine());
  EXPECT_TRUE(lamp.IsHost());  // a room of one
  EXPECT_FALSE(lamp.Switch(true));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "RPC from Lamp on 'Lamp' not sent: the object has no NetView"));
  EXPECT_FALSE(lamp.lit);

  NetView& first = object.AddComponent<NetView>();
  ASSERT_TRUE(first.SetViewId(kLampView));
  EXPECT_EQ(lamp.View(), &first);
  EXPECT_TRUE(lamp.IsMine());
  EXPECT_TRUE(lamp.Switch(true));
  EXPECT_TRUE(lamp.lit);

  // The kept view goes; the next one on the object is found.
  runtime.ActiveScene().Destroy(first);
  runtime.Frame(1.f / 60.f);
  NetView& second = object.AddComponent<NetView>();
  ASSERT_TRUE(second.SetViewId(kLampView + 1));
  EXPECT_EQ(lamp.View(), &second);
  EXPECT_TRUE(lamp.Switch(false));
  EXPECT_FALSE(lamp.lit);
}

}  // namespace
}  // namespace sh::test
