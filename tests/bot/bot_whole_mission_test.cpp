// One bot plays a whole mission on its own, from the truck to the results, with nothing played by
// the test: it buys and sets out its tools, marks the ghost's evidence in the journal, confirms the
// one ghost the marks leave, dials the camera, ends the ghost in its hidden room and drives home.
// Both seeds draw the Weeping Nanny (reader, cold, writing): in seed 4 no hunt comes; in seed 16 one
// does and the bot hides from it. In a third mission (seed 13, the Ash Bride) a hunt comes while the
// bot holds the cross: it sets the cross down, the cross stops the ghost, and the notebook, thrown
// over a doorway's line, is brought to the ghost's room. Five to eight simulated minutes, a few
// seconds each here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/bot_run.h"
#include "bot/bot_brain.h"
#include "bot_options.h"
#include "ghost/ghost_profile.h"
#include "ghost/ghost_sync.h"
#include "mission/game_data_collector.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/prefs/temp_folder.h"  // tests/platform/prefs

namespace {

constexpr int kGhostDeadCoins = 50;   // the results' reward for the ghost's death
constexpr int kCoinsPerRightMark = 2;  // and for each of the ghost's own evidence marked

sh::app::AppOptions WholeMissionOptions(const sh::test::TempFolder& data, std::uint32_t seed) {
  sh::app::AppOptions options = sh::test::BotMissionOptions(data);
  options.seed = seed;
  options.bot.errs = 0.f;
  options.bot.minutes = 8.f;
  options.bot.maxMinutes = 10.f;
  return options;
}

class BotWholeMission : public testing::TestWithParam<std::uint32_t> {};

TEST_P(BotWholeMission, ASingleBotEndsTheGhostAndDrivesHome) {
  sh::test::TempFolder data;
  sh::app::AppOptions options = WholeMissionOptions(data, GetParam());
  sh::app::BotMission mission(options);
  mission.SetEcho(false);
  ASSERT_TRUE(mission.Start());
  sh::LogCapture logged(mission.GetRuntime().Log());

  std::vector<EvidenceType> ghostEvidence;
  std::vector<EvidenceType> marks;
  int frames = 0;
  while (mission.Frame()) {
    if (++frames % 30 != 0) continue;  // a lookup walks the whole house
    sh::Scene& scene = mission.GetRuntime().ActiveScene();
    if (const GameDataCollector* collector = scene.FindObjectOfType<GameDataCollector>()) marks = collector->selectedEvidences();
    if (const GhostSync* sync = scene.FindObjectOfType<GhostSync>(); sync && sync->currentProfile && ghostEvidence.empty())
      for (const GhostProfile::EvidenceSlot& slot : sync->currentProfile->evidences)
        if (slot.evidence) ghostEvidence.push_back(slot.evidence->evidenceType());
  }
  const bot::MissionReport report = mission.Finish();
  ASSERT_TRUE(mission.Watch().Started());

  // The journal holds the ghost's own evidence, and only that.
  ASSERT_FALSE(marks.empty()) << "nothing was marked";
  for (EvidenceType mark : marks)
    EXPECT_NE(std::find(ghostEvidence.begin(), ghostEvidence.end(), mark), ghostEvidence.end()) << DisplayName(mark) << " is not this ghost's";
  EXPECT_TRUE(logged.ContainsFragment("Bot: confirms " + report.ghostType));
  EXPECT_TRUE(logged.ContainsFragment("Bot: dials amplitude"));
  EXPECT_TRUE(report.ghostDead) << "ended by " << report.endedBy << " after " << report.simulatedSeconds << " s";
  EXPECT_EQ(report.deaths, 0);
  EXPECT_EQ(report.endedBy, "truck");
  EXPECT_GE(report.coinsEarned, kGhostDeadCoins + kCoinsPerRightMark * static_cast<int>(marks.size()));
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotWholeMission, testing::Values(4u, 16u),
                         [](const testing::TestParamInfo<std::uint32_t>& info) { return "Seed" + std::to_string(info.param); });

TEST(BotWholeMission, TheCrossSetDownInAHuntStopsTheGhost) {
  sh::test::TempFolder data;
  sh::app::BotMission mission(WholeMissionOptions(data, 13));
  mission.SetEcho(false);
  ASSERT_TRUE(mission.Start());
  sh::LogCapture logged(mission.GetRuntime().Log());
  while (mission.Frame()) {
  }
  const bot::MissionReport report = mission.Finish();
  ASSERT_TRUE(mission.Watch().Started());
  EXPECT_TRUE(logged.ContainsFragment("Bot: sets the cross down against the hunt"));
  EXPECT_TRUE(logged.ContainsFragment("Paralysis started")) << "the cross did not stop the ghost";
  EXPECT_GE(report.huntsSurvived, 1);
  EXPECT_EQ(report.deaths, 0);
  EXPECT_TRUE(logged.ContainsFragment("Bot: the notebook lies in the wrong room"));
}

}  // namespace
