#pragma once
// The look-ups the mission harnesses share over the peers of one harness (peer 0 is the host): the
// host's ghost, each peer's GhostSync, collector and windows manager, and a player by its owner.
// A missing object is a test failure and a throw, so a test never walks on with a null. Also the
// waits every mission harness runs: frames until something holds, and the staged start.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "support/multi_peer_harness.h"

class GameDataCollector;
class Ghost;
class GhostSync;
class PlayerBehaviour;
class WindowsManager;

namespace sh::test {

template <typename T>
T& Required(T* found, const std::string& what) {
  if (!found) {
    ADD_FAILURE() << "missing: " << what;
    throw std::runtime_error("missing fixture object: " + what);
  }
  return *found;
}

class MissionPeers {
 public:
  explicit MissionPeers(MultiPeerHarness& harness) : harness_(harness) {}

  Ghost& HostGhost();
  GhostSync& Sync(int peer);
  // Peer `owner`'s own player, on `peer` (its copy there).
  PlayerBehaviour& Player(int owner, int peer);
  GameDataCollector& Collector(int peer);
  WindowsManager& Windows(int peer);

  // Puts peer `owner`'s player at `position` on every peer at once (the owner's stream agrees).
  void Place(int owner, const glm::vec3& position);
  // Every peer, for a table of expectations.
  std::vector<int> Peers();

  // Frames until `done` holds; the game seconds that took, or a negative number when `maxSeconds`
  // passed first.
  float RunUntil(const std::function<bool()>& done, float maxSeconds);
  // Every peer's mission bootstrap has laid out its four tools.
  bool LaidOut();
  // The staged start: until every peer has laid out its four tools (false after `maxSeconds`), then
  // the tools settle.
  bool AwaitLaidOut(float maxSeconds);
  // Errors any peer logged (each a line), for a test's last check.
  std::string Errors();

 private:
  MultiPeerHarness& harness_;
};

}  // namespace sh::test
