// The shipped house holds its mission's bootstrap: started headless as single play, the staged start
// runs to its end on the house's own places, the player appears at the first spawn point in the
// truck and the ghost stands at a point of a room it may start in, on the navigation mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "core/windows_manager.h"
#include "flow/location_initer.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_world.h"
#include "location/room.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/canvas.h"
#include "player/player_behaviour.h"
#include "support/multi_peer_harness.h"

namespace {

constexpr float kFrame = 1.f / 30.f;

// One house, one peer in an offline room (its own host) with a saved player, as single play starts.
struct SinglePlay {
  std::vector<std::unique_ptr<ghost_test::SavedPlayer>> saved;
  std::unique_ptr<sh::test::MultiPeerHarness> harness;
  // The saved player's prefs go before the peer's runtime.
  ~SinglePlay() { saved.clear(); }

  SinglePlay() {
    sh::test::HarnessOptions options;
    options.peers = 1;
    options.offline = true;
    options.frameDelta = kFrame;
    options.assetsRoot = ghost_test::SourceAssets();
    options.sceneName = "Shadow Hill House";
    options.registerClasses = [this](sh::Runtime& runtime) {
      saved.push_back(std::make_unique<ghost_test::SavedPlayer>(runtime, Difficulty::Easy));
    };
    harness = std::make_unique<sh::test::MultiPeerHarness>(options);
  }
  sh::test::Peer& Peer() { return (*harness)[0]; }
  sh::Scene& Scene() { return Peer().GetScene(); }
};

glm::vec3 At(sh::Scene& scene, const char* path) {
  const sh::GameObject* object = scene.Find(path);
  return object ? object->GetTransform().Position() : glm::vec3(1e9f);
}

TEST(ShippedHouseMission, TheStagedStartSpawnsThePlayerInTheTruckAndTheGhostInARoom) {
  SinglePlay play;
  ASSERT_TRUE(play.harness->Start()) << play.harness->Error();
  sh::Scene& scene = play.Scene();
  const glm::vec3 firstSpawn = At(scene, "Player Spawns/Spawn 1");
  LocationIniter* initer = scene.FindObjectOfType<LocationIniter>();
  ASSERT_NE(initer, nullptr) << "the house holds the bootstrap";
  ASSERT_TRUE(play.harness->RunUntil([&] { return play.Peer().Logged().Contains("Mission start: complete"); },
                                     static_cast<int>(10.f / kFrame)))
      << "the staged start did not finish in 10 s";

  // The stages came in order, and nothing was missing on the way.
  const std::vector<std::string> stages{"every player is ready", "players spawn", "the ghost is set up",
                                        "the tools are laid out", "complete"};
  std::size_t next = 0;
  for (const sh::LogMessage& message : play.Peer().Logged().Messages()) {
    EXPECT_NE(message.level, sh::LogLevel::Error) << message.text;
    if (next < stages.size() && message.text == "Mission start: " + stages[next]) ++next;
  }
  EXPECT_EQ(next, stages.size()) << "stage '" << (next < stages.size() ? stages[next] : "") << "' missing or out of order";

  // The player: one, at the first spawn point, its screen given to the window manager.
  const std::vector<PlayerBehaviour*> players = scene.FindObjectsOfType<PlayerBehaviour>();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_LT(glm::distance(players[0]->GetTransform().Position(), firstSpawn), 1e-3f);
  EXPECT_EQ(scene.Find("Waiting Camera"), nullptr) << "the waiting camera goes when the player is there";
  ASSERT_TRUE(initer->windowsManager);
  EXPECT_EQ(initer->windowsManager->canvas.Get(), players[0]->GetComponentInChildren<sh::Canvas>(true));

  // The ghost: set up, in a room that allows its spawn, at one of that room's points, on the mesh.
  Ghost* ghost = scene.FindObjectOfType<Ghost>();
  ASSERT_NE(ghost, nullptr) << "single play keeps the brain";
  ASSERT_NE(scene.FindObjectOfType<GhostSync>(), nullptr);
  EXPECT_TRUE(scene.FindObjectOfType<GhostSync>()->currentProfile) << "a ghost type was drawn";
  ASSERT_TRUE(ghost->startRoom);
  const Room& room = *ghost->startRoom;
  EXPECT_TRUE(room.allowGhostSpawn) << room.Name();
  EXPECT_TRUE(room.GetGameObject().ActiveInHierarchy()) << room.Name();
  EXPECT_TRUE(std::any_of(room.navigationPoints.begin(), room.navigationPoints.end(), [&](const sh::Ref<sh::Transform>& p) {
    return p && glm::distance(p->Position(), ghost->spawn) < 1e-4f;
  })) << "the spawn is one of " << room.Name() << "'s points";
  ASSERT_TRUE(ghost->presenter);
  const glm::vec3 stands = ghost->presenter->GetTransform().Position();
  const sh::NavAgent& agent = *ghost->presenter->agent;
  const glm::vec3 across = stands - ghost->spawn;
  EXPECT_LT(glm::length(glm::vec2(across.x, across.z)), 0.1f + agent.StoppingDistance()) << "it stands at its spawn";
  EXPECT_LT(std::abs(across.y), 0.5f) << "on the spawn's floor";
  EXPECT_TRUE(room.Contains(stands)) << room.Name();
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_TRUE(ghost->ghostView) << "its skin is on";
}

}  // namespace
