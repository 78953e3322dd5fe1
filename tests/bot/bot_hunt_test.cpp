// When the lights go out in a hunt the bot runs for the nearest hiding place (the test starts the
// hunt's lead-in on the host's ghost once the bot is in the house, the ghost some way off); when it
// gets in before the ghost reaches it, it shuts the door behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/bot_run.h"
#include "bot/bot_brain.h"
#include "bot_options.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/hunt_states.h"
#include "location/door.h"
#include "location/room.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/prefs/temp_folder.h"  // tests/platform/prefs

namespace {

float NearestHavenGap(const sh::Scene& scene, const glm::vec3& at) {
  float gap = 1e9f;
  for (const Haven* haven : scene.FindObjectsOfType<Haven>())
    gap = std::min(gap, glm::distance(haven->GetTransform().Position() + haven->bounds.center, at));
  return gap;
}

TEST(BotHunt, RunsForAHidingPlaceWhenTheLightsGoOut) {
  sh::test::TempFolder data;
  sh::app::AppOptions options = sh::test::BotMissionOptions(data);
  options.bot.brave = 0.f;
  options.bot.minutes = 3.f;
  options.bot.maxMinutes = 2.f;
  sh::app::BotMission mission(options);
  mission.SetEcho(false);
  ASSERT_TRUE(mission.Start());
  sh::Runtime& runtime = mission.GetRuntime();
  sh::LogCapture logged(runtime.Log());

  bool hunted = false;
  bool hidden = false;
  bool doorShut = false;
  double huntAt = 0.0;
  float startGap = 0.f;
  float endGap = 1e9f;
  double endAt = 0.0;
  glm::vec3 endFeet{0.f};
  while (mission.Frame()) {
    const bot::BotView& view = mission.Brain().LastView();
    sh::Scene& scene = runtime.ActiveScene();
    // The hunt's lead-in starts while the ghost is some way off, so that hiding can work.
    Ghost* ghost = scene.FindObjectOfType<Ghost>();
    if (!hunted && ghost && ghost->presenter && view.me && view.room && mission.Watch().MissionSeconds() > 20.0 &&
        glm::distance(ghost->presenter->GetTransform().Position(), view.feet) > 8.f) {
      sh::Runtime::Scope scope(runtime);
      ghost->SetState<PreHuntState>();
      hunted = true;
      huntAt = mission.Watch().MissionSeconds();
      startGap = NearestHavenGap(scene, view.feet);
    }
    if (!hunted || !view.me || !(view.hunting || view.panicking)) continue;
    if (Haven* haven = Haven::FindHaven(scene, view.feet)) {
      hidden = true;
      for (const sh::Ref<Door>& door : haven->doors)
        if (door && !door->isOpened && !door->IsSwinging()) doorShut = true;
    }
    endAt = mission.Watch().MissionSeconds();
    endGap = std::min(endGap, NearestHavenGap(scene, view.feet));
    endFeet = view.feet;
    if (doorShut || !view.alive) break;
  }
  ASSERT_TRUE(hunted) << "the bot never came into the house";
  std::string trace;
  for (const sh::LogMessage& m : logged.Messages())
    if (m.text.rfind("Bot:", 0) == 0 || m.text.find("unt") != std::string::npos) trace += m.text + "\n";
  trace += "hunt at " + std::to_string(huntAt) + " s, last look at " + std::to_string(endAt) + " s, at " +
           std::to_string(endFeet.x) + " " + std::to_string(endFeet.z) + "\n";
  SCOPED_TRACE(trace);
  EXPECT_TRUE(logged.ContainsFragment("Bot: running to hide in"));
  EXPECT_LT(endGap, std::max(startGap - 5.f, 2.5f)) << "it ran for a hiding place";
  if (hidden) {
    EXPECT_TRUE(doorShut) << "in, it shut the door";
  }
}

}  // namespace
