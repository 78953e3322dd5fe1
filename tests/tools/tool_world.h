#pragma once
// What the tools' tests share: a team of peers in lockstep over the in-memory transport, each with
// the fixture house (a study where the ghost starts, a hall beside it, an attic above the study, a
// hidden chapel), the game's own ghost, ghost types and sounds, the shipped characters the players
// wear, and the shipped tool prefabs from assets/ToolItemsSkins. Start does what the mission's bootstrap does in its stages: every peer
// spawns its player, sets up the ghost (with a chosen ghost type), then lays out the tools with
// view ids 15 and up and fills them from the scene's services. Every peer has an audio system on a
// recording backend, so the tests can count what would have been heard.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "core/injector.h"
#include "ghost/ghost_world.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/prefs/temp_folder.h"  // tests/platform/prefs
#include "support/mission_peers.h"
#include "support/multi_peer_harness.h"
#include "support/null_sound.h"

class Ghost;
class GhostPresenter;
class GhostSync;
class Inventory;
class PlayerBehaviour;
class ToolItem;

namespace tools_test {

constexpr float kFrame = 1.f / 50.f;
constexpr int kFirstToolView = 15;

std::filesystem::path SourceAssets();

// A tool to lay out: its prefab under "ToolItemsSkins/" and its resting place.
struct ToolPlace {
  std::string prefab;
  glm::vec3 position{0.f};
  // Filled from the scene's services, as the bootstrap fills the tools it lays out; false: the
  // tool reaches the mission another way (bought, placed) and finds what it needs itself.
  bool filled = true;
};

class ToolTeam {
 public:
  // `ghostType` is a file under assets/GhostProfiles ("WeepingNanny").
  ToolTeam(int peers, std::string ghostType, std::string roomName = "tools");
  ~ToolTeam();
  ToolTeam(const ToolTeam&) = delete;
  ToolTeam& operator=(const ToolTeam&) = delete;

  // Connects, loads the house on every peer, spawns the players, sets up the ghost and lays out the
  // tools (the i-th gets view id 15 + i). The ghost stands still where it spawned.
  bool Start(const std::vector<ToolPlace>& tools);
  const std::string& Error() const { return error_; }

  int Count() { return harness_.Count(); }
  sh::test::Peer& operator[](int index) { return harness_[index]; }
  sh::test::MultiPeerHarness& Harness() { return harness_; }

  void Frame() { harness_.Frame(); }
  void RunSeconds(float seconds) { harness_.RunSeconds(seconds); }
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    return harness_.RunUntil(done, maxFrames);
  }

  // The tool with this view id on each peer.
  template <typename T>
  std::vector<T*> OnEach(int viewId) {
    return harness_.FindOnEach<T>(viewId);
  }
  template <typename T>
  T& On(int peer, int viewId) {
    T* found = harness_[peer].FindByView<T>(viewId);
    if (!found) Fail("no such tool on this peer");
    return *found;
  }
  // The player that `owner` spawned, as `peer` has it.
  PlayerBehaviour& Player(int peer, int owner) { return peers_.Player(owner, peer); }
  Inventory& Hand(int peer, int owner);
  // Peer i's own player's hand.
  Inventory& OwnHand(int peer) { return Hand(peer, peer); }

  // The host's ghost brain (null once it is gone).
  Ghost* HostGhost();
  GhostPresenter& Presenter(int peer);
  GhostSync& Sync(int peer) { return peers_.Sync(peer); }

  // Puts the ghost's body at `position` on every peer (as every peer sees the same ghost) and keeps
  // it there.
  void PlaceGhost(const glm::vec3& position);
  // Shows or hides the ghost on every peer, as the host's states do.
  void ShowGhost(bool visible);
  // Moves `owner`'s player on every peer (as its transform synchroniser would), looking along
  // `forward`.
  void MovePlayer(int owner, const glm::vec3& position, const glm::vec3& forward = {0.f, 0.f, 1.f});
  // Runs `action` as peer `peer` (its runtime current), as its frame would.
  void As(int peer, const std::function<void()>& action);
  // Peer `peer` picks up the tool with this view id and lets the pick-up settle.
  bool PickUp(int peer, int viewId);

  // Voices started on `peer` with this clip (by clip name).
  int Started(int peer, std::string_view clip);
  sh::NullAudioBackend& Audio(int peer) { return audio_.at(static_cast<std::size_t>(peer))->Backend(); }

  // No error was logged on any peer (warnings may be).
  void ExpectNoErrors();

 private:
  sh::test::HarnessOptions Options(int peers, const std::string& roomName);
  bool LoadHouse();
  bool SpawnPlayers();
  bool SetUpGhost();
  void LayOut(const std::vector<ToolPlace>& tools);
  [[noreturn]] void Fail(const std::string& what);

  sh::test::TempFolder assets_;
  std::string ghostType_;
  std::string error_;
  // Made as each peer starts; they go before the peers (in the destructor's body).
  std::vector<std::unique_ptr<ghost_test::SavedPlayer>> players_;
  std::vector<std::unique_ptr<sh::test::NullSound>> audio_;
  std::vector<std::unique_ptr<Injection::Injector>> injectors_;  // each peer's scene services
  sh::test::MultiPeerHarness harness_;
  sh::test::MissionPeers peers_{harness_};
};

}  // namespace tools_test
