// The truck on two and four peers: two quick uses of the panel (the second ignored during the
// doors' movement), the doors' angles, the barrier and the motor, the results opened once on every
// peer five seconds after the last use and never again; the monitors open their windows only on the
// user's peer; the finish timer's format and its best time.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "core/windows_manager.h"
#include "ending/ending_team.h"
#include "ending/finish_point.h"
#include "ending/leave_game.h"
#include "ending/store_monitor.h"
#include "ending/config_monitor.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"

namespace ending_test {
namespace {

// The angle about y, read from the quaternion's y and w, so it holds only for a door turned about
// that axis alone. A turn of 90 degrees stores y = w = 0.707; atan2 gives 45 degrees, doubled to
// 90. A turn the other way makes y negative, which is how the mirrored door reads as minus the
// open angle.
float YawOf(const sh::GameObject& door) {
  const glm::quat q = door.GetTransform().LocalRotation();
  return glm::degrees(2.f * std::atan2(q.y, q.w));
}

class Truck : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ASSERT_TRUE(team_.Start()) << team_.Error(); }

  // The peer count is part of the name, so the runs are called "truck-2" and "truck-4".
  EndingTeam team_{GetParam(), "truck-" + std::to_string(GetParam())};
};

TEST_P(Truck, TwoQuickUsesOpenTheDoorsOnceAndTheSecondTripEndsTheMission) {
  // The uses alternate between the highest peer and peer 0, so each check also covers an action
  // that began on another peer.
  const int last = team_.Count() - 1;
  for (int peer : team_.Peers()) EXPECT_EQ(team_.Panel(peer).objectName(), "Start game panel");
  team_.UsePanel(last);
  team_.Run(0.5f);
  for (int peer : team_.Peers()) EXPECT_EQ(team_.Panel(peer).objectName(), "End game panel locked") << "peer " << peer;
  team_.UsePanel(0);  // during the doors' movement: ignored on every peer
  // Now 2.5 s after the first use: the two seconds of movement are over, the three of pause are
  // not. A count still at 1 shows that the use at 0.5 s added nothing.
  team_.Run(2.f);
  for (int peer : team_.Peers()) {
    LeaveGame& panel = team_.Panel(peer);
    EXPECT_EQ(panel.useCount, 1) << "peer " << peer;
    EXPECT_NEAR(YawOf(*panel.truckDoor), LeaveGame::kOpenAngle, 0.01f) << "peer " << peer;
    EXPECT_NEAR(YawOf(*panel.truckDoorMirrored), -LeaveGame::kOpenAngle, 0.01f) << "peer " << peer;
    EXPECT_FALSE(panel.enterBlockCollider->ActiveSelf()) << "peer " << peer;
    // The ignored use leaves this exact line, once on every peer.
    EXPECT_EQ(team_[peer].Logged().Count(sh::LogLevel::Info, "Action triggered. isLocked: True, useCount: 1, cooldown: True"), 1)
        << "peer " << peer;
  }
  // Brings the time since the first use to 5.5 s, past the five at which the panel unlocks under
  // its new name.
  team_.Run(3.f);  // the pause after the movement
  for (int peer : team_.Peers()) EXPECT_EQ(team_.Panel(peer).objectName(), "End game panel") << "peer " << peer;

  team_.UsePanel(0);
  // Long enough for the use to reach every peer and short enough to catch the start of the
  // movement. The 0.1 s is added back when the opening is timed below.
  team_.Run(0.1f);
  for (int peer : team_.Peers()) {
    LeaveGame& panel = team_.Panel(peer);
    EXPECT_TRUE(panel.enterBlockCollider->ActiveSelf()) << "peer " << peer;
    EXPECT_TRUE(panel.truckAudioSource->IsPlaying()) << "peer " << peer;
    EXPECT_EQ(panel.objectName(), "End game panel locked") << "peer " << peer;
  }
  // Only the last peer is watched here. The limit of 7 s leaves room beyond the expected five, so
  // a late opening still yields a time to compare.
  const float opened = team_.RunUntil([&] { return team_.OpenCount(last, WindowType::MissionResults) > 0; }, 7.f);
  EXPECT_NEAR(opened + 0.1f, 5.f, 0.1f) << "two seconds of doors, three of pause";
  // Gives the other peers a moment to open theirs too before all are counted.
  team_.Run(0.1f);
  for (int peer : team_.Peers()) {
    LeaveGame& panel = team_.Panel(peer);
    EXPECT_NEAR(YawOf(*panel.truckDoor), 0.f, 0.01f) << "peer " << peer;
    EXPECT_EQ(team_.OpenCount(peer, WindowType::MissionResults), 1) << "peer " << peer;
    EXPECT_EQ(panel.objectName(), "End game panel locked") << "peer " << peer;
  }
  team_.UsePanel(last);
  // Longer than the five seconds from a use to the results, so a second opening would have shown
  // by now.
  team_.Run(6.f);
  for (int peer : team_.Peers()) {
    EXPECT_EQ(team_.Panel(peer).useCount, 2) << "peer " << peer;
    EXPECT_EQ(team_.OpenCount(peer, WindowType::MissionResults), 1) << "peer " << peer;
  }
  EXPECT_EQ(team_.Errors(), "");
}

TEST_P(Truck, AMonitorOpensItsWindowOnlyOnTheUsersPeer) {
  const int user = team_.Count() - 1;
  {
    // OnInteract is called directly, outside the team's own stepping, so the user's runtime is
    // made current by hand. The scope closes before Run steps all the peers.
    sh::Runtime::Scope scope(team_[user].GetRuntime());
    team_[user].GetScene().FindObjectOfType<StoreMonitor>()->OnInteract();
    team_[user].GetScene().FindObjectOfType<ConfigMonitor>()->OnInteract();
  }
  team_.Run(0.2f);
  for (int peer : team_.Peers()) {
    EXPECT_EQ(team_.OpenCount(peer, WindowType::StoreMonitorWindow), peer == user ? 1 : 0) << "peer " << peer;
    EXPECT_EQ(team_[peer].Logged().Count(sh::LogLevel::Info, "Opening CameraConfig window."), peer == user ? 1 : 0)
        << "peer " << peer;
  }
}

INSTANTIATE_TEST_SUITE_P(Peers, Truck, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Peers"; });

TEST(FinishPoint, FormatsMinutesSecondsAndHundredths) {
  // Hundredths are cut, not rounded: 83.456 shows .45, and 59.999 stays at 00:59.99 where rounding
  // would give a full minute.
  const struct {
    float seconds;
    const char* shown;
  } cases[] = {{83.456f, "01:23.45"}, {0.f, "00:00.00"}, {59.999f, "00:59.99"}, {600.5f, "10:00.50"}};
  for (const auto& c : cases) EXPECT_EQ(FinishPoint::FormatTime(c.seconds), c.shown) << c.seconds;
}

// Offline, one player: the best time is kept per scene, only when strictly better.
TEST(FinishPoint, KeepsTheBestTimeOfTheScene) {
  EndingTeam team(1, "finish");
  ASSERT_TRUE(team.Start()) << team.Error();
  sh::Runtime& runtime = team[0].GetRuntime();
  sh::Runtime::Scope scope(runtime);
  const int scene = team[0].GetScene().BuildIndex();
  // With nothing stored the best time is the largest float, so any first finish is better than it.
  EXPECT_EQ(FinishPoint::BestTime(runtime, scene), std::numeric_limits<float>::max());
  sh::GameObject& menu = team[0].GetScene().CreateGameObject("FinishMenu");
  // The menu starts hidden and the hud shown, the reverse of what Finish must leave behind.
  menu.SetActive(false);
  sh::GameObject& hud = team[0].GetScene().CreateGameObject("Hud");
  // Each call makes a new FinishPoint, so the best time has to survive outside the component.
  const auto finishAfter = [&](float seconds) {
    FinishPoint& point = team[0].GetScene().CreateGameObject("Finish").AddComponent<FinishPoint>();
    point.finishMenu = &menu;
    point.uiElements = {&hud};
    team.Run(0.04f);
    // Moves the start into the past instead of waiting: with the clock at 1 s and 90 asked,
    // startTime is -89 and the run lasts 90. It is set after the frames above, so nothing done in
    // them can replace it.
    point.startTime = static_cast<float>(runtime.Time().Time()) - seconds;
    point.Finish();
    return &point;
  };
  finishAfter(90.f);
  EXPECT_NEAR(FinishPoint::BestTime(runtime, scene), 90.f, 0.01f);
  EXPECT_TRUE(menu.ActiveSelf());
  EXPECT_FALSE(hud.ActiveSelf());
  finishAfter(120.f);
  EXPECT_NEAR(FinishPoint::BestTime(runtime, scene), 90.f, 0.01f) << "a slower run keeps the best";
  finishAfter(75.f);
  EXPECT_NEAR(FinishPoint::BestTime(runtime, scene), 75.f, 0.01f);
  // The key ends in the scene's build index, which keeps the scenes' times apart.
  EXPECT_TRUE(sh::PrefsStore::Of(runtime)->HasKey("BestTimeLevel" + std::to_string(scene)));
}

}  // namespace
}  // namespace ending_test
