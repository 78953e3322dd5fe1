// The bot's command line and the report's members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_options.h"
#include "bot/mission_report.h"
#include "platform/reflect/json.h"

namespace {

// One command line and what parsing it must give. When ok is false, team, players and errs are
// fillers that no check reads.
struct OptionCase {
  const char* name;
  std::vector<std::string> args;
  bool ok;
  std::string team;
  int players;
  float errs;
};

TEST(BotOptions, ReadTheTeamThePlayersAndTheKnobsAndRefuseBadValues) {
  // Accepted rows also pin the defaults: "--bot" alone must leave the team empty, players at 1 and
  // errs at 0.1. The refused rows each pair "--bot" with one bad option, so the refusal can only
  // come from that option.
  const std::vector<OptionCase> cases = {
      {"a bot alone", {"--bot"}, true, "", 1, 0.1f},
      {"a team of three", {"--bot", "--team", "Owls", "--players", "3"}, true, "Owls", 3, 0.1f},
      {"a clumsy bot", {"--bot", "--errs", "0.8", "--brave", "0"}, true, "", 1, 0.8f},
      {"five players", {"--bot", "--players", "5"}, false, "", 0, 0.f},
      {"half a player", {"--bot", "--players", "2.5"}, false, "", 0, 0.f},
      {"errs above one", {"--bot", "--errs", "1.5"}, false, "", 0, 0.f},
      {"a report without a file", {"--bot", "--report"}, false, "", 0, 0.f},
      {"an empty team name", {"--bot", "--team", ""}, false, "", 0, 0.f},
      {"a team name with a line break", {"--bot", "--team", "a\nb"}, false, "", 0, 0.f},
  };
  for (const OptionCase& c : cases) {
    std::string error;
    const auto options = sh::app::ParseAppOptions(c.args, "assets", error);
    // This has to stop the test on a mismatch, because the checks below dereference options, which
    // is empty after a refusal.
    ASSERT_EQ(options.has_value(), c.ok) << c.name << ": " << error;
    // A refusal must also say why, and there are no options to compare, so the loop moves on.
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.name;
      continue;
    }
    EXPECT_TRUE(options->bot.enabled) << c.name;
    EXPECT_EQ(options->bot.team, c.team) << c.name;
    EXPECT_EQ(options->bot.players, c.players) << c.name;
    EXPECT_FLOAT_EQ(options->bot.errs, c.errs) << c.name;
  }
}

TEST(MissionReport, HasEveryMemberTheRunPromises) {
  bot::MissionReport report;
  report.ghostType = "Weeping Nanny";
  report.hiddenRoom = 13;
  report.endedBy = "truck";
  report.evidenceFound = {"EMF Red", "Ghost Writing"};
  report.toolsBought = {"Termometr", "Radio"};
  const nlohmann::json json = nlohmann::json::parse(report.ToJson());
  // Members the test never sets, such as deaths or resultsXp, must still be written, so a reader
  // of the report can count on finding each key.
  for (const char* member : {"ghostType", "hiddenRoom", "endedBy", "coinsEarned", "evidenceFound", "deaths", "huntsSurvived",
                             "simulatedSeconds", "bytesUpPerSecond", "bytesDownPerSecond", "resultsOpened", "resultsCoins",
                             "resultsXp", "toolsBought", "toolsSetOut"})
    EXPECT_TRUE(json.contains(member)) << member;
  EXPECT_EQ(json["ghostType"], "Weeping Nanny");
  EXPECT_EQ(json["hiddenRoom"], 13);
  // Arrays compare element by element, so the order of the finds must survive too.
  EXPECT_EQ(json["evidenceFound"], nlohmann::json::array({"EMF Red", "Ghost Writing"}));
  EXPECT_EQ(json["toolsBought"], nlohmann::json::array({"Termometr", "Radio"}));
}

}  // namespace
