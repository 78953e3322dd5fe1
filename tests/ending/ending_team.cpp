/*
 * Builds a mission ready for the ending tests and gives them handles on it. The fixture's files
 * are laid over the base mission's, the harness starts its peers in the scene "Waiting", and Start
 * then loads "Ending" on each and waits for the staged start. The harness callback fills the saved
 * players and the silent sound, so the order in which these and the harness are built and cleared
 * matters. Helpers that look up scene objects need a successful Start first; those that act on a
 * peer enter its runtime for the call.
 */
#include "ending/ending_team.h"

#include "core/windows_manager.h"
#include "ending/leave_game.h"
#include "ghost/ghost.h"
#include "location/room.h"
#include "location/system_interactive.h"
#include "mission/game_data_collector.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace ending_test {
namespace {

namespace fs = std::filesystem;

fs::path Source() { return fs::path(SH_SOURCE_DIR); }

}  // namespace

EndingAssets::EndingAssets() {
  const fs::path root = base_.Root();
  // Creates the target's parent folders first, since fs::copy does not. Copying onto an existing
  // folder merges: files of the same name are replaced and the rest stay, which is why the base's
  // ghost profiles have to be removed separately.
  const auto copy = [&](const fs::path& from, const fs::path& to) {
    fs::create_directories((root / to).parent_path());
    fs::copy(from, root / to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  };
  // Only this fixture's ghost types.
  for (const fs::directory_entry& file : fs::directory_iterator(root / "GhostProfiles"))
    if (file.is_regular_file()) fs::remove(file.path());
  const fs::path fixture = Source() / "tests/ending/fixtures";
  for (const char* part : {"GhostProfiles", "Prefabs", "Scenes", "StoreItems"}) copy(fixture / part, part);
  // These windows come from the game's own assets, so the tests run against the real layouts and
  // not against copies in the fixture.
  for (const char* window : {"MissionResults", "StoreMonitorWindow", "Gallery"})
    copy(Source() / "assets/Windows" / (std::string(window) + ".json"), fs::path("Windows") / (std::string(window) + ".json"));
  copy(Source() / "assets/Fonts", "Fonts");
  copy(Source() / "assets/StoreItems/Icons", "StoreItems/Icons");
  for (const char* sound : {"Truck_door_panel.wav", "Truck_Doors.ogg", "Truck_Engine.ogg", "Heartbeat.ogg",
                            "Player_panick.ogg", "LightSwitch.wav", "LightSwitch.caption.json", "Truck_door_panel.caption.json", "Truck_Doors.caption.json",
                            "Truck_Engine.caption.json", "Heartbeat.caption.json", "Player_panick.caption.json"})
    copy(Source() / "assets/GameSounds" / sound, fs::path("GameSounds") / sound);
}

// Runs while harness_ is still being constructed, so it may use only members declared before it:
// assets_, players_ and audio_.
sh::test::HarnessOptions EndingTeam::Options(int peers, const std::string& roomName) {
  sh::test::HarnessOptions options;
  options.peers = peers;
  options.offline = peers == 1;
  options.roomName = roomName;
  options.frameDelta = ghost_test::kFrame;
  options.assetsRoot = assets_.Root();
  options.sceneName = "Waiting";
  // The room name is captured by value because the callback may run after the parameter is gone.
  // Capturing this is sound because the class cannot be copied.
  options.registerClasses = [this, roomName](sh::Runtime& runtime) {
    runtime.Random().InitState(sh::Fnv1a32(roomName));  // as the lobby's LoadLevel seeds every peer
    players_.push_back(std::make_unique<ghost_test::SavedPlayer>(runtime, Difficulty::Professional));
    audio_.push_back(std::make_unique<sh::test::NullSound>(runtime));
  };
  return options;
}

EndingTeam::EndingTeam(int peers, std::string roomName) : harness_(Options(peers, roomName)) {}

// The prefs and the sound go first: each clears its part of a runtime that must still be there.
EndingTeam::~EndingTeam() {
  // Left to themselves the members would be destroyed in reverse order of declaration, harness_
  // before audio_ and players_, so both are emptied here by hand.
  players_.clear();
  audio_.clear();
}

// Stops at the first failure and leaves its reason in error_. The three stages depend on each
// other: running peers, the scene on each of them, then up to 20 seconds for the mission to be
// laid out.
bool EndingTeam::Start() {
  if (!harness_.Start()) {
    error_ = harness_.Error();
    return false;
  }
  for (int i = 0; i < Count(); ++i) {
    sh::Runtime& runtime = harness_[i].GetRuntime();
    sh::Runtime::Scope scope(runtime);
    std::string error;
    if (!sh::SceneManager::Of(runtime)->LoadScene("Ending", &error)) {
      error_ = error;
      return false;
    }
  }
  if (!peers_.AwaitLaidOut(20.f)) {
    error_ = "the mission's staged start did not complete";
    return false;
  }
  return true;
}

LeaveGame& EndingTeam::Panel(int peer) {
  return sh::test::Required(harness_[peer].GetScene().FindObjectOfType<LeaveGame>(), "the truck's panel");
}

Room& EndingTeam::Den(int peer) {
  // A missing room object and an object without a Room both end as null, so one message covers the
  // two cases.
  sh::GameObject* den = harness_[peer].FindByPath("House/Rooms/Den");
  return sh::test::Required(den ? den->GetComponent<Room>() : nullptr, "the Den");
}

GhostProfile& EndingTeam::Profile(int peer, std::string_view name) {
  sh::AssetStore* store = sh::AssetStore::Of(harness_[peer].GetRuntime());
  return sh::test::Required(store ? store->Load<GhostProfile>("GhostProfiles/" + std::string(name)) : nullptr,
                            "the ghost type " + std::string(name));
}

// Returns a copy: changing it has no effect on the save until it is passed to SetRecord.
SaveManager::PlayerData EndingTeam::Record(int peer) {
  sh::Runtime& runtime = harness_[peer].GetRuntime();
  sh::Runtime::Scope scope(runtime);
  return SaveManager(runtime).GetPlayerData();
}

void EndingTeam::SetRecord(int peer, const SaveManager::PlayerData& record) {
  sh::Runtime& runtime = harness_[peer].GetRuntime();
  sh::Runtime::Scope scope(runtime);
  SaveManager(runtime).SetPlayerData(record, true);
}

// Side by side, 0.8 m apart along x: capsules put in one place push each other away.
void EndingTeam::PlaceEveryone(const glm::vec3& position) {
  // With four players the x offsets are -0.5, 0.3, 1.1 and 1.9, so the row is not centred on the
  // position; each player also stands 0.5 further along z.
  for (int owner = 0; owner < Count(); ++owner)
    Place(owner, position + glm::vec3(0.8f * static_cast<float>(owner) - 0.5f, 0.f, 0.5f));
}

void EndingTeam::ConfigureToMatch(int fromPeer) {
  // The values come from the host's ghost whichever peer sends them, so the result matches even
  // when fromPeer is not the host. The short run at the end lets the update travel to the other
  // peers.
  const Ghost& ghost = HostGhost();
  sh::Runtime::Scope scope(harness_[fromPeer].GetRuntime());
  Collector(fromPeer).UpdateAmplitude(ghost.profile->amplitude);
  Collector(fromPeer).UpdateFrequency(ghost.profile->frequency);
  Run(0.1f);
}

void EndingTeam::UsePanel(int peer) {
  sh::Runtime::Scope scope(harness_[peer].GetRuntime());
  Panel(peer).InformToAct();
}

// Windows are told apart by the name of their object, because several types can share one class.
// References to destroyed windows are skipped.
int EndingTeam::OpenCount(int peer, WindowType type) {
  int count = 0;
  const std::string name(NameOf(type));
  for (const sh::Ref<Window>& window : Windows(peer).windows())
    if (window && window->GetGameObject().Name() == name) ++count;
  return count;
}

}  // namespace ending_test
