#include "app/bot_run.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/bot_house_setup.h"
#include "app/bot_team.h"
#include "app/bot_traffic.h"
#include "bot/bot_brain.h"
#include "bot/mission_report.h"
#include "core/game_classes.h"
#include "flow/game_device.h"
#include "flow/game_network.h"
#include "flow/mission_scene.h"
#include "flow/room_names.h"
#include "persistence/save_manager.h"
#include "platform/app/headless_host.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_system.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/nav/navigation.h"
#include "platform/net/enet_transport.h"
#include "platform/net/net_session.h"
#include "platform/netview/net_objects.h"
#include "platform/core/game_object.h"
#include "platform/prefs/data_folder.h"
#include "platform/prefs/prefs_store.h"

namespace sh::app {

namespace {

constexpr float kFrame = 1.f / 30.f;         // simulated seconds a frame
constexpr float kAfterEnd = 3.f;             // the results window credits the record meanwhile
constexpr float kMeetingLimit = 120.f;       // simulated seconds a team may take to meet
constexpr std::string_view kLocalServer = "127.0.0.1:27960";

// A player who has made a character, as the character window would leave one.
void EnsureCharacter(Runtime& runtime, std::uint32_t seed) {
  SaveManager saves(runtime);
  if (saves.playerDataExists()) return;
  SaveManager::PlayerData record;
  record.nickName = "Bot " + std::to_string(seed % 1000);
  record.skinID = static_cast<std::int32_t>(seed % 4);
  record.sex = seed % 2 ? "Female" : "Male";
  saves.SetPlayerData(record, true);
  runtime.Log().Info("Bot: made the character {0}", record.nickName);
}

bool WriteReport(const std::filesystem::path& file, const std::string& json, Log& log) {
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << json;
  if (!out) {
    log.Error("Bot: cannot write the report to {0}", file.string());
    return false;
  }
  return true;
}

void PrintResults(const bot::MissionReport& report) {
  std::cout << "Mission results: ghost " << report.ghostType << ", hidden room " << report.hiddenRoom << ", ended by "
            << (report.endedBy.empty() ? std::string("nothing yet (time ran out)") : report.endedBy) << ", "
            << report.coinsEarned << " coins, evidence found:";
  for (const std::string& name : report.evidenceFound) std::cout << " \"" << name << "\"";
  if (report.evidenceFound.empty()) std::cout << " none";
  std::cout << "; " << report.roomsVisited << " rooms, " << report.phrasesSaid << " phrases, " << report.huntsSurvived
            << " hunts survived, " << report.deaths << " deaths, " << static_cast<int>(report.metresWalked) << " m walked, "
            << static_cast<int>(report.simulatedSeconds) << " s simulated\n";
}

}  // namespace

int RunBot(const AppOptions& options) {
  const BotOptions& botOptions = options.bot;
  Runtime runtime("shadowhill-bot", options.seed);
  runtime.Log().SetEcho(true);
  runtime.Random().InitState(options.seed);
  RegisterGameClasses(runtime.Classes());
  const bool team = !botOptions.team.empty();
  if (team && options.server.empty()) {
    runtime.Log().Error("Bot: --team needs --server HOST[:PORT]");
    return 1;
  }

  const std::optional<std::filesystem::path> data = DataFolderFromEnvironment(options.dataDir);
  if (data)
    Navigation::Of(runtime).SetCacheFolder(*data / "Navigation");
  else
    runtime.Log().Warning("No data folder (set HOME, XDG_DATA_HOME or --data-dir): the bot's rewards are not kept");
  AudioSystem audio(runtime, OpenAudioBackend(runtime.Log(), AudioOutput::Silent));
  HeadlessHost host(runtime, HeadlessOptions{{1920, 1080}, false});
  auto tally = std::make_shared<TrafficTally>();
  GameDeviceOptions deviceOptions;
  deviceOptions.assets = options.assets;
  deviceOptions.dataFolder = data;
  deviceOptions.transport = std::make_unique<TalliedTransport>(MakeEnetTransport(EnetTransportOptions{5000}), tally);
  deviceOptions.localServer = std::string(kLocalServer);
  GameDevice device(runtime, std::move(deviceOptions));
  // Networked spawns copy the packaged prefabs.
  AssetStore& assets = device.Assets();
  NetObjects::For(runtime).SetPrefabSource([&assets](std::string_view path) -> const GameObject* { return assets.Load<GameObject>(path); });
  const std::uint64_t bootstrapListener = device.Scenes().sceneLoaded.Add([](Scene& scene) {
    if (scene.Name() == kMissionScene) EnsureMissionBootstrap(scene);
  });

  std::unique_ptr<BotTeam> meeting;
  if (team) {
    EnsureCharacter(runtime, options.seed);
    device.Network().Connect(options.server);
    meeting = std::make_unique<BotTeam>(runtime, botOptions.team, botOptions.players);
  } else if (!device.Start()) {
    runtime.Log().Error("Bot: the first scene does not load");
    return 1;
  }

  bot::BotKnobs knobs;
  knobs.errs = botOptions.errs;
  knobs.brave = botOptions.brave;
  knobs.seed = options.seed * 7919u + 17u;
  bot::BotBrain brain(runtime, knobs, "Bot " + std::to_string(options.seed % 1000), !team);
  bot::MissionWatch watch(runtime);

  using Clock = std::chrono::steady_clock;
  const bool paced = team && botOptions.timeScale > 0.f;
  const auto step = std::chrono::duration<double>(kFrame / botOptions.timeScale);
  const Clock::time_point start = Clock::now();
  double simulated = 0.0;
  float afterEnd = 0.f;
  const double limit = botOptions.maxMinutes * 60.0;
  const std::uint64_t upAtStart = tally->up;
  const std::uint64_t downAtStart = tally->down;
  long frame = 0;
  bool homeSent = false;
  while (simulated < limit) {
    runtime.Frame(kFrame);
    simulated += kFrame;
    ++frame;
    watch.Observe(kFrame);
    if (meeting && !meeting->Error().empty()) {
      runtime.Log().Error("Bot: {0}", meeting->Error());
      break;
    }
    if (!watch.Started() && simulated > kMeetingLimit) {
      runtime.Log().Error("Bot: the mission did not start within {0} s", static_cast<int>(kMeetingLimit));
      break;
    }
    if (!homeSent && watch.MissionSeconds() >= botOptions.minutes * 60.0) {
      homeSent = true;
      brain.Planner().GoHome();
    }
    if (watch.Ended() && (afterEnd += kFrame) >= kAfterEnd) break;
    if (paced) std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(step * frame));
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  if (!watch.Ended()) runtime.Log().Info("Bot: the mission did not end within {0} simulated minutes", botOptions.maxMinutes);

  bot::MissionReport report = watch.Report(brain.Memory(), brain.Walked());
  const double seconds = simulated > 0.0 ? simulated : 1.0;
  const double realSeconds = paced ? wall : seconds;  // bandwidth per second of the game's own clock
  report.bytesUpPerSecond = static_cast<double>(tally->up - upAtStart) / realSeconds;
  report.bytesDownPerSecond = static_cast<double>(tally->down - downAtStart) / realSeconds;
  runtime.Log().Info("Bot: {0} simulated s in {1} s of wall time", static_cast<int>(simulated), static_cast<float>(wall));
  PrintResults(report);
  bool ok = watch.Started();
  if (!botOptions.report.empty()) ok = WriteReport(botOptions.report, report.ToJson(), runtime.Log()) && ok;
  meeting.reset();
  device.Scenes().sceneLoaded.Remove(bootstrapListener);
  return ok ? 0 : 1;
}

}  // namespace sh::app
