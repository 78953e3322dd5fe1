/*
 * Builds a headless game around a scripted brain, steps it by a fixed 1/30 s until there is a
 * reason to stop, and turns what was observed into a report. Start has to succeed before Frame,
 * Finish, Brain or Watch is used, because it creates the objects they dereference. Frame advances
 * the runtime, lets the watch observe the result and then checks the limits. Finish joins the
 * watch's findings with the brain's memory and the traffic tally. RunBot calls these in order and
 * derives the exit code.
 */
#include "app/bot_run.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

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
#include "platform/render/render_system.h"

namespace sh::app {

namespace {

constexpr float kFrame = 1.f / 30.f;         // simulated seconds a frame
constexpr float kAfterEnd = 3.f;             // the results window credits the record meanwhile
constexpr float kMeetingLimit = 300.f;  // simulated seconds a team may take to meet
constexpr std::string_view kLocalServer = "127.0.0.1:27960";

// A player who has made a character, as the character window would leave one.
void EnsureCharacter(Runtime& runtime, std::uint32_t seed) {
  SaveManager saves(runtime);
  // An existing character is kept. A missing one follows from the seed: 1234 gives "Bot 234" with
  // skin 2 and "Male".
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
  // The error is dropped because a folder that could not be made shows up as a failed open just
  // below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << json;
  // A stream that failed to open stays failed through the write, so this check covers the open
  // too.
  if (!out) {
    log.Error("Bot: cannot write the report to {0}", file.string());
    return false;
  }
  return true;
}

void PrintResults(const bot::MissionReport& report) {
  std::cout << "Mission results: ghost " << report.ghostType << ", hidden room " << report.hiddenRoom << ", ended by "
            << report.endedBy << ", " << report.coinsEarned << " coins"
            << (report.resultsOpened ? " (the results window credited " + std::to_string(report.resultsCoins) + " coins, " +
                                           std::to_string(report.resultsXp) + " XP)"
                                     : std::string(" (no results window)"))
            << ", evidence found:";
  for (const std::string& name : report.evidenceFound) std::cout << " \"" << name << "\"";
  if (report.evidenceFound.empty()) std::cout << " none";
  std::cout << "; " << report.roomsVisited << " rooms, " << report.phrasesSaid << " phrases, " << report.huntsSurvived
            << " hunts survived, " << report.deaths << " deaths, " << static_cast<int>(report.metresWalked) << " m walked, "
            << static_cast<int>(report.simulatedSeconds) << " s simulated\n";
}

}  // namespace

// Members are destroyed from last to first, so the runtime has to stay the first one: the others
// are built on it and must go before it. The tally is shared with the transport, which is handed
// over to the device.
struct BotMission::Parts {
  explicit Parts(const AppOptions& options) : runtime("shadowhill-bot", options.seed) {}
  Runtime runtime;
  std::unique_ptr<AudioSystem> audio;
  std::unique_ptr<HeadlessHost> host;
  std::shared_ptr<TrafficTally> tally = std::make_shared<TrafficTally>();
  std::unique_ptr<GameDevice> device;
  std::unique_ptr<BotTeam> meeting;
  std::unique_ptr<bot::BotBrain> brain;
  std::unique_ptr<bot::MissionWatch> watch;
};

BotMission::BotMission(const AppOptions& options) : options_(options), parts_(std::make_unique<Parts>(options)) {}

// The meeting takes its callbacks off the network session when it goes, so it is dropped while the
// device still exists. If Start stopped before making the device, neither the meeting nor the
// brain was made.
BotMission::~BotMission() {
  if (!parts_->device) return;
  parts_->meeting.reset();
  parts_->brain.reset();
}

Runtime& BotMission::GetRuntime() { return parts_->runtime; }
const bot::BotBrain& BotMission::Brain() const { return *parts_->brain; }
const bot::MissionWatch& BotMission::Watch() const { return *parts_->watch; }

bool BotMission::Start() {
  const BotOptions& botOptions = options_.bot;
  Runtime& runtime = parts_->runtime;
  runtime.Log().SetEcho(echo_);
  runtime.Random().InitState(options_.seed);
  RegisterGameClasses(runtime.Classes());
  const bool team = !botOptions.team.empty();
  if (team && options_.server.empty()) {
    runtime.Log().Error("Bot: --team needs --server HOST[:PORT]");
    return false;
  }
  const std::optional<std::filesystem::path> data = DataFolderFromEnvironment(options_.dataDir);
  if (data)
    Navigation::Of(runtime).SetCacheFolder(*data / "Navigation");
  else
    runtime.Log().Warning("No data folder (set HOME, XDG_DATA_HOME or --data-dir): the bot's rewards are not kept");
  parts_->audio = std::make_unique<AudioSystem>(runtime, OpenAudioBackend(runtime.Log(), AudioOutput::Silent));
  parts_->host = std::make_unique<HeadlessHost>(runtime, HeadlessOptions{{1920, 1080}, false});
  RenderSystem::Of(runtime).SetFrameDrawing(false);  // nobody watches
  GameDeviceOptions deviceOptions;
  deviceOptions.assets = options_.assets;
  deviceOptions.dataFolder = data;
  // The game's own patience with a quiet server: over a lossy link ENet's doubling resends of one
  // unlucky message took longer than the 5 s the bot had before.
  deviceOptions.transport = std::make_unique<TalliedTransport>(MakeEnetTransport(), parts_->tally);
  deviceOptions.localServer = std::string(kLocalServer);
  parts_->device = std::make_unique<GameDevice>(runtime, std::move(deviceOptions));
  GameDevice& device = *parts_->device;
  // Networked spawns copy the packaged prefabs.
  AssetStore& assets = device.Assets();
  // The lambda keeps a reference to the device's asset store, so it must not be called once the
  // device is gone.
  NetObjects::For(runtime).SetPrefabSource([&assets](std::string_view path) -> const GameObject* { return assets.Load<GameObject>(path); });

  bot::BotKnobs knobs;
  knobs.errs = botOptions.errs;
  knobs.brave = botOptions.brave;
  // Gives the brain a different seed from the one the runtime's generator got: 1 becomes 7936 and
  // 2 becomes 15855. The arithmetic is unsigned, so large seeds simply wrap.
  knobs.seed = options_.seed * 7919u + 17u;
  parts_->brain = std::make_unique<bot::BotBrain>(runtime, knobs, "Bot " + std::to_string(options_.seed % 1000),
                                                  team ? botOptions.players : 0);
  parts_->watch = std::make_unique<bot::MissionWatch>(runtime, parts_->brain->Census());
  // A team run does not call device.Start(); BotTeam loads the hub scene once the bot is in the
  // room. BotTeam is made after Connect because its constructor hooks the session's events only if
  // it finds a session.
  if (team) {
    EnsureCharacter(runtime, options_.seed);
    device.Network().Connect(options_.server);
    parts_->meeting = std::make_unique<BotTeam>(runtime, botOptions.team);
    return true;
  }
  if (!device.Start()) {
    runtime.Log().Error("Bot: the first scene does not load");
    return false;
  }
  return true;
}

bool BotMission::Frame() {
  Runtime& runtime = parts_->runtime;
  bot::MissionWatch& watch = *parts_->watch;
  // Checked before stepping, so no further frame runs once the limit is reached. The default of 20
  // minutes gives 1200 mission seconds.
  if (watch.MissionSeconds() >= options_.bot.maxMinutes * 60.0) return false;
  runtime.Frame(kFrame);
  simulated_ += kFrame;
  watch.Observe(kFrame);
  if (parts_->meeting && !parts_->meeting->Error().empty()) {
    runtime.Log().Error("Bot: {0}", parts_->meeting->Error());
    return false;
  }
  // This limit counts simulated time from the first frame, about 9000 frames for 300 s. It holds
  // for single play as well, so a mission that never starts cannot keep the run going.
  if (!watch.Started() && simulated_ > kMeetingLimit) {
    runtime.Log().Error("Bot: the mission did not start within {0} s", static_cast<int>(kMeetingLimit));
    return false;
  }
  // The flag makes this a single order, by default at 480 mission seconds. If `minutes` is well
  // above `maxMinutes`, the run stops before getting here.
  if (!homeSent_ && watch.MissionSeconds() >= options_.bot.minutes * 60.0) {
    homeSent_ = true;
    parts_->brain->Planner().GoHome();
  }
  // The && adds time only on frames where the mission has ended, so the wait begins at the end and
  // lasts about 90 frames of 1/30 s.
  if (watch.Ended() && (afterEnd_ += kFrame) >= kAfterEnd) return false;
  return true;
}

bot::MissionReport BotMission::Finish() {
  Runtime& runtime = parts_->runtime;
  if (!parts_->watch->Ended())
    runtime.Log().Info("Bot: the mission did not end within {0} simulated minutes", options_.bot.maxMinutes);
  bot::MissionReport report = parts_->watch->Report(parts_->brain->Memory(), parts_->brain->Walked());
  // Bandwidth per second of the game's own clock, whatever the time scale.
  const double seconds = simulated_ > 0.0 ? simulated_ : 1.0;
  // With 1,200,000 bytes sent over 600 simulated seconds this gives 2000. Before the first frame
  // the divisor is 1, which avoids dividing by zero.
  report.bytesUpPerSecond = static_cast<double>(parts_->tally->up) / seconds;
  report.bytesDownPerSecond = static_cast<double>(parts_->tally->down) / seconds;
  return report;
}

int RunBot(const AppOptions& options) {
  BotMission mission(options);
  if (!mission.Start()) return 1;
  using Clock = std::chrono::steady_clock;
  // Alone, the frames run as fast as the machine allows. A team is held to the clock because the
  // other players and the server run in real time.
  const bool paced = !options.bot.team.empty();
  // A time scale of 2 halves the wall time for a frame, from about 33.3 ms to 16.7 ms.
  const auto step = std::chrono::duration<double>(kFrame / options.bot.timeScale);
  const Clock::time_point start = Clock::now();
  long frame = 0;
  while (mission.Frame()) {
    ++frame;
    // Each deadline is counted from the start, not from the last wake-up, so small delays do not
    // add up. After a slow spell the sleep returns at once until the frames have caught up.
    if (paced) std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(step * frame));
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const bot::MissionReport report = mission.Finish();
  mission.GetRuntime().Log().Info("Bot: {0} simulated s in {1} s of wall time", static_cast<int>(report.simulatedSeconds),
                                  static_cast<float>(wall));
  PrintResults(report);
  // Success asks that the mission started, not that it ended, so a run stopped by the time limit
  // can still return 0.
  bool ok = mission.Watch().Started();
  // WriteReport stands to the left of && so that the report is written even when the mission never
  // started.
  if (!options.bot.report.empty()) ok = WriteReport(options.bot.report, report.ToJson(), mission.GetRuntime().Log()) && ok;
  return ok ? 0 : 1;
}

}  // namespace sh::app
