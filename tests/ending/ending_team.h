#pragma once
// A mission in the "Ending" fixture on 1, 2 or 4 peers: the ghost tests' small house with a hidden
// room (the "Den", with a hidden door, three points and four jars the ghost can throw), the truck
// with its door panel, its two monitors and the store's fixed point, the exorcism's performance and
// the advertisements; the game's own results, store and gallery windows; one ghost type ("Warden",
// Normal, three evidence) that every start draws, and two more ("Ember", Easy; "Hollow",
// Professional) that are never drawn but that a test may put in its place. Every player starts
// with a saved record (100 coins) and stands outside after the start. Peer 0 is the host.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "core/game_types.h"
#include "ghost/ghost_world.h"
#include "persistence/save_manager.h"
#include "support/mission_peers.h"
#include "support/multi_peer_harness.h"
#include "support/null_sound.h"

class GameDataCollector;
class Ghost;
class GhostProfile;
class GhostSync;
class LeaveGame;
class PlayerBehaviour;
class Room;
class WindowsManager;

namespace ending_test {

inline constexpr glm::vec3 kOutside{13.f, 0.f, 0.f};
inline constexpr glm::vec3 kInDen{-6.f, 0.f, 0.f};
inline constexpr int kPanelId = 60;

// The ghost tests' mission assets with this fixture laid over them.
class EndingAssets {
 public:
  EndingAssets();
  const std::filesystem::path& Root() const { return base_.Root(); }

 private:
  ghost_test::MissionAssets base_;
};

class EndingTeam {
 public:
  explicit EndingTeam(int peers, std::string roomName = "ending");
  ~EndingTeam();
  EndingTeam(const EndingTeam&) = delete;
  EndingTeam& operator=(const EndingTeam&) = delete;

  // Runs the staged start until every peer has its ghost and tools; false (see Error) otherwise.
  bool Start();
  const std::string& Error() const { return error_; }

  sh::test::MultiPeerHarness& Harness() { return harness_; }
  sh::test::Peer& operator[](int peer) { return harness_[peer]; }
  int Count() { return harness_.Count(); }
  std::vector<int> Peers() { return peers_.Peers(); }

  Ghost& HostGhost() { return peers_.HostGhost(); }
  GhostSync& Sync(int peer) { return peers_.Sync(peer); }
  PlayerBehaviour& Player(int owner, int peer) { return peers_.Player(owner, peer); }
  GameDataCollector& Collector(int peer) { return peers_.Collector(peer); }
  WindowsManager& Windows(int peer) { return peers_.Windows(peer); }
  LeaveGame& Panel(int peer);
  Room& Den(int peer);
  // A ghost type of the fixture, as loaded on that peer.
  GhostProfile& Profile(int peer, std::string_view name);
  SaveManager::PlayerData Record(int peer);
  void SetRecord(int peer, const SaveManager::PlayerData& record);

  // Puts peer `owner`'s player at `position` on every peer at once.
  void Place(int owner, const glm::vec3& position) { peers_.Place(owner, position); }
  // Every player near `position`, side by side.
  void PlaceEveryone(const glm::vec3& position);
  // The configuration that matches the ghost, as the camera configuration sends it.
  void ConfigureToMatch(int fromPeer = 0);
  // A player of peer `peer` uses the truck's panel (the use reaches every peer).
  void UsePanel(int peer);
  // Windows of the type open on that peer now.
  int OpenCount(int peer, WindowType type);

  void Frame() { harness_.Frame(); }
  void Run(float seconds) { harness_.RunSeconds(seconds); }
  // The game seconds until `done` held, or a negative number when `maxSeconds` passed first.
  float RunUntil(const std::function<bool()>& done, float maxSeconds) { return peers_.RunUntil(done, maxSeconds); }
  // Errors any peer logged (each a line).
  std::string Errors() { return peers_.Errors(); }

 private:
  sh::test::HarnessOptions Options(int peers, const std::string& roomName);

  EndingAssets assets_;
  std::vector<std::unique_ptr<ghost_test::SavedPlayer>> players_;
  std::vector<std::unique_ptr<sh::test::NullSound>> audio_;
  sh::test::MultiPeerHarness harness_;
  sh::test::MissionPeers peers_{harness_};
  std::string error_;
};

}  // namespace ending_test
