// The bot ends the ghost in its hidden room, then drives home, and the results credit the dead
// ghost. The test plays the rest of the team: once the bot is in the house, a teammate has dialled
// the ghost's figures into the camera configuration (the collector's values and the request to the
// host the configuration window sends on success), and another has bought the tool at the store
// and laid it by the bot (spawned as the store spawns it). The ghost's withdrawal, the hidden
// door, the exorcism or the photograph and the death are the game's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/bot_run.h"
#include "bot/bot_brain.h"
#include "bot/mission_report.h"
#include "bot_options.h"
#include "ghost/ghost_profile.h"
#include "ghost/ghost_sync.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "mission/game_data_collector.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/nav/navigation.h"
#include "platform/netview/net_objects.h"
#include "platform/prefs/temp_folder.h"  // tests/platform/prefs
#include "support/bot_team.h"
#include "support/multi_peer_harness.h"
#include "tools/photo_camera.h"

namespace {

struct BanishCase {
  const char* tool;     // the store's tool, as it spawns it
  const char* useLine;  // what the bot says as it uses it
  bool book;            // the exorcism ran; else a photograph showed the ghost
};

bool GhostedPhotograph(sh::Runtime& runtime) {
  const std::vector<PhotoCamera::GhostPhoto>& photos = PhotoCamera::photos(runtime);
  return std::any_of(photos.begin(), photos.end(), [](const PhotoCamera::GhostPhoto& photo) { return photo.ghosted; });
}

void PrintTo(const BanishCase& banish, std::ostream* out) { *out << banish.tool; }

const BanishCase kTools[] = {
    {"ToolItemsSkins/ExorcismBook", "Bot: reads the exorcism book", true},
    {"ToolItemsSkins/PhotoCamera", "Bot: photographs the ghost", false},
};

std::string ToolName(const ::testing::TestParamInfo<BanishCase>& info) { return info.param.book ? "ExorcismBook" : "PhotoCamera"; }

class BotBanish : public ::testing::TestWithParam<BanishCase> {};

TEST_P(BotBanish, EndsTheGhostInItsHiddenRoomAndIsCreditedForIt) {
  const BanishCase& banish = GetParam();
  sh::test::TempFolder data;
  sh::app::AppOptions options = sh::test::BotMissionOptions(data);
  options.bot.errs = 0.f;
  options.bot.brave = 0.f;
  options.bot.minutes = 5.f;
  options.bot.maxMinutes = 5.f;
  sh::app::BotMission mission(options);
  mission.SetEcho(false);
  ASSERT_TRUE(mission.Start());
  sh::Runtime& runtime = mission.GetRuntime();
  sh::LogCapture logged(runtime.Log());

  bool tuned = false;
  bool diedWithBotInside = false;
  bool dyingSeen = false;
  while (mission.Frame()) {
    const bot::BotView& view = mission.Brain().LastView();
    sh::Scene& scene = runtime.ActiveScene();
    GhostSync* sync = scene.FindObjectOfType<GhostSync>();
    if (!tuned && sync && sync->currentProfile && view.me && view.room && mission.Watch().MissionSeconds() > 20.0) {
      GameDataCollector* collector = scene.FindObjectOfType<GameDataCollector>();
      ASSERT_NE(collector, nullptr);
      sh::Runtime::Scope scope(runtime);
      collector->UpdateAmplitude(sync->currentProfile->amplitude);
      collector->UpdateFrequency(sync->currentProfile->frequency);
      sync->RequestChangeToSecretRoomState();
      // A step in front of the bot, on the floor it walks.
      const float yaw = glm::radians(view.yaw);
      const glm::vec3 ahead = view.feet + glm::vec3(std::sin(yaw), 0.f, std::cos(yaw));
      const glm::vec3 by = sh::Navigation::Of(runtime).SamplePosition(ahead, 2.f).value_or(view.feet) + glm::vec3(0.f, 0.3f, 0.f);
      ASSERT_NE(sh::NetObjects::For(runtime).Spawn(banish.tool, by, glm::quat(1.f, 0.f, 0.f, 0.f)), nullptr);
      tuned = true;
    }
    if (sync && sync->IsDying() && !dyingSeen) {
      dyingSeen = true;
      const RoomManager* rooms = scene.FindObjectOfType<RoomManager>();
      diedWithBotInside = rooms && rooms->activeSecretRoom && view.room == rooms->activeSecretRoom.Get();
    }
  }
  ASSERT_TRUE(tuned) << "the bot never came into the house";
  std::string trace;
  for (const sh::LogMessage& m : logged.Messages())
    if (m.text.rfind("Bot:", 0) == 0 || m.text.find("xorcism") != std::string::npos || m.text.find("ecret") != std::string::npos || m.text.find("unt") != std::string::npos || m.text.find("State") != std::string::npos)
      trace += m.text + "\n";
  SCOPED_TRACE(trace);
  EXPECT_TRUE(logged.ContainsFragment("Bot: ending the ghost (the hidden room stands open)"));
  EXPECT_TRUE(logged.ContainsFragment(banish.useLine));
  if (banish.book) {
    EXPECT_TRUE(logged.ContainsFragment("Start Exorcism State")) << "the reading's conditions held";
    EXPECT_TRUE(logged.ContainsFragment("living players are found")) << "the exorcism ran its six seconds";
    EXPECT_FALSE(GhostedPhotograph(runtime));
  } else {
    EXPECT_TRUE(GhostedPhotograph(runtime)) << "the photograph showed the ghost";
    EXPECT_FALSE(logged.ContainsFragment("Start Exorcism Process"));
  }
  EXPECT_TRUE(diedWithBotInside) << "the ghost died while the bot stood in its hidden room";
  const bot::MissionReport report = mission.Finish();
  EXPECT_TRUE(report.ghostDead) << "the ghost's death ran to its end";
  EXPECT_EQ(report.endedBy, "truck");
  EXPECT_TRUE(report.resultsOpened);
  EXPECT_EQ(report.resultsXp, 5) << "a dead ghost's experience";
  EXPECT_GE(report.coinsEarned, 50) << "a dead ghost's coins, saved to the record";
  EXPECT_EQ(report.coinsEarned, report.resultsCoins);
}

INSTANTIATE_TEST_SUITE_P(Tools, BotBanish, ::testing::ValuesIn(kTools), ToolName);

// Two bots in a team over the in-memory room server: the guest's bot (not the host, which runs the
// ghost) ends it with the book or the camera, walking in through the hidden door its own peer
// opened, while the leader waits at the truck and drives the team home once it is back. The test
// plays a third teammate, who dialled the figures in and bought the tool for the guest.
class BotBanishTeam : public ::testing::TestWithParam<BanishCase> {};

TEST_P(BotBanishTeam, TheGuestEndsTheHostsGhostAndBothAreCredited) {
  const BanishCase& banish = GetParam();
  constexpr int kPeers = 2;
  constexpr double kMostSeconds = 420.0;
  sh::test::BotTeam::Options options;
  options.peers = kPeers;
  options.nickname = "Banisher";
  options.knobs = [](int peer) {
    bot::BotKnobs knobs;
    knobs.errs = 0.f;
    knobs.brave = 0.f;
    knobs.seed = 40u + static_cast<unsigned>(peer);
    return knobs;
  };
  sh::test::BotTeam team(options);
  ASSERT_TRUE(team.Start()) << team.Error();
  sh::test::MultiPeerHarness& harness = team.Harness();
  const int host = harness[0].Session().IsHost() ? 0 : 1;
  const int guest = 1 - host;
  sh::Runtime& hostRuntime = harness[host].GetRuntime();
  sh::Runtime& guestRuntime = harness[guest].GetRuntime();

  bool tuned = false;
  while (team.Simulated() < kMostSeconds && !team.AllEnded()) {
    team.Frame();
    const bot::BotView& view = team.Brain(guest).LastView();
    GhostSync* sync = harness[host].GetScene().FindObjectOfType<GhostSync>();
    if (!tuned && sync && sync->currentProfile && view.me && view.room && team.Watch(guest).MissionSeconds() > 20.0) {
      {
        sh::Runtime::Scope scope(hostRuntime);
        GameDataCollector* collector = harness[host].GetScene().FindObjectOfType<GameDataCollector>();
        ASSERT_NE(collector, nullptr);
        collector->UpdateAmplitude(sync->currentProfile->amplitude);
        collector->UpdateFrequency(sync->currentProfile->frequency);
        sync->RequestChangeToSecretRoomState();
      }
      team.Brain(host).Planner().GoHome();
      sh::Runtime::Scope scope(guestRuntime);
      const float yaw = glm::radians(view.yaw);
      const glm::vec3 ahead = view.feet + glm::vec3(std::sin(yaw), 0.f, std::cos(yaw));
      const glm::vec3 by = sh::Navigation::Of(guestRuntime).SamplePosition(ahead, 2.f).value_or(view.feet) + glm::vec3(0.f, 0.3f, 0.f);
      ASSERT_NE(sh::NetObjects::For(guestRuntime).Spawn(banish.tool, by, glm::quat(1.f, 0.f, 0.f, 0.f)), nullptr);
      tuned = true;
    }
  }
  ASSERT_TRUE(tuned) << "the guest's bot never came into the house";
  std::string trace;
  for (int p = 0; p < kPeers; ++p)
    for (const sh::LogMessage& m : harness[p].Logged().Messages())
      if (m.text.rfind("Bot:", 0) == 0 || m.text.find("xorcism") != std::string::npos || m.text.find("unt") != std::string::npos)
        trace += std::to_string(p) + ": " + m.text + "\n";
  SCOPED_TRACE(trace);
  EXPECT_TRUE(harness[guest].Logged().ContainsFragment(banish.useLine));
  if (banish.book)
    EXPECT_TRUE(harness[host].Logged().ContainsFragment("Start Exorcism State")) << "the host's ghost took the guest's reading";
  else
    EXPECT_TRUE(GhostedPhotograph(guestRuntime)) << "the guest's photograph showed the host's ghost";
  for (int p = 0; p < kPeers; ++p) {
    SCOPED_TRACE(p == host ? "host" : "guest");
    const bot::MissionReport report = team.Report(p);
    EXPECT_TRUE(report.ghostDead) << "the ghost died on every peer";
    EXPECT_EQ(report.endedBy, "truck");
    EXPECT_EQ(report.resultsXp, 5);
    EXPECT_GE(report.coinsEarned, 50);
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, BotBanishTeam, ::testing::ValuesIn(kTools), ToolName);

}  // namespace
