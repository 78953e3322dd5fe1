// One bot plays single play in the shipped house from the game's first start, through the same
// controls a person uses: it makes its character in the character window, presses single play,
// takes a tool from the truck, walks over to the house, opens its doors, tours its rooms and speaks
// to the ghost from the phrase panel, and its report names the mission's ghost and hidden room. A
// minute and a half of simulated time, about two seconds here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/bot_run.h"
#include "bot/bot_brain.h"
#include "bot_options.h"
#include "ghost/ghost_profile.h"
#include "ghost/ghost_sync.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "persistence/save_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_folder.h"  // tests/platform/prefs
#include "platform/reflect/json.h"
#include "player/player_behaviour.h"

namespace {

TEST(BotSinglePlay, MakesItsCharacterPlaysAloneAndWalksFromTheTruckToTheHouse) {
  sh::test::TempFolder data;
  sh::app::AppOptions options = sh::test::BotMissionOptions(data);
  options.bot.minutes = 1.f;
  options.bot.maxMinutes = 1.5f;
  sh::app::BotMission mission(options);
  mission.SetEcho(false);
  ASSERT_TRUE(mission.Start());
  sh::Runtime& runtime = mission.GetRuntime();
  sh::LogCapture logged(runtime.Log());
  std::string ghostType;
  int hiddenRoom = -1;
  glm::vec3 firstSeen{0.f};
  bool seen = false;
  float farthest = 0.f;
  while (mission.Frame()) {
    const bot::BotView& view = mission.Brain().LastView();
    if (!seen && view.me) {
      seen = true;
      firstSeen = view.feet;
    }
    if (seen) farthest = std::max(farthest, glm::distance(view.feet, firstSeen));
    sh::Scene& scene = runtime.ActiveScene();
    if (GhostSync* sync = scene.FindObjectOfType<GhostSync>(); sync && sync->currentProfile && ghostType.empty())
      ghostType = sync->currentProfile->name;
    if (RoomManager* rooms = scene.FindObjectOfType<RoomManager>(); rooms && rooms->activeSecretRoom)
      hiddenRoom = rooms->activeSecretRoom->id();
  }
  ASSERT_TRUE(mission.Watch().Started()) << "the bot's player came into the house's mission";
  const bot::BotView& view = mission.Brain().LastView();
  ASSERT_NE(view.me, nullptr);

  // The character window made the record with the bot's name.
  sh::PrefsStore* prefs = sh::PrefsStore::Of(runtime);
  ASSERT_NE(prefs, nullptr);
  const auto record = SaveManager::PlayerData::FromJson(prefs->GetString(SaveManager::playerDataKey));
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->nickName, "Bot 5");

  // From the truck over the yard to the house's front door, on the stick and the look drags.
  const bot::MissionReport report = mission.Finish();
  EXPECT_GT(report.metresWalked, 12.f);
  EXPECT_GT(farthest, 10.f) << "it left the truck";
  EXPECT_EQ(RoomManager::GetRoom(runtime.ActiveScene(), firstSeen), nullptr) << "it started in the truck";
  EXPECT_GE(report.toolsCarried, 1) << "it took a tool through the HUD";
  EXPECT_GE(report.roomsVisited, 2) << "it opened the front door and walked the rooms";
  EXPECT_GE(report.phrasesSaid, 1);
  EXPECT_TRUE(logged.ContainsFragment("Saying Phrase:")) << "a phrase button was pressed";
  EXPECT_TRUE(logged.ContainsFragment("Door Action triggered")) << "a door was used from the HUD";

  EXPECT_EQ(report.ghostType, ghostType);
  EXPECT_FALSE(report.ghostType.empty());
  EXPECT_EQ(report.hiddenRoom, hiddenRoom);
  EXPECT_GE(report.hiddenRoom, 0);
  EXPECT_GE(report.simulatedSeconds, 60.0);
}

}  // namespace
