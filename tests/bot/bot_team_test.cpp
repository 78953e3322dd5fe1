// Four bots, each its own game process, meet in one team on the real room server on 127.0.0.1 and
// play the mission together: the first to come leads and starts it once all four are there; every
// peer plays the same ghost in the same hidden room; after a minute they walk back to the truck, the
// leader drives home once the others are in, and every peer's results window opens and credits its
// own record in its own data folder. About two simulated minutes at eight times real time; then the
// same behind a lossy, jittery link.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_folder.h"  // tests/platform/prefs
#include "platform/reflect/json.h"
#include "server/child_process.h"
#include "support/server_process.h"
#include "lossy_relay.h"

namespace {

constexpr int kBots = 4;

struct TeamRun {
  sh::test::TempFolder folder;
  sh::test::ServerProcess server;
  std::vector<std::unique_ptr<sh::testing::ChildProcess>> bots;

  std::string Data(int bot) const { return (folder / ("bot" + std::to_string(bot))).string(); }
  std::string Report(int bot) const { return (folder / ("report" + std::to_string(bot) + ".json")).string(); }

  // Every bot's output, for a failure's message.
  std::string Outputs() const {
    std::string out;
    for (std::size_t i = 0; i < bots.size(); ++i) {
      out += "--- bot " + std::to_string(i) + "\n";
      for (const std::string& line : bots[i]->ErrLines()) out += line + "\n";
      for (const std::string& line : bots[i]->OutLines()) out += line + "\n";
    }
    return out + "--- server\n" + server.Log();
  }
};

std::optional<nlohmann::json> ReadJson(const std::string& file) {
  const std::string text = sh::test::ReadFile(file);
  if (text.empty()) return std::nullopt;
  return nlohmann::json::parse(text, nullptr, false);
}

// Starts the four bots against `address`, waits for every one to end, and checks what they report.
void PlayAndAgree(TeamRun& run, const std::string& address, const std::string& team, const std::string& timeScale) {
  for (int i = 0; i < kBots; ++i) {
    run.bots.push_back(std::make_unique<sh::testing::ChildProcess>(
        SH_GAME_BIN, std::vector<std::string>{"--bot", "--headless", "--server", address, "--team", team, "--players",
                                              std::to_string(kBots), "--data-dir", run.Data(i), "--report", run.Report(i),
                                              "--seed", std::to_string(11 + i), "--minutes", "1", "--max-minutes", "5",
                                              "--time-scale", timeScale}));
    ASSERT_TRUE(run.bots.back()->Started());
  }
  // Every bot's pipes are read in turn while they play: a bot whose output nobody reads would stop
  // on a full pipe and hold up the whole team.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(420);
  std::vector<std::optional<int>> statuses(kBots);
  for (bool running = true; running && std::chrono::steady_clock::now() < deadline;) {
    running = false;
    for (int i = 0; i < kBots; ++i) {
      std::optional<int>& status = statuses[static_cast<std::size_t>(i)];
      if (!status) status = run.bots[static_cast<std::size_t>(i)]->Wait(std::chrono::milliseconds(50));
      running = running || !status;
    }
  }
  for (int i = 0; i < kBots; ++i) {
    const std::optional<int>& status = statuses[static_cast<std::size_t>(i)];
    ASSERT_TRUE(status.has_value()) << "bot " << i << " did not finish\n" << run.Outputs();
    EXPECT_EQ(*status, 0) << "bot " << i;
  }

  std::set<std::string> ghosts;
  std::set<std::string> endings;
  std::set<int> hiddenRooms;
  std::set<std::string> nicknames;
  for (int i = 0; i < kBots; ++i) {
    const std::optional<nlohmann::json> report = ReadJson(run.Report(i));
    ASSERT_TRUE(report && report->is_object()) << "bot " << i << " wrote no report\n" << run.Outputs();
    ghosts.insert((*report)["ghostType"].get<std::string>());
    hiddenRooms.insert((*report)["hiddenRoom"].get<int>());
    const std::string endedBy = (*report)["endedBy"].get<std::string>();
    // The truck leaves only after the minute of play; a hunt may catch everyone before it.
    if (endedBy != "all dead") {
      EXPECT_GT((*report)["simulatedSeconds"].get<double>(), 60.0) << "bot " << i << " ended by " << endedBy;
    }
    endings.insert(endedBy);
    EXPECT_TRUE(endedBy == "truck" || endedBy == "all dead") << "bot " << i << " ended by " << endedBy;
    EXPECT_TRUE((*report)["resultsOpened"].get<bool>()) << "bot " << i << " saw the results (ended by " << endedBy << ")";
    const double bytes = (*report)["bytesUpPerSecond"].get<double>() + (*report)["bytesDownPerSecond"].get<double>();
    EXPECT_GT(bytes, 0.0) << "bot " << i << " played over the network";

    sh::Log log;
    sh::PrefsStore prefs(run.Data(i), log);
    const auto record = SaveManager::PlayerData::FromJson(prefs.GetString(SaveManager::playerDataKey));
    ASSERT_TRUE(record.has_value()) << "bot " << i << " keeps its character in its own folder";
    nicknames.insert(record->nickName);
    // The record made for this run holds exactly what this peer's results window credited.
    const SaveManager::PlayerData fresh;
    EXPECT_EQ(record->coins - fresh.coins, (*report)["resultsCoins"].get<int>()) << "bot " << i;
    EXPECT_EQ((*report)["coinsEarned"].get<int>(), (*report)["resultsCoins"].get<int>()) << "bot " << i;
    EXPECT_EQ(record->experience - fresh.experience, (*report)["resultsXp"].get<int>()) << "bot " << i;
  }
  EXPECT_EQ(ghosts.size(), 1u) << "the same ghost on every peer";
  EXPECT_EQ(endings.size(), 1u) << "the same ending on every peer";
  EXPECT_FALSE(ghosts.begin()->empty());
  EXPECT_EQ(hiddenRooms.size(), 1u) << "the same hidden room on every peer";
  EXPECT_GE(*hiddenRooms.begin(), 0);
  EXPECT_EQ(nicknames.size(), static_cast<std::size_t>(kBots)) << "each bot its own character";
  if (::testing::Test::HasFailure()) ADD_FAILURE() << "what the bots said\n" << run.Outputs();
}

TEST(BotTeam, FourBotProcessesMeetOnTheRealServerAndAgreeOnTheirMission) {
  TeamRun run;
  std::string error;
  ASSERT_TRUE(run.server.Start(SH_SERVER_BIN, error)) << error;
  PlayAndAgree(run, run.server.Address(), "Night Owls", "8");
}

// The same team behind a relay that drops a tenth of the datagrams each way and holds each up to
// 150 ms (out of order too): the game's reliable channel carries the mission through.
TEST(BotTeam, AgreeThroughALossyJitteryLink) {
  TeamRun run;
  std::string error;
  ASSERT_TRUE(run.server.Start(SH_SERVER_BIN, error)) << error;
  bot_test::LossyRelay relay(run.server.Port(), bot_test::RelayFaults{0.1, 150, 7});
  ASSERT_TRUE(relay.Start(error)) << error;
  PlayAndAgree(run, relay.Address(), "Storm Crows", "4");
  EXPECT_GT(relay.Dropped(), 0u);
  EXPECT_GT(relay.Forwarded(), relay.Dropped() * 5) << "about one in ten lost";
}

}  // namespace
