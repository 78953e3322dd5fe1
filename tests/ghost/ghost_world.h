#pragma once
// What the ghost and mission-start tests share. The assets are a temporary folder that puts the
// game's own ghost types, skins, ghost and player prefabs beside the fixture's small house (a study
// where the ghost may start and a hall next to it), its scenes, starting tools and hand print, so
// the tests run the content that ships. A world is one runtime in a room of one (single play); a
// team is several peers over the in-memory transport, each with its own prefs holding a saved
// player record, as a player who made a character has.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_types.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_folder.h"
#include "support/multi_peer_harness.h"
#include "support/null_sound.h"

class Ghost;

namespace ghost_test {

constexpr float kFrame = 1.f / 50.f;

std::filesystem::path SourceAssets();
std::filesystem::path Fixtures();

// The fixture's scenes, house, tools and hand print with the game's ghost content. `profiles`, when
// given, is a fixture folder that stands in for the game's ghost types.
class MissionAssets {
 public:
  explicit MissionAssets(std::string_view profiles = {});
  const std::filesystem::path& Root() const { return folder_.Path(); }

 private:
  sh::test::TempFolder folder_;
};

// A peer's prefs with a saved player who is not in a mission.
class SavedPlayer {
 public:
  SavedPlayer(sh::Runtime& runtime, Difficulty difficulty);
  ~SavedPlayer();
  SavedPlayer(const SavedPlayer&) = delete;
  SavedPlayer& operator=(const SavedPlayer&) = delete;

 private:
  sh::test::TempFolder folder_;
  std::unique_ptr<sh::PrefsStore> prefs_;
};

// One runtime in an offline room of one (single play): the peer is its own host. The scene loads
// at construction and has run one frame.
class GhostWorld {
 public:
  explicit GhostWorld(std::string_view scene = "GhostRooms", std::string_view profiles = {}, std::uint32_t seed = 7);
  ~GhostWorld();
  GhostWorld(const GhostWorld&) = delete;
  GhostWorld& operator=(const GhostWorld&) = delete;

  sh::Runtime& Runtime() { return *runtime_; }
  sh::Scene& Scene() { return runtime_->ActiveScene(); }
  sh::LogCapture& Log() { return *log_; }
  sh::AssetStore& Store() { return *store_; }
  // The component T on the object at `path`; a test failure (and a throw) when there is none.
  template <typename T>
  T& Get(std::string_view path) {
    return *static_cast<T*>(Require(path, T::StaticClass()));
  }
  Ghost& TheGhost();
  // Injects the room manager and sets the ghost up (its Init, as the bootstrap's ghost step does).
  Ghost& SetUpGhost();

  void Frame() { runtime_->Frame(kFrame); }
  void RunSeconds(float seconds);

 private:
  void* Require(std::string_view path, const sh::ClassDescription& type);

  MissionAssets assets_;
  std::unique_ptr<sh::Runtime> runtime_;
  std::unique_ptr<sh::LogCapture> log_;
  std::unique_ptr<sh::NetSession> session_;
  std::unique_ptr<SavedPlayer> player_;
  std::unique_ptr<sh::AssetStore> store_;
  std::unique_ptr<sh::SceneManager> scenes_;
};

// Which mission a team plays: the scene, and a fixture folder of ghost types standing in for the
// game's (empty: the game's own).
struct TeamOptions {
  std::string scene = "Mission";
  std::string profiles;
  // A real room server (empty: the in-memory one), and whether the first peer makes the room or
  // joins the one another process made.
  std::string serverAddress;
  bool createRoom = true;
};

// The mission fixture on `peers` peers (one peer plays offline), each with its sound on a null
// backend. Every peer starts in the empty "Waiting" scene; LoadMission puts a peer into the
// mission, as the lobby's LoadLevel does.
class MissionTeam {
 public:
  explicit MissionTeam(int peers, std::string roomName = "team");
  MissionTeam(int peers, std::string roomName, TeamOptions team);
  ~MissionTeam();
  MissionTeam(const MissionTeam&) = delete;
  MissionTeam& operator=(const MissionTeam&) = delete;

  bool Start() { return harness_.Start(); }
  const std::string& Error() const { return harness_.Error(); }
  sh::test::MultiPeerHarness& Harness() { return harness_; }
  sh::test::Peer& operator[](int index) { return harness_[index]; }
  int Count() { return harness_.Count(); }

  // A member who joins the room now (before the mission loads).
  sh::test::Peer& Join();
  // Every peer (or one) loads the mission scene.
  void LoadMission();
  void LoadMission(int peer);
  // One frame for the listed peers only (the others are frozen: they neither step nor read).
  void FrameOnly(const std::vector<int>& peers);
  // What a peer's sound backend was asked to play.
  sh::NullAudioBackend& Audio(int peer);

 private:
  sh::test::HarnessOptions Options(int peers, const std::string& roomName);

  TeamOptions team_;
  MissionAssets assets_;
  // Made as each peer starts; they go before the peers.
  std::vector<std::unique_ptr<SavedPlayer>> players_;
  std::vector<std::unique_ptr<sh::test::NullSound>> audio_;
  sh::test::MultiPeerHarness harness_;
};

}  // namespace ghost_test
