#pragma once
// A mission in the "Haunt" fixture, started on 1, 2 or 4 peers: the house of the ghost tests with
// two wardrobes in the hall (each a haven with one door), the house's light switch, a camera
// shaker, the sound manager and one ghost type ("Tester") that every start draws. Players stand
// outside the house after the start. The ghost's brain runs on peer 0, the host.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "ghost/ghost_world.h"
#include "support/mission_peers.h"

class GameDataCollector;
class Ghost;
class GhostSync;
class LightManager;
class PlayerBehaviour;
class Door;

namespace ghost_test {

// Points of the fixture house.
inline constexpr glm::vec3 kOutside{13.f, 0.f, 0.f};   // beyond the hall: outside every room
inline constexpr glm::vec3 kInWardrobeA{9.5f, 0.f, -2.f};
inline constexpr glm::vec3 kInWardrobeB{9.5f, 0.f, 2.f};
inline constexpr glm::vec3 kHallMiddle{8.f, 0.f, 0.f};

class Haunt {
 public:
  explicit Haunt(int peers, std::string roomName = "haunt");
  // One peer in this process on the real room server at `serverAddress`: it makes the room, or
  // joins the one another process made.
  Haunt(std::string roomName, std::string serverAddress, bool createRoom);

  // Runs the staged start until every peer has its ghost and tools; false (see Error) otherwise.
  bool Start() { return Connect() && Begin(); }
  // The two halves of Start: every peer in the room; then, once `players` are in it, the mission
  // loads and starts within `maxSeconds`.
  bool Connect();
  bool Begin(int players = 0, float maxSeconds = 20.f);
  const std::string& Error() const { return error_; }

  MissionTeam& Team() { return team_; }
  sh::test::Peer& operator[](int peer) { return team_[peer]; }
  int Count() { return team_.Count(); }

  Ghost& HostGhost() { return peers_.HostGhost(); }
  GhostSync& Sync(int peer) { return peers_.Sync(peer); }
  // Peer `owner`'s own player, on `peer` (its copy there).
  PlayerBehaviour& Player(int owner, int peer) { return peers_.Player(owner, peer); }
  PlayerBehaviour& Own(int peer) { return Player(peer, peer); }
  GameDataCollector& Collector(int peer) { return peers_.Collector(peer); }
  LightManager& Lights(int peer);
  Door& WardrobeDoor(int peer, char wardrobe);

  // Puts peer `owner`'s player at `position` on every peer at once (the owner's stream agrees).
  void Place(int owner, const glm::vec3& position) { peers_.Place(owner, position); }
  // The configuration every peer holds, as the camera configuration window sends it.
  void Configure(float amplitude, float frequency, int fromPeer = 0);
  void ConfigureToMatch(int fromPeer = 0);

  void Frame() { team_.Harness().Frame(); }
  void Run(float seconds) { team_.Harness().RunSeconds(seconds); }
  // Frames until `done` holds; the game seconds that took, or a negative number when `maxSeconds`
  // passed first.
  float RunUntil(const std::function<bool()>& done, float maxSeconds) { return peers_.RunUntil(done, maxSeconds); }

  // Sounds of clips whose name starts with `prefix` that peer's backend started.
  int Starts(int peer, std::string_view prefix);
  // Every peer, for a table of expectations.
  std::vector<int> Peers() { return peers_.Peers(); }

  // Errors any peer logged (each a line), for a test's last check.
  std::string Errors() { return peers_.Errors(); }

 private:
  MissionTeam team_;
  sh::test::MissionPeers peers_{team_.Harness()};
  std::string error_;
};

}  // namespace ghost_test
