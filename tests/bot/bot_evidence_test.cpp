// The bot investigates a real mission in the shipped house: it buys its tools at the truck's store
// window, carries them to the room where its reader stirs, leaves them there switched on, asks the
// ghost for signs and writes what the tools show into the journal; then, with the marks leaving one
// ghost type, it confirms it and dials the camera at the truck's configuration monitor. Seed 6
// draws the Weeping Nanny (reader, cold, writing). A few simulated minutes, a few seconds here.
#include <gtest/gtest.h>

#include <algorithm>
#include <typeindex>

#include "app/bot_run.h"
#include "bot/bot_brain.h"
#include "bot_options.h"
#include "ghost/ghost.h"
#include "ghost/ghost_profile.h"
#include "ghost/ghost_sync.h"
#include "ghost/secret_room_state.h"
#include "ending/store_item.h"
#include "mission/game_data_collector.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/prefs/temp_folder.h"  // tests/platform/prefs
#include "tools/note.h"
#include "tools/termometr.h"

namespace {

constexpr std::uint32_t kWeepingNannySeed = 6;

// What the test sees of the mission, frame by frame, beside the bot.
struct Onlooker {
  int thermometersAtStart = -1;  // the store's stock when the mission began
  int thermometersLeft = -1;
  bool carriedThermometer = false;
  std::vector<EvidenceType> ghostEvidence;  // the profile's, for the checks
  std::vector<EvidenceType> marks;          // the collector's, last seen
  bool configurationMatches = false;
  bool secretRoom = false;

  void Look(sh::app::BotMission& mission) {
    if (dynamic_cast<const Termometr*>(mission.Brain().LastView().held)) carriedThermometer = true;
    if (++frames_ % 30 == 0) Refresh(mission);  // a lookup walks the whole house
  }

  void Refresh(sh::app::BotMission& mission) {
    sh::Scene& scene = mission.GetRuntime().ActiveScene();
    if (!collector_) collector_ = scene.FindObjectOfType<GameDataCollector>();
    if (GameDataCollector* collector = collector_.Get()) {
      for (const sh::Ref<StoreItem>& item : collector->GetAllStoreItems())
        if (item && item->name == "Termometr") thermometersAtStart = item->maxAvailableUnits;
      thermometersLeft = collector->GetItemQuantity("Termometr");
      marks = collector->selectedEvidences();
      configurationMatches = collector->CanKillGhost();
    }
    if (const GhostSync* sync = scene.FindObjectOfType<GhostSync>(); sync && sync->currentProfile && ghostEvidence.empty())
      for (const GhostProfile::EvidenceSlot& slot : sync->currentProfile->evidences)
        if (slot.evidence) ghostEvidence.push_back(slot.evidence->evidenceType());
    if (!watchedGhost_)
      if (Ghost* ghost = scene.FindObjectOfType<Ghost>()) {
        watchedGhost_ = ghost;
        ghost->onStateChange.Add([this](std::type_index state) {
          if (state == std::type_index(typeid(SecretRoomState))) secretRoom = true;
        });
      }
  }

  bool Marked(EvidenceType type) const { return std::find(marks.begin(), marks.end(), type) != marks.end(); }
  bool GhostLeaves(EvidenceType type) const {
    return std::find(ghostEvidence.begin(), ghostEvidence.end(), type) != ghostEvidence.end();
  }

 private:
  int frames_ = 0;
  sh::Ref<GameDataCollector> collector_;
  sh::Ref<Ghost> watchedGhost_;
};

sh::app::AppOptions EvidenceOptions(const sh::test::TempFolder& data, float minutes) {
  sh::app::AppOptions options = sh::test::BotMissionOptions(data);
  options.seed = kWeepingNannySeed;
  options.bot.errs = 0.f;
  options.bot.minutes = minutes;
  options.bot.maxMinutes = minutes + 2.f;
  return options;
}

TEST(BotEvidence, BuysItsToolsFindsTheGhostsEvidenceAndMarksItForCoins) {
  sh::test::TempFolder data;
  sh::app::BotMission mission(EvidenceOptions(data, 5.f));
  mission.SetEcho(false);
  ASSERT_TRUE(mission.Start());
  sh::LogCapture logged(mission.GetRuntime().Log());
  Onlooker onlooker;
  while (mission.Frame()) onlooker.Look(mission);
  onlooker.Refresh(mission);
  const bot::MissionReport report = mission.Finish();
  ASSERT_TRUE(mission.Watch().Started());

  // The store window sold it a thermometer from the team's stock; it appeared in the truck and was carried.
  EXPECT_TRUE(logged.ContainsFragment("Attempting to purchase: Termometr")) << "the purchase button was pressed";
  EXPECT_NE(std::find(report.toolsBought.begin(), report.toolsBought.end(), "Termometr"), report.toolsBought.end());
  EXPECT_EQ(onlooker.thermometersLeft, onlooker.thermometersAtStart - 1) << "one unit less for the team";
  EXPECT_TRUE(onlooker.carriedThermometer) << "the bought thermometer was fetched from the store's spawn point";
  EXPECT_NE(std::find(report.toolsSetOut.begin(), report.toolsSetOut.end(), "Termometr"), report.toolsSetOut.end());

  // What it found is the ghost's own evidence, and each find is marked in the journal.
  ASSERT_FALSE(onlooker.ghostEvidence.empty());
  ASSERT_FALSE(mission.Brain().Memory().evidence.empty()) << "no evidence found";
  for (EvidenceType found : mission.Brain().Memory().evidence) {
    EXPECT_TRUE(onlooker.GhostLeaves(found)) << DisplayName(found) << " is not this ghost's";
    EXPECT_TRUE(onlooker.Marked(found)) << DisplayName(found) << " was not marked in the journal";
  }
  EXPECT_EQ(report.endedBy, "truck") << "simulated " << report.simulatedSeconds << " s";
  EXPECT_GE(report.coinsEarned, 2) << "the results credit the marked evidence";
}

// The ghost writes once (the test plays its part: the Weeping Nanny's writing comes at a low chance,
// too rarely for a short test) as soon as the bot has found two of its evidence types and left the
// notebook out. The third mark leaves one ghost type; the bot confirms it, walks to the truck's
// configuration monitor and dials the journal's figures, and the confirmed configuration, matching
// the ghost's, sends the ghost into its secret-room phase.
TEST(BotEvidence, ConfirmsTheOneGhostTheMarksLeaveAndDialsTheCamera) {
  sh::test::TempFolder data;
  sh::app::BotMission mission(EvidenceOptions(data, 8.f));
  mission.SetEcho(false);
  ASSERT_TRUE(mission.Start());
  sh::Runtime& runtime = mission.GetRuntime();
  sh::LogCapture logged(runtime.Log());
  Onlooker onlooker;
  bool written = false;
  while (mission.Frame() && !onlooker.secretRoom) {
    onlooker.Look(mission);
    const bot::BotMemory& memory = mission.Brain().Memory();
    if (!written && memory.evidence.size() >= 2 && memory.noteLeft) {
      ASSERT_TRUE(onlooker.GhostLeaves(EvidenceType::Sign));
      Note* note = runtime.ActiveScene().FindObjectOfType<Note>();
      ASSERT_NE(note, nullptr);
      sh::Runtime::Scope scope(runtime);
      note->SyncSetSign(0);
      written = true;
    }
  }
  onlooker.Refresh(mission);
  ASSERT_TRUE(written) << "the bot never found two evidence types with its notebook out";
  EXPECT_TRUE(onlooker.Marked(EvidenceType::Sign));
  EXPECT_TRUE(logged.ContainsFragment("Bot: confirms Weeping Nanny"));
  EXPECT_TRUE(logged.ContainsFragment("Bot: dials amplitude"));
  EXPECT_TRUE(onlooker.configurationMatches) << "the dialled figures reached the collector";
  EXPECT_TRUE(onlooker.secretRoom) << "the ghost entered its secret-room phase";
}

}  // namespace
