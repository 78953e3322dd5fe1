// The shipped "Shadow Hill House" started headless as single play, run for two simulated minutes
// on the null renderer: the ghost is set up and walks its rooms on the house's navigation mesh.
// When the house places the mission bootstrap, the bootstrap's staged start sets the ghost up;
// until then the test places the ghost prefab where the house keeps its place and runs the
// bootstrap's ghost step itself. Without the house scene the test skips.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "flow/location_initer.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_world.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "platform/assets/asset_store.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_agent.h"
#include "support/multi_peer_harness.h"

namespace ghost_test {
namespace {

constexpr const char* kHouse = "Shadow Hill House";
constexpr float kHouseFrame = 1.f / 30.f;  // lean: two minutes in 3,600 frames

TEST(ShadowHillHouse, TheGhostWalksItsRoomsForTwoMinutesOfSinglePlay) {
  if (!std::filesystem::exists(SourceAssets() / "Scenes" / (std::string(kHouse) + ".json")))
    GTEST_SKIP() << "the house scene is not in assets/Scenes yet";
  // The saved players' prefs go before the peers' runtimes, whatever way the test ends.
  struct Run {
    std::vector<std::unique_ptr<SavedPlayer>> saved;
    std::unique_ptr<sh::test::MultiPeerHarness> harness;
    ~Run() { saved.clear(); }
  } run;
  {
    std::vector<std::unique_ptr<SavedPlayer>>& saved = run.saved;
    sh::test::HarnessOptions options;
    options.peers = 1;
    options.offline = true;
    options.frameDelta = kHouseFrame;
    options.assetsRoot = SourceAssets();
    options.sceneName = kHouse;
    options.registerClasses = [&saved](sh::Runtime& runtime) {
      saved.push_back(std::make_unique<SavedPlayer>(runtime, Difficulty::Easy));
    };
    run.harness = std::make_unique<sh::test::MultiPeerHarness>(options);
    sh::test::MultiPeerHarness& harness = *run.harness;
    ASSERT_TRUE(harness.Start()) << harness.Error();
    sh::test::Peer& peer = harness[0];
    sh::Scene& scene = peer.GetScene();
    const bool bootstrapped = scene.FindObjectOfType<LocationIniter>() != nullptr;
    if (!bootstrapped) {
      sh::Runtime::Scope scope(peer.GetRuntime());
      sh::GameObject* placed = sh::AssetStore::Of(peer.GetRuntime())->Instantiate("Prefabs/Ghost", nullptr, &scene);
      ASSERT_NE(placed, nullptr);
      if (const sh::GameObject* place = scene.Find("Later/Ghost")) {
        placed->GetTransform().SetPosition(place->GetTransform().Position());
      }
      Ghost& ghost = *placed->GetComponent<Ghost>();
      ghost.roomManager = scene.FindObjectOfType<RoomManager>();
      ghost.Init();
    }
    ASSERT_TRUE(harness.RunUntil(
        [&] {
          GhostSync* sync = scene.FindObjectOfType<GhostSync>();
          return sync && sync->currentProfile;
        },
        600))
        << "the ghost was never set up";
    Ghost* ghost = scene.FindObjectOfType<Ghost>();
    ASSERT_NE(ghost, nullptr) << "single play keeps the brain";
    GhostPresenter& presenter = *ghost->presenter;
    RoomManager* rooms = scene.FindObjectOfType<RoomManager>();
    ASSERT_NE(rooms, nullptr);

    float walked = 0.f;
    glm::vec3 last = presenter.GetTransform().Position();
    std::set<int> roomsVisited;
    std::set<std::pair<int, int>> stops;  // half-metre cells where the ghost stood still
    bool alwaysOnMesh = true;
    const int frames = static_cast<int>(120.f / kHouseFrame);
    for (int frame = 0; frame < frames; ++frame) {
      harness.Frame();
      const glm::vec3 at = presenter.GetTransform().Position();
      ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
      walked += glm::distance(at, last);
      if (glm::distance(at, last) < 1e-4f && presenter.agent->Velocity() == glm::vec3(0.f))
        stops.insert({static_cast<int>(std::floor(at.x * 2.f)), static_cast<int>(std::floor(at.z * 2.f))});
      last = at;
      alwaysOnMesh = alwaysOnMesh && presenter.agent->IsOnNavMesh();
      if (Room* room = RoomManager::GetRoom(scene, at)) roomsVisited.insert(room->id());
    }
    EXPECT_TRUE(alwaysOnMesh);
    EXPECT_GT(walked, 10.f) << "it walks, not stands";
    EXPECT_GE(stops.size(), 3u) << "between several points";
    EXPECT_GE(roomsVisited.size(), 1u);
    ASSERT_TRUE(ghost->startRoom);
    EXPECT_TRUE(roomsVisited.contains(ghost->startRoom->id())) << "its own room";
    EXPECT_TRUE(peer.Logged().Contains("Start Patrol State")) << "idle gave way to patrol within two minutes";
    for (const sh::LogMessage& message : peer.Logged().Messages()) {
      // Without the bootstrap nobody plays and the house has no windows: the all-dead check then
      // ends the mission with nowhere to show the results.
      if (!bootstrapped && message.text == "WindowsManager is not assigned.") continue;
      EXPECT_NE(message.level, sh::LogLevel::Error) << message.text;
    }
  }
}

}  // namespace
}  // namespace ghost_test
