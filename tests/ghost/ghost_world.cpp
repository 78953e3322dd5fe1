/*
 * Sets up what the ghost and mission tests run on: a temporary folder of assets, a saved player
 * record, and either one runtime or a team of peers. GhostWorld assembles its runtime by hand, one
 * piece after another, while MissionTeam describes its peers in an options struct and lets the
 * harness start them, adding a record and a null sound to each through a callback. In both, the
 * asset folder exists before anything loads from it, and whatever hangs on a runtime is taken down
 * before that runtime goes.
 */
#include "ghost/ghost_world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <stdexcept>

#include "core/game_classes.h"
#include "platform/net/enet_transport.h"
#include "ghost/ghost.h"
#include "location/room_manager.h"
#include "persistence/save_manager.h"
#include "platform/core/scene.h"
#include "platform/netview/net_objects.h"

namespace ghost_test {

std::filesystem::path SourceAssets() { return std::filesystem::path(SH_SOURCE_DIR) / "assets"; }
std::filesystem::path Fixtures() { return std::filesystem::path(SH_SOURCE_DIR) / "tests/ghost/fixtures"; }

MissionAssets::MissionAssets(std::string_view profiles) {
  namespace fs = std::filesystem;
  const fs::path root = folder_.Path();
  // Creates the parent folders first, since fs::copy doesn't make missing ones. Folders merge and
  // files of the same name are replaced, so the last copy wins: the fixture's Windows folder,
  // copied at the end, lies over the game's.
  const auto copy = [&](const fs::path& from, const fs::path& to) {
    fs::create_directories((root / to).parent_path());
    fs::copy(from, root / to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  };
  copy(SourceAssets() / "GhostSkins", "GhostSkins");
  copy(SourceAssets() / "GhostProfiles/Evidence", "GhostProfiles/Evidence");
  // Takes the loose files only, because Evidence is already copied. A fixture's profiles land in
  // the same folder, so they too keep the game's Evidence beside them.
  if (profiles.empty()) {
    for (const fs::directory_entry& file : fs::directory_iterator(SourceAssets() / "GhostProfiles"))
      if (file.is_regular_file()) copy(file.path(), fs::path("GhostProfiles") / file.path().filename());
  } else {
    copy(Fixtures() / profiles, "GhostProfiles");
  }
  copy(SourceAssets() / "Prefabs/Ghost.json", "Prefabs/Ghost.json");
  copy(SourceAssets() / "Prefabs/Player.json", "Prefabs/Player.json");
  copy(SourceAssets() / "Prefabs/UVClue.json", "Prefabs/UVClue.json");
  copy(SourceAssets() / "Prefabs/GhostDeathEffects", "Prefabs/GhostDeathEffects");
  copy(SourceAssets() / "Player", "Player");  // the player's HUD animations
  copy(SourceAssets() / "PhrasesSound", "PhrasesSound");
  copy(SourceAssets() / "Skins", "Skins");  // the characters players wear
  copy(SourceAssets() / "Windows", "Windows");
  copy(SourceAssets() / "Fonts/DejaVuSans-Bold.ttf", "Fonts/DejaVuSans-Bold.ttf");  // the windows' titles
  copy(SourceAssets() / "AudioMixer", "AudioMixer");
  // The ghost's own sounds, the light switch's click and the players' panic, each clip with its caption.
  const std::set<std::string> sounds{"Paralysis",   "SuccessConfig", "ExorcismBackground", "GhostDeath",
                                     "Ghost_scream", "LightSwitch",   "Heartbeat",          "Player_panick"};
  for (const fs::directory_entry& file : fs::directory_iterator(SourceAssets() / "GameSounds")) {
    const std::string name = file.path().filename().string();
    // Compares the name up to its first dot, so a clip and its side files match together:
    // "Heartbeat.x.y" gives "Heartbeat". The match is exact, so "Heartbeat2.x" stays out.
    if (file.is_regular_file() && sounds.contains(name.substr(0, name.find('.'))))
      copy(file.path(), fs::path("GameSounds") / name);
  }
  for (const char* folder : {"GhostHunt", "GhostPreHunt", "GhostScreams"})
    copy(SourceAssets() / "GameSounds" / folder, fs::path("GameSounds") / folder);
  for (const char* part : {"Scenes", "Prefabs/TestHouse.json", "Lighting", "ToolItemsSkins", "Windows"})
    copy(Fixtures() / part, part);
}

SavedPlayer::SavedPlayer(sh::Runtime& runtime, Difficulty difficulty) {
  // The store is made before the save manager that works on the same runtime. The manager is a
  // local, but the store stays as a member, and being declared after folder_ it is destroyed
  // before the folder.
  prefs_ = std::make_unique<sh::PrefsStore>(runtime, folder_.Path());
  SaveManager saves(runtime);
  SaveManager::PlayerData record;
  record.nickName = "Tester";
  record.difficulty = difficulty;
  record.sex = "Female";
  saves.SetPlayerData(record, true);
}

SavedPlayer::~SavedPlayer() = default;

// ---- GhostWorld

GhostWorld::GhostWorld(std::string_view scene, std::string_view profiles, std::uint32_t seed)
    : assets_(profiles), runtime_(std::make_unique<sh::Runtime>("ghost", seed)) {
  // Makes this runtime the current one until the constructor ends; later work such as SetUpGhost
  // opens a scope of its own.
  sh::Runtime::Scope scope(*runtime_);
  RegisterGameClasses(runtime_->Classes());
  log_ = std::make_unique<sh::LogCapture>(runtime_->Log());
  session_ = std::make_unique<sh::NetSession>(runtime_->Log(), nullptr);
  runtime_->AddSystem(*session_);
  sh::NetObjects::For(*runtime_).Bind(*session_);
  player_ = std::make_unique<SavedPlayer>(*runtime_, Difficulty::Professional);
  session_->StartOffline();
  session_->CreateRoom("single");
  store_ = std::make_unique<sh::AssetStore>(*runtime_, assets_.Root());
  RegisterGameLoaders(*store_);
  scenes_ = std::make_unique<sh::SceneManager>(*runtime_, *store_);
  std::string error;
  // ADD_FAILURE marks the test failed but doesn't stop it, so a failed load still goes on to the
  // first frame.
  if (!scenes_->LoadScene(scene, &error)) ADD_FAILURE() << error;
  Frame();
}

GhostWorld::~GhostWorld() {
  {
    // The inner block closes the scope before the runtime is reset. The network objects and the
    // session are detached first, while session_ still exists, then the rest goes in the reverse
    // order of its making.
    sh::Runtime::Scope scope(*runtime_);
    sh::NetObjects::For(*runtime_).Unbind();
    runtime_->RemoveSystem(*session_);
    scenes_.reset();
    store_.reset();
    player_.reset();
    log_.reset();
  }
  runtime_.reset();
}

// The untyped half of Get: type.Cast turns the component into a pointer to the class that `type`
// describes, which Get then casts back to T. It throws after recording the failure because Get
// must return a reference and has none to give.
void* GhostWorld::Require(std::string_view path, const sh::ClassDescription& type) {
  sh::GameObject* object = Scene().Find(path);
  sh::Component* component = object ? object->GetComponent(type) : nullptr;
  if (!component) {
    ADD_FAILURE() << "no " << type.Name() << " at '" << path << "'";
    throw std::runtime_error("missing fixture object");
  }
  return type.Cast(*component);
}

Ghost& GhostWorld::TheGhost() { return Get<Ghost>("Ghost"); }

Ghost& GhostWorld::SetUpGhost() {
  sh::Runtime::Scope scope(*runtime_);
  Ghost& ghost = TheGhost();
  // Set before Init, so the ghost has its room manager when it sets itself up. The constructor
  // doesn't do this, so a test can change the ghost beforehand.
  ghost.roomManager = &Get<RoomManager>("House/Rooms");
  ghost.Init();
  return ghost;
}

// Rounds to the nearest whole frame: 0.035 s is 1.75 frames and runs 2, while 0.005 s is a quarter
// of a frame and runs none.
void GhostWorld::RunSeconds(float seconds) { runtime_->Run(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

// ---- MissionTeam

sh::test::HarnessOptions MissionTeam::Options(int peers, const std::string& roomName) {
  sh::test::HarnessOptions options;
  options.peers = peers;
  options.offline = peers == 1;
  options.roomName = roomName;
  options.frameDelta = kFrame;
  options.assetsRoot = assets_.Root();
  options.sceneName = "Waiting";
  // A server address overrides the offline default, so even a single peer goes online.
  if (!team_.serverAddress.empty()) {
    options.offline = false;
    options.createRoom = team_.createRoom;
    options.makeTransport = [](const std::string&) { return sh::MakeEnetTransport(); };
    options.serverAddress = team_.serverAddress;
    options.networkPause = std::chrono::milliseconds(1);
    options.joinFrameBudget = 15000;
  }
  // Captures roomName by value, since the harness keeps this callback after the reference
  // parameter is gone. Records and sounds are appended as peers start, and Audio finds a peer's
  // sound by that position.
  options.registerClasses = [this, roomName](sh::Runtime& runtime) {
    runtime.Random().InitState(sh::Fnv1a32(roomName));  // as the lobby's LoadLevel seeds every peer
    players_.push_back(std::make_unique<SavedPlayer>(runtime, Difficulty::Professional));
    audio_.push_back(std::make_unique<sh::test::NullSound>(runtime));
  };
  return options;
}

MissionTeam::MissionTeam(int peers, std::string roomName) : MissionTeam(peers, std::move(roomName), TeamOptions{}) {}

// The initialisers lean on member order: assets_ reads team_, Options reads both, and players_ and
// audio_ must exist before harness_ can run the callback that fills them.
MissionTeam::MissionTeam(int peers, std::string roomName, TeamOptions team)
    : team_(std::move(team)), assets_(team_.profiles), harness_(Options(peers, roomName)) {}

// The prefs and the sound go first: each clears its part of a runtime that must still be there.
MissionTeam::~MissionTeam() {
  players_.clear();
  audio_.clear();
}

sh::NullAudioBackend& MissionTeam::Audio(int peer) { return audio_.at(static_cast<std::size_t>(peer))->Backend(); }

sh::test::Peer& MissionTeam::Join() { return harness_.Join(); }

void MissionTeam::LoadMission(int peer) {
  sh::Runtime& runtime = harness_[peer].GetRuntime();
  sh::Runtime::Scope scope(runtime);
  std::string error;
  if (!sh::SceneManager::Of(runtime)->LoadScene(team_.scene, &error)) ADD_FAILURE() << error;
}

void MissionTeam::LoadMission() {
  // Passes over peers that are not in the room; the one-peer overload makes no such check.
  for (int i = 0; i < Count(); ++i)
    if (harness_[i].InRoom()) LoadMission(i);
}

void MissionTeam::FrameOnly(const std::vector<int>& peers) {
  // The shared clock moves one frame per call, however many peers are listed. There is no
  // in-memory network to advance when Network() is null.
  if (sh::InMemoryNetwork* network = harness_.Network()) network->AdvanceTime(kFrame);
  for (int i : peers) harness_[i].Frame(kFrame);
}

}  // namespace ghost_test
