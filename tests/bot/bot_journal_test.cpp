// The bot keeps its journal through the journal window: once writing shows in a notebook beside it
// (the test plays the ghost's part and writes), it opens the journal from the HUD, marks "Ghost
// Writing", and closing the window writes the mark to the mission's collector.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/bot_run.h"
#include "bot/bot_brain.h"
#include "bot_options.h"
#include "mission/game_data_collector.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/prefs/temp_folder.h"  // tests/platform/prefs
#include "tools/note.h"

namespace {

bool Marked(sh::Scene& scene, EvidenceType type) {
  const GameDataCollector* collector = scene.FindObjectOfType<GameDataCollector>();
  if (!collector) return false;
  const std::vector<EvidenceType>& marks = collector->selectedEvidences();
  return std::find(marks.begin(), marks.end(), type) != marks.end();
}

TEST(BotJournal, MarksTheWritingItSawThroughTheJournalWindow) {
  sh::test::TempFolder data;
  sh::app::AppOptions options = sh::test::BotMissionOptions(data);
  options.bot.errs = 0.f;
  options.bot.minutes = 3.f;
  options.bot.maxMinutes = 3.f;
  sh::app::BotMission mission(options);
  mission.SetEcho(false);
  ASSERT_TRUE(mission.Start());
  sh::Runtime& runtime = mission.GetRuntime();
  sh::LogCapture logged(runtime.Log());

  bool written = false;
  bool marked = false;
  while (mission.Frame() && !marked) {
    const bot::BotView& view = mission.Brain().LastView();
    sh::Scene& scene = runtime.ActiveScene();
    if (!written && view.me && view.room && mission.Watch().MissionSeconds() > 20.0) {
      // The ghost writes in the notebook, which lies (or is held) right by the bot.
      Note* note = scene.FindObjectOfType<Note>();
      ASSERT_NE(note, nullptr);
      if (!note->Holder()) note->GetTransform().SetPosition(view.eye + glm::vec3(0.f, -0.6f, 0.f));
      sh::Runtime::Scope scope(runtime);
      note->SyncSetSign(0);
      written = true;
    }
    marked = Marked(scene, EvidenceType::Sign);
  }
  ASSERT_TRUE(written) << "the bot never came into the house";
  EXPECT_TRUE(logged.ContainsFragment("Bot: the tools show Ghost Writing"));
  EXPECT_TRUE(logged.ContainsFragment("Bot: marks Ghost Writing in the journal"));
  EXPECT_TRUE(marked) << "the closed journal wrote the mark to the collector";
  const bot::MissionReport report = mission.Finish();
  EXPECT_NE(std::find(report.evidenceFound.begin(), report.evidenceFound.end(), "Ghost Writing"), report.evidenceFound.end());
}

}  // namespace
