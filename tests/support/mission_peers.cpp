/*
 * Finds mission objects in the peers' scenes and steps the harness until a mission is ready. The
 * look-ups go through Required, so they return a live object or throw. The waits all rest on
 * RunUntil, which counts game time by the harness's frame delta, not wall-clock time.
 */
#include "support/mission_peers.h"

#include "core/windows_manager.h"
#include "flow/location_initer.h"
#include "ghost/ghost.h"
#include "ghost/ghost_sync.h"
#include "mission/game_data_collector.h"
#include "platform/core/scene.h"
#include "platform/netview/net_view.h"
#include "player/player_behaviour.h"

namespace sh::test {

namespace {

// In game seconds: 36 frames at 1/30 s.
constexpr float kToolsSettle = 1.2f;

// A peer without the Bootstrap object counts as not laid out yet, so this can be polled while the
// scene is still changing.
bool LaidOutOn(Peer& peer) {
  GameObject* bootstrap = peer.FindByPath("Bootstrap");
  return bootstrap && bootstrap->GetComponent<LocationIniter>()->spawnedToolItems.size() == 4;
}

}  // namespace

Ghost& MissionPeers::HostGhost() { return Required(harness_[0].GetScene().FindObjectOfType<Ghost>(), "the host's Ghost"); }

GhostSync& MissionPeers::Sync(int peer) {
  return Required(harness_[peer].GetScene().FindObjectOfType<GhostSync>(), "GhostSync on peer " + std::to_string(peer));
}

// The owner's instance is found in the owner's scene by IsMine(); its view id then finds the
// matching copy on another peer.
PlayerBehaviour& MissionPeers::Player(int owner, int peer) {
  PlayerBehaviour* own = nullptr;
  for (PlayerBehaviour* player : harness_[owner].GetScene().FindObjectsOfType<PlayerBehaviour>())
    if (player->IsMine()) own = player;
  Required(own, "the player of peer " + std::to_string(owner));
  if (peer == owner) return *own;
  return Required(harness_[peer].FindByView<PlayerBehaviour>(own->View()->ViewId()),
                  "peer " + std::to_string(owner) + "'s player on peer " + std::to_string(peer));
}

GameDataCollector& MissionPeers::Collector(int peer) {
  return Required(harness_[peer].GetScene().FindObjectOfType<GameDataCollector>(), "the collector");
}

WindowsManager& MissionPeers::Windows(int peer) {
  return Required(harness_[peer].GetScene().FindObjectOfType<WindowsManager>(), "the windows manager");
}

void MissionPeers::Place(int owner, const glm::vec3& position) {
  // Player throws when a peer lacks the copy, and peers before that one have been moved by then.
  for (int peer = 0; peer < harness_.Count(); ++peer) Player(owner, peer).GetTransform().SetPosition(position);
}

std::vector<int> MissionPeers::Peers() {
  std::vector<int> peers;
  for (int i = 0; i < harness_.Count(); ++i) peers.push_back(i);
  return peers;
}

float MissionPeers::RunUntil(const std::function<bool()>& done, float maxSeconds) {
  const float delta = harness_.FrameDelta();
  float waited = 0.f;
  while (!done()) {
    // The limit is tested after `done` and must be exceeded: with frames of 0.25 s and a limit of
    // 1 s, five frames run and `done` is asked a last time at 1.25 s before -1 is returned.
    if (waited > maxSeconds) return -1.f;
    harness_.Frame();
    waited += delta;
  }
  return waited;
}

bool MissionPeers::LaidOut() {
  for (int i = 0; i < harness_.Count(); ++i)
    if (!LaidOutOn(harness_[i])) return false;
  return true;
}

bool MissionPeers::AwaitLaidOut(float maxSeconds) {
  // Zero is a success too: it means the tools were already laid out and no frame was run.
  const bool laidOut = RunUntil([this] { return LaidOut(); }, maxSeconds) >= 0.f;
  if (laidOut) harness_.RunSeconds(kToolsSettle);
  return laidOut;
}

std::string MissionPeers::Errors() {
  // Stays empty when no peer logged at Error level; warnings and lower levels are left out.
  std::string errors;
  for (int i = 0; i < harness_.Count(); ++i)
    for (const LogMessage& message : harness_[i].Logged().Messages())
      if (message.level == LogLevel::Error) errors += "peer " + std::to_string(i) + ": " + message.text + "\n";
  return errors;
}

}  // namespace sh::test
