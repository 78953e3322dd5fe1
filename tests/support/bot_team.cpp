/*
 * Runs a group of bot-played peers through one harness. Building the harness calls the
 * registerClasses hook for each peer, which writes that peer's saved character before its scene
 * loads. Start brings the peers into the room, then makes a brain and a watch for each, so Brain,
 * Watch and Report need a successful Start first. After that the caller drives everything through
 * Frame.
 */
#include "support/bot_team.h"

#include <algorithm>
#include <filesystem>

#include "bot/bot_brain.h"
#include "persistence/save_manager.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_folder.h"  // tests/platform/prefs
#include "platform/render/render_system.h"

namespace sh::test {

struct BotTeam::SavedCharacter {
  TempFolder folder;
  std::unique_ptr<PrefsStore> prefs;
};

BotTeam::BotTeam(Options options) : options_(std::move(options)) {
  HarnessOptions harness;
  harness.peers = options_.peers;
  harness.frameDelta = options_.frame;
  harness.maxPlayers = 4;
  harness.assetsRoot = std::filesystem::path(SH_SOURCE_DIR) / "assets";
  harness.sceneName = "MultiplayerHub";
  harness.registerClasses = [this](Runtime& runtime) {
    // Peers are built in index order and each adds one entry, so the size before adding is the
    // peer's index: peer 0 becomes "Bot 1".
    const int place = static_cast<int>(saved_.size());
    auto& saved = *saved_.emplace_back(std::make_unique<SavedCharacter>());
    saved.prefs = std::make_unique<PrefsStore>(runtime, saved.folder.Path());
    SaveManager saves(runtime);
    SaveManager::PlayerData record;
    record.nickName = options_.nickname + " " + std::to_string(place + 1);
    if (options_.skinsByPlace) {
      // Skins repeat every four places and sex alternates: place 5 gets skin 1 and Female.
      record.skinID = place % 4;
      record.sex = place % 2 ? "Female" : "Male";
    }
    saves.SetPlayerData(record, true);
  };
  harness_ = std::make_unique<MultiPeerHarness>(harness);
}

BotTeam::~BotTeam() {
  // Each watch was built from its brain's Census(), so the watches go before the brains.
  watches_.clear();
  brains_.clear();
  saved_.clear();  // the prefs go before the peers' runtimes
  harness_.reset();
}

bool BotTeam::Start() {
  if (!harness_->Start()) return false;
  for (int p = 0; p < options_.peers; ++p) {
    Runtime& runtime = (*harness_)[p].GetRuntime();
    Runtime::Scope scope(runtime);
    RenderSystem::Of(runtime).SetFrameDrawing(false);
    // The harness loaded this scene while building the peer, before there was a room; it is loaded
    // again now that every peer is in.
    SceneManager::Of(runtime)->LoadScene("MultiplayerHub");
    brains_.push_back(std::make_unique<bot::BotBrain>(runtime, options_.knobs(p), options_.nickname, options_.peers));
    watches_.push_back(std::make_unique<bot::MissionWatch>(runtime, brains_.back()->Census()));
  }
  return true;
}

const std::string& BotTeam::Error() const { return harness_->Error(); }

void BotTeam::Frame(const std::function<void(int peer)>& peerFrame) {
  // The peers are stepped one by one here, not through the harness's own Frame, so the server
  // clock has to be advanced here too.
  if (InMemoryNetwork* network = harness_->Network()) network->AdvanceTime(options_.frame);
  for (int p = 0; p < options_.peers; ++p) {
    // The callback replaces the peer's frame; it must run that frame itself or the peer stands
    // still.
    if (peerFrame)
      peerFrame(p);
    else
      (*harness_)[p].Frame(options_.frame);
    watches_[static_cast<std::size_t>(p)]->Observe(options_.frame);
  }
  simulated_ += options_.frame;
}

bool BotTeam::AllEnded() const {
  // all_of holds for an empty list, so without the first test a team that has not started would
  // count as ended.
  return !watches_.empty() && std::all_of(watches_.begin(), watches_.end(), [](const auto& watch) { return watch->Ended(); });
}

bot::BotBrain& BotTeam::Brain(int peer) { return *brains_.at(static_cast<std::size_t>(peer)); }
bot::MissionWatch& BotTeam::Watch(int peer) { return *watches_.at(static_cast<std::size_t>(peer)); }
bot::MissionReport BotTeam::Report(int peer) { return Watch(peer).Report(Brain(peer).Memory(), Brain(peer).Walked()); }

}  // namespace sh::test
