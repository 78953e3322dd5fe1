// A whole mission of four bots in one process: four peers, each a runtime with its own saved
// character, meet over the in-memory room server in the team's hub, whose leader starts the mission;
// then they play Shadow Hill House, nothing drawn, as fast as the machine goes, until the mission
// ends or ten simulated minutes pass. Reports (goals in brackets, not asserted): simulated seconds
// per wall second [200 or more], the host's frame (its game logic and its bot) at p50 and p99
// [p99 under 0.2 ms], and each peer's game bytes per simulated second, up plus down [under 6 KB/s].

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bot/bot_brain.h"
#include "bot/mission_report.h"
#include "flow/mission_scene.h"
#include "persistence/save_manager.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/render_system.h"
#include "support/multi_peer_harness.h"

namespace {

constexpr int kPeers = 4;
constexpr float kFrame = 1.f / 30.f;
constexpr double kMostSeconds = 600.0;
constexpr float kHomeAfter = 480.f;

using Clock = std::chrono::steady_clock;

// A saved character in a folder of its own, as a player who made one has; gone at the end.
class SavedCharacter {
 public:
  SavedCharacter(sh::Runtime& runtime, int index) {
    std::string pattern = (std::filesystem::temp_directory_path() / "shadowhill-bench-mission-XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder_ = pattern;
    prefs_ = std::make_unique<sh::PrefsStore>(runtime, folder_);
    SaveManager saves(runtime);
    SaveManager::PlayerData record;
    record.nickName = "Bench " + std::to_string(index);
    record.skinID = index % 4;
    record.sex = index % 2 ? "Female" : "Male";
    saves.SetPlayerData(record, true);
  }
  ~SavedCharacter() {
    prefs_.reset();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<sh::PrefsStore> prefs_;
};

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())));
  return values[at];
}

}  // namespace

int main(int argc, char** argv) {
  // An argument caps the simulated seconds (for a quick look or a profile).
  const double mostSeconds = argc > 1 ? std::atof(argv[1]) : kMostSeconds;
  struct Run {
    std::vector<std::unique_ptr<SavedCharacter>> saved;
    std::unique_ptr<sh::test::MultiPeerHarness> harness;
    std::vector<std::unique_ptr<bot::BotBrain>> brains;
    std::vector<std::unique_ptr<bot::MissionWatch>> watches;
    ~Run() {
      watches.clear();
      brains.clear();
      saved.clear();  // the prefs go before the peers' runtimes
    }
  } run;
  sh::test::HarnessOptions options;
  options.peers = kPeers;
  options.frameDelta = kFrame;
  options.maxPlayers = 4;
  options.assetsRoot = std::filesystem::path(SH_SOURCE_DIR) / "assets";
  options.sceneName = "MultiplayerHub";
  int made = 0;
  options.registerClasses = [&run, &made](sh::Runtime& runtime) { run.saved.push_back(std::make_unique<SavedCharacter>(runtime, made++)); };
  run.harness = std::make_unique<sh::test::MultiPeerHarness>(options);
  sh::test::MultiPeerHarness& harness = *run.harness;
  if (!harness.Start()) {
    std::fprintf(stderr, "the peers did not meet: %s\n", harness.Error().c_str());
    return 1;
  }
  // In the room now: the hub opens on every peer, and the bots take over.
  for (int p = 0; p < kPeers; ++p) {
    sh::Runtime& runtime = harness[p].GetRuntime();
    sh::Runtime::Scope scope(runtime);
    sh::RenderSystem::Of(runtime).SetFrameDrawing(false);
    sh::SceneManager::Of(runtime)->LoadScene("MultiplayerHub");
    bot::BotKnobs knobs;
    knobs.seed = 100u + static_cast<unsigned>(p);
    run.brains.push_back(std::make_unique<bot::BotBrain>(runtime, knobs, "Bench", kPeers));
    run.watches.push_back(std::make_unique<bot::MissionWatch>(runtime, run.brains.back()->Census()));
  }
  for (int p = 0; p < kPeers; ++p) harness[p].ResetTraffic();

  std::vector<double> hostFrames;
  double simulated = 0.0;
  double missionWall = 0.0;
  double missionSimulated = 0.0;
  bool homeSent = false;
  const Clock::time_point start = Clock::now();
  while (simulated < mostSeconds) {
    if (sh::InMemoryNetwork* network = harness.Network()) network->AdvanceTime(kFrame);
    const bool inMission = run.watches[0]->Started();
    for (int p = 0; p < kPeers; ++p) {
      const Clock::time_point before = Clock::now();
      harness[p].Frame(kFrame);
      const double spent = std::chrono::duration<double>(Clock::now() - before).count();
      if (inMission && harness[p].Session().IsHost()) hostFrames.push_back(spent * 1e3);
      if (inMission) missionWall += spent;
      run.watches[static_cast<std::size_t>(p)]->Observe(kFrame);
    }
    simulated += kFrame;
    if (inMission) missionSimulated += kFrame;
    if (!homeSent && run.watches[0]->MissionSeconds() >= kHomeAfter) {
      homeSent = true;
      for (auto& brain : run.brains) brain->Planner().GoHome();
    }
    if (std::all_of(run.watches.begin(), run.watches.end(), [](const auto& w) { return w->Ended(); })) break;
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();

  std::printf("bench/mission: four bots, %s, nothing drawn\n", std::string(kMissionScene).c_str());
  std::printf("  simulated %.0f s in %.2f s of wall time (the mission itself %.0f s in %.2f s): %.0f simulated s per wall s [goal 200]\n",
              simulated, wall, missionSimulated, missionWall, missionWall > 0 ? missionSimulated / missionWall : 0.0);
  std::printf("  the host's frame: p50 %.3f ms, p99 %.3f ms over %zu frames [goal p99 under 0.2 ms]\n", Percentile(hostFrames, 0.5),
              Percentile(hostFrames, 0.99), hostFrames.size());
  for (int p = 0; p < kPeers; ++p) {
    const bot::MissionReport report = run.watches[static_cast<std::size_t>(p)]->Report(run.brains[static_cast<std::size_t>(p)]->Memory(),
                                                                                          run.brains[static_cast<std::size_t>(p)]->Walked());
    const sh::test::TrafficCounts* traffic = harness[p].Traffic();
    const double up = traffic ? static_cast<double>(traffic->BytesSent()) / std::max(simulated, 1.0) : 0.0;
    const double down = traffic ? static_cast<double>(traffic->BytesReceived()) / std::max(simulated, 1.0) : 0.0;
    std::printf("  peer %d: %.0f B/s up, %.0f B/s down, %.2f KB/s in all [goal under 6]; ghost %s, hidden room %d, ended by %s, %d rooms, %.0f m walked\n",
                p, up, down, (up + down) / 1024.0, report.ghostType.c_str(), report.hiddenRoom,
                report.endedBy.empty() ? "nothing (time)" : report.endedBy.c_str(), report.roomsVisited,
                static_cast<double>(report.metresWalked));
  }
  return run.watches[0]->Started() ? 0 : 1;
}
