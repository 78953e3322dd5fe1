// One bot plays a whole mission on its own, from the truck to the results, with nothing played by
// the test: it buys and sets out its tools, marks the ghost's evidence in the journal, confirms the
// one ghost the marks leave, dials the camera, ends the ghost in its hidden room and drives home.
// Seed 4 draws the Weeping Nanny (reader, cold, writing); five simulated minutes, seconds here.
#include <gtest/gtest.h>

#include <algorithm>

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

constexpr std::uint32_t kWholeMissionSeed = 4;
constexpr int kGhostDeadCoins = 50;   // the results' reward for the ghost's death
constexpr int kCoinsPerRightMark = 2;  // and for each of the ghost's own evidence marked

TEST(BotWholeMission, ASingleBotEndsTheGhostAndDrivesHome) {
  sh::test::TempFolder data;
  sh::app::AppOptions options = sh::test::BotMissionOptions(data);
  options.seed = kWholeMissionSeed;
  options.bot.errs = 0.f;
  options.bot.minutes = 8.f;
  options.bot.maxMinutes = 10.f;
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

}  // namespace
