// The location on several peers in lockstep over the in-memory transport: a door one peer uses
// swings on all, a switch changes every peer's lighting, the host's throw lands and sounds once on
// every peer, the host alone throws and opens the hidden door, and a networked object acts only
// for the player who used it.

#include <gtest/gtest.h>

#include "location/door.h"
#include "location/light_manager.h"
#include "location/light_switcher.h"
#include "location/location_fixture.h"
#include "location/networked_interactable_object.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "location/system_interactive.h"
#include "location/throwable_item.h"
#include "platform/physics/collider.h"
#include "platform/render/render_system.h"

namespace location_test {
namespace {

float Angle(const Door& door) {
  const float y = door.GetTransform().LocalEulerAngles().y;
  return y > 180.f ? y - 360.f : y;
}

// Expects the peer's scene to hold a SystemInteractive, as the cottage does; the result is not
// checked for null.
SystemInteractive& SystemOf(sh::test::Peer& peer) { return *peer.GetScene().FindObjectOfType<SystemInteractive>(); }

class Team : public ::testing::TestWithParam<int> {
 protected:
  Team() : team(GetParam()) {}
  // Started here and not in the constructor, because ASSERT_TRUE needs a function that returns
  // void. A fatal failure in SetUp also skips the test body, which would otherwise use peers that
  // never met.
  void SetUp() override { ASSERT_TRUE(team.Start()) << team.Error(); }
  // The last peer acts as a guest in these tests and peer 0 as the host, so what this one does has
  // to cross the network to be seen elsewhere.
  int Last() { return team.Count() - 1; }

  CottageTeam team;
};

TEST_P(Team, ADoorOnePeerUsesSwingsOnEveryPeerWithItsSound) {
  team.FindOnEach<Door>("House/HallDoor")[Last()]->InformToAct();
  // Half of the one-second swing, where the door that was used stands near 45 degrees. The bound
  // of 30 leaves the other peers room for the message's delay.
  team.RunSeconds(0.5f);
  for (int p = 0; p < team.Count(); ++p) {
    Door* door = team.FindOnEach<Door>("House/HallDoor")[p];
    SCOPED_TRACE(p);
    EXPECT_TRUE(door->isOpened);
    EXPECT_GT(Angle(*door), 30.f);
  }
  // 1.1 s in all, so a swing that began a few frames late has ended as well.
  team.RunSeconds(0.6f);
  for (int p = 0; p < team.Count(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_FLOAT_EQ(Angle(*team.FindOnEach<Door>("House/HallDoor")[p]), 90.f);
    EXPECT_EQ(team.Services(p).Starts("OpenDoor"), 1);
  }
}

TEST_P(Team, ASwitchOnePeerUsesChangesTheLightingOnEveryPeer) {
  team.FindOnEach<LightSwitcher>("HallSwitch")[Last()]->InformToAct();
  // Enough frames for the call to travel and be carried out on each peer.
  team.RunFrames(2);
  for (int p = 0; p < team.Count(); ++p) {
    SCOPED_TRACE(p);
    LightManager* lights = team[p].GetScene().FindObjectOfType<LightManager>();
    EXPECT_TRUE(lights->currentLightStatus());
    EXPECT_TRUE(lights->emissionMaterial->IsKeywordEnabled("_EMISSION"));
    const auto& installed = sh::RenderSystem::Of(team[p].GetRuntime()).Lightmaps();
    ASSERT_EQ(installed.size(), 1u);
    // Compared with the peer's own set: each peer has its own runtime, and the installed texture
    // must come from that peer's manager.
    EXPECT_EQ(installed[0].light.Get(), lights->lightmapDataOn[0].light.Get());
    EXPECT_EQ(team.Services(p).Starts("LightSwitch"), 1);
  }
  // Now the host uses the other switch. Each peer must already hold the on state, or this use
  // would turn the light on there instead of off.
  team.FindOnEach<LightSwitcher>("KitchenSwitch")[0]->InformToAct();
  team.RunFrames(2);
  for (int p = 0; p < team.Count(); ++p)
    EXPECT_FALSE(team[p].GetScene().FindObjectOfType<LightManager>()->currentLightStatus()) << p;
}

TEST_P(Team, TheHostsThrowLandsAndSoundsOnceOnEveryPeer) {
  const glm::vec3 start = team.FindOnEach<ThrowableItem>("Cup")[0]->GetTransform().Position();
  SystemOf(team[0]).TriggerThrow(kCup);
  // Early enough that the cup is still in the air on each peer, so no impact may have sounded yet.
  team.RunSeconds(0.25f);
  for (int p = 0; p < team.Count(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_GT(team.FindOnEach<ThrowableItem>("Cup")[p]->GetTransform().Position().y, start.y + 0.2f) << "flying";
    EXPECT_EQ(team.Services(p).Starts("ImpactWood"), 0);
  }
  team.RunSeconds(3.f);
  // Peer 0's resting place is the measure for the others, which may differ by up to 0.3.
  const glm::vec3 landed = team.FindOnEach<ThrowableItem>("Cup")[0]->GetTransform().Position();
  EXPECT_GT(landed.z, start.z + 1.f);
  for (int p = 0; p < team.Count(); ++p) {
    SCOPED_TRACE(p);
    // A count of 2 would mean that a peer played the sound for its own copy of the cup as well as
    // for the host's call.
    EXPECT_EQ(team.Services(p).Starts("ImpactWood"), 1) << "the host's one call, heard once";
    EXPECT_NEAR(glm::distance(team.FindOnEach<ThrowableItem>("Cup")[p]->GetTransform().Position(), landed), 0.f,
                0.3f);
  }
}

TEST_P(Team, APlayersUseOfAThrowableIsSentButMovesItNowhere) {
  // Lets whatever is still due from the start go out before the counters are cleared.
  team.RunFrames(2);
  team[Last()].ResetTraffic();
  team.RunFrames(1);
  // The baseline: with a silent idle frame, the packets counted further down can only come from
  // the use of the cup.
  ASSERT_EQ(team[Last()].Traffic()->Sent(sh::NetChannel::Reliable).packets, 0u) << "an idle frame sends nothing";
  const glm::vec3 start = team.FindOnEach<ThrowableItem>("Cup")[0]->GetTransform().Position();
  team.FindOnEach<ThrowableItem>("Cup")[Last()]->InformToAct();
  team.RunFrames(1);
  EXPECT_GT(team[Last()].Traffic()->Sent(sh::NetChannel::Reliable).packets, 0u) << "the SyncAction went out";
  team.RunSeconds(1.f);
  for (int p = 0; p < team.Count(); ++p) {
    SCOPED_TRACE(p);
    // Exact equality, without a tolerance, because nothing may have touched the cup at all.
    EXPECT_EQ(team.FindOnEach<ThrowableItem>("Cup")[p]->GetTransform().Position(), start);
    // No Rigidbody is the sign that no throw has begun.
    EXPECT_EQ(team.FindOnEach<ThrowableItem>("Cup")[p]->GetComponent<sh::Rigidbody>(), nullptr);
  }
}

TEST_P(Team, TheHostsCrashableThrowIsGoneFromEveryPeer) {
  SystemOf(team[0]).TriggerThrow(kVase);
  // Long enough for the vase to fly, land, sound and be removed on each peer.
  team.RunSeconds(6.f);
  for (int p = 0; p < team.Count(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(team[p].FindByPath("Vase"), nullptr);
    EXPECT_EQ(team.Services(p).Starts("ImpactWood"), 1);
    // A peer that is not entitled to destroy the vase would have its request dropped and logged.
    EXPECT_FALSE(team[p].Logged().ContainsFragment("dropped")) << "nobody else tried to destroy it";
  }
}

TEST_P(Team, OnlyTheHostThrowsAndOpensTheHiddenDoor) {
  SystemInteractive& guest = SystemOf(team[Last()]);
  // Both calls are made on a guest and must leave every peer unchanged, the guest included.
  guest.TriggerThrow(kCup);
  guest.ActivateSecretDoor(2, true);
  team.RunSeconds(0.5f);
  for (int p = 0; p < team.Count(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(team.FindOnEach<ThrowableItem>("Cup")[p]->GetComponent<sh::Rigidbody>(), nullptr);
    EXPECT_FALSE(team.FindOnEach<Door>("House/StudyDoor")[p]->isActive);
    // Looked for on each peer, the sender too: the refusal is made where the call arrives, so a
    // guest cannot even throw its own copy.
    EXPECT_TRUE(team[p].Logged().ContainsFragment("Dropped host-authority RPC \"SyncThrow\""));
  }

  // The ghost's secret-room phase on the host: every peer's hidden door comes into play.
  RoomManager* rooms = team[0].GetScene().FindObjectOfType<RoomManager>();
  Door* hidden = rooms->activeSecretRoom->secretDoor.Get();
  ASSERT_NE(hidden, nullptr);
  // Which hidden room is chosen depends on the seed, so the id is read from the door and not
  // written down here.
  const int id = hidden->id();
  hidden->ActivateSecretDoor();
  team.RunFrames(2);
  for (int p = 0; p < team.Count(); ++p) {
    SCOPED_TRACE(p);
    // Found through each peer's own manager, so the equal id also shows that the peers had chosen
    // the same room.
    Door* door = team[p].GetScene().FindObjectOfType<RoomManager>()->activeSecretRoom->secretDoor.Get();
    EXPECT_EQ(door->id(), id);
    EXPECT_TRUE(door->isActive);
    EXPECT_FALSE(door->GetComponent<sh::Collider>()->Enabled()) << "every peer's player may walk in";
    EXPECT_TRUE(team[p].Logged().Contains(sh::LogLevel::Info, sh::Format("Secret door sync: ID={0}, isActive=True", id)));
  }
}

// Runs each test of the suite with 2 and with 4 peers; the names end in "2Peers" and "4Peers".
INSTANTIATE_TEST_SUITE_P(Peers, Team, ::testing::Values(2, 4), [](const auto& info) {
  return std::to_string(info.param) + "Peers";
});

// A monitor in the truck: its action shows on the screen of the player who used it.
class TestMonitor : public NetworkedInteractableObject {
  SH_CLASS_INLINE(TestMonitor, NetworkedInteractableObject)
  int performed = 0;

 protected:
  // Only counts, so a peer that acted by mistake or acted twice shows up in the number.
  void PerformLocalAction() override { ++performed; }
};

TEST(NetworkedObjects, OnlyThePeerWhoseUserAskedActs) {
  CottageTeam team(3);
  ASSERT_TRUE(team.Start()) << team.Error();
  std::vector<TestMonitor*> monitors;
  for (int p = 0; p < team.Count(); ++p) {
    // All peers live in one process, so each object is created with its own peer's runtime as the
    // current one.
    sh::Runtime::Scope scope(team[p].GetRuntime());
    sh::GameObject& object = team[p].GetScene().CreateGameObject("Monitor");
    // The same view id on each peer ties the three monitors together as one networked object.
    object.AddComponent<sh::NetView>().SetViewId(50);
    monitors.push_back(&object.AddComponent<TestMonitor>());
  }
  {
    sh::Runtime::Scope scope(team[1].GetRuntime());
    monitors[1]->TriggerNetworkedAction();
  }
  team.RunFrames(3);
  EXPECT_EQ(monitors[0]->performed, 0);
  EXPECT_EQ(monitors[1]->performed, 1);
  EXPECT_EQ(monitors[2]->performed, 0);
  const std::string userId = team[1].Session().LocalPlayer().userId;
  ASSERT_FALSE(userId.empty());
  // Peer 2 did receive the call, so its count of zero is a decision and not a lost message.
  EXPECT_TRUE(team[2].Logged().Contains(sh::LogLevel::Info, "PerformNetworkedAction called by " + userId + "."));

  // Peer 0 names peer 1's player: peer 1 does not act on someone else's request.
  {
    sh::Runtime::Scope scope(team[0].GetRuntime());
    // Sent to all with peer 1's user id but from peer 0. The id alone would match on peer 1, so
    // its refusal shows that the sender counts as well.
    monitors[0]->GetComponent<sh::NetView>()->Rpc(&NetworkedInteractableObject::PerformNetworkedAction,
                                                  sh::NetTarget::All, userId);
  }
  team.RunFrames(3);
  // Still 1, from its own request earlier.
  EXPECT_EQ(monitors[1]->performed, 1);
  EXPECT_TRUE(team[1].Logged().ContainsFragment("asked for user " + userId + "; ignored"));
}

}  // namespace
}  // namespace location_test
