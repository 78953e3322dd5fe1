// The camera configuration: the wheels' snapping (steps of 5, an exact half to the even step,
// 5 to 100), ticks and glide; the window's three faces; and the team's two attempts, shared by
// every peer, with the HUD's answer.

#include <gtest/gtest.h>

#include "core/windows_manager.h"
#include "mission/camera_config.h"
#include "mission/config_wheel.h"
#include "mission/game_data_collector.h"
#include "mission/investigation.h"
#include "mission/wave_graphic.h"
#include "platform/core/runtime.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace mission_test {
namespace {

// Each expected value comes from dividing by 5, rounding with an exact half going to the even
// number, multiplying back and only then applying the limits. So 12.5 is 2.5 steps, which rounds
// to 2 and gives 10, while 17.5 is 3.5 steps, which rounds to 4 and gives 20. 2.5 is half a step,
// rounds to 0 and is lifted to the lower limit of 5. The comparison is exact, so a result that is
// merely close fails.
TEST(ConfigWheel, SnapsToStepsOfFiveHalvesToEvenWithinTheLimits) {
  struct Case {
    float raw, snapped;
  } cases[] = {{12.5f, 10.f},  {17.5f, 20.f}, {22.5f, 20.f}, {27.5f, 30.f}, {12.4f, 10.f}, {12.6f, 15.f},
               {13.f, 15.f},   {50.f, 50.f},  {52.4f, 50.f}, {2.4f, 5.f},   {2.5f, 5.f},   {-40.f, 5.f},
               {97.5f, 100.f}, {92.5f, 90.f}, {103.f, 100.f}, {1000.f, 100.f}};
  for (const Case& k : cases) EXPECT_EQ(ConfigWheel::Snap(k.raw, 5.f, 100.f), k.snapped) << "raw " << k.raw;
}

struct Configuration {
  Investigation team{2};
  // Gives null when the peer's open window is not a CameraConfig, which is why the callers assert
  // on the result before they use it.
  CameraConfig* Open(int peer) {
    return dynamic_cast<CameraConfig*>(team.Open(peer, WindowType::CameraConfig));
  }
  static bool Shown(const sh::Component* part) { return part && part->GetGameObject().ActiveInHierarchy(); }
  static bool Shown(const sh::GameObject* part) { return part && part->ActiveInHierarchy(); }
  enum class Face { Dials, Spent, Tuned };
  // The dials count as shown only when both wheels, the button and the attempts text are visible
  // together. A half-hidden set makes the sum 0 and fails the expectation. The Tuned returned in
  // that case is just the last branch and says nothing about the window.
  static Face FaceOf(const CameraConfig& window) {
    const bool dials = Shown(window.amplitudeWheel.Get()) && Shown(window.frequencyWheel.Get()) &&
                       Shown(window.configButton.Get()) && Shown(window.attemptsText.Get());
    const bool spent = Shown(window.overAttemptsText.Get());
    const bool tuned = Shown(window.successfulConfigText.Get());
    EXPECT_EQ(int(dials) + int(spent) + int(tuned), 1) << "exactly one face";
    return dials ? Face::Dials : spent ? Face::Spent : Face::Tuned;
  }
};

// A drag on the amplitude wheel, in the wheel's own canvas units.
void Drag(Investigation& team, int peer, ConfigWheel& wheel, std::initializer_list<float> moves) {
  // The pointer handlers are called straight from the test, so the peer's runtime is made current
  // for as long as they run.
  sh::Runtime::Scope scope(team[peer].GetRuntime());
  const glm::vec2 origin(wheel.GetTransform().Position());
  sh::PointerEvent event;
  event.worldPosition = origin;
  wheel.OnPointerPress(event);
  for (float dx : moves) {
    // Each offset is measured from the point of the press, not from the previous move. A list of
    // 110, 125, 120 is therefore three positions of one drag and not a travel of 355.
    event.worldPosition = origin + glm::vec2(dx, 0.f);
    wheel.OnPointerMove(event);
  }
  wheel.OnPointerRelease(event);
}

TEST(CameraConfig, DraggingAWheelTicksEachNewStepHoldsAtTheLimitsAndSharesTheValue) {
  Configuration c;
  ASSERT_TRUE(c.team.Start()) << c.team.Error();
  CameraConfig* window = c.Open(1);
  ASSERT_NE(window, nullptr);
  ConfigWheel& amplitude = *window->amplitudeWheel;
  // An assert rather than an expectation, since the arithmetic below rests on it: 110 units times
  // 0.1 is 11, which takes 50 to a raw 61.
  ASSERT_EQ(amplitude.wheelSensivity, 0.1f) << "the authored sensitivity the cases below assume";
  EXPECT_EQ(amplitude.value, 50.f);
  EXPECT_EQ(window->amplitudeText->GetText(), "Amplitude: 50");
  const int ticksBefore = c.team.Plays(1, "WheelTick");

  // +110 units: raw 61 snaps to 60 and ticks; +125 (raw 62.5: 12.5 -> 12) and +120 stay on 60.
  Drag(c.team, 1, amplitude, {110.f, 125.f, 120.f});
  EXPECT_EQ(amplitude.value, 60.f);
  EXPECT_EQ(c.team.Plays(1, "WheelTick") - ticksBefore, 1);
  // The offset is the snapped change divided by the sensitivity: 60 - 50 = 10, and 10 / 0.1 = 100
  // units. The raw drag of 120 units does not show in it.
  EXPECT_FLOAT_EQ(amplitude.targetPos, amplitude.startPosition + 100.f) << "the dial follows the snapped value";
  EXPECT_EQ(window->amplitudeText->GetText(), "Amplitude: 60");
  EXPECT_FLOAT_EQ(window->graphic->GetFloat("amplitude"), 0.005f * 60.f);
  // Far past the top end: one tick to 100, then none while it stays there.
  Drag(c.team, 1, amplitude, {600.f, 1200.f, 2000.f});
  // The first move alone, 600 * 0.1 = 60 on top of the current 60, already passes the limit. The
  // two longer moves then find the value unchanged and make no sound.
  EXPECT_EQ(amplitude.value, 100.f);
  EXPECT_EQ(c.team.Plays(1, "WheelTick") - ticksBefore, 2);
  // And far below the bottom: 5.
  Drag(c.team, 1, amplitude, {-3000.f, -4000.f});
  EXPECT_EQ(amplitude.value, 5.f);
  EXPECT_EQ(c.team.Plays(1, "WheelTick") - ticksBefore, 3);
  // A move without a press does nothing.
  {
    sh::Runtime::Scope scope(c.team[1].GetRuntime());
    sh::PointerEvent stray;
    // The last drag ended with a release, so this move belongs to no press.
    amplitude.OnPointerMove(stray);
  }
  EXPECT_EQ(amplitude.value, 5.f);

  c.team.Frames(60);  // the dial glides to its place
  EXPECT_NEAR(amplitude.transform->LocalPosition().x, amplitude.targetPos, 0.5f);
  // The drags were made on peer 1 alone, so peer 0 can only know the 5 because it was sent. The
  // frequency wheel was not touched and must not have been sent along with another value.
  for (int peer = 0; peer < 2; ++peer) EXPECT_EQ(c.team.Collector(peer).ghostAmplitude(), 5.f) << peer;
  EXPECT_EQ(c.team.Collector(0).ghostFrequency(), 50.f);
}

TEST(CameraConfig, OpensTunedWhenTheValuesAlreadyMatch) {
  Configuration c;  // Crooked Sexton: 70 and 85
  ASSERT_TRUE(c.team.Start()) << c.team.Error();
  CameraConfig* fresh = c.Open(0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(Configuration::FaceOf(*fresh), Configuration::Face::Dials);
  EXPECT_EQ(fresh->attemptsText->GetText(), "0/2");
  // The values are saved directly, without wheels or the confirm button, so no attempt can be
  // spent on the way.
  fresh->SaveAmplitude(70.f);
  fresh->SaveFrequency(85.f);
  {
    sh::Runtime::Scope scope(c.team[0].GetRuntime());
    fresh->Close();  // closing without confirming keeps the values and spends nothing
  }
  // Frames have to pass before the reopening, so that the first window is gone and the values have
  // reached the other peer.
  c.team.Frames(2);
  for (int peer = 0; peer < 2; ++peer) {
    EXPECT_EQ(c.team.Collector(peer).ConfigAttempts(), 0);
    CameraConfig* again = c.Open(peer);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Configuration::FaceOf(*again), Configuration::Face::Tuned) << peer;
    EXPECT_EQ(again->amplitudeText->GetText(), "Amplitude: 70");
    EXPECT_EQ(again->frequencyText->GetText(), "Frequency: 85");
  }
}

// Two players, one attempt each: both fail, and from then on neither sees wheels or a button.
TEST(CameraConfig, TheTeamHasTwoAttemptsAcrossPeers) {
  Configuration c;
  ASSERT_TRUE(c.team.Start()) << c.team.Error();
  // Only the amplitude is changed, to 35 where 70 is needed, so the confirmation cannot match.
  CameraConfig* first = c.Open(0);
  ASSERT_NE(first, nullptr);
  first->SaveAmplitude(35.f);
  c.team.Click(0, first->configButton.Get());
  c.team.Click(0, first->configButton.Get());  // pressed twice before the window goes: one attempt
  // Read before another frame runs: the confirming peer gets its answer at once, while the closing
  // of the window and the news to the other peer are checked after the frames below.
  EXPECT_EQ(c.team.TaskLine(0).GetText(), "Unsuccessful configuration");
  EXPECT_TRUE(c.team.TaskLine(0).GetGameObject().ActiveSelf());
  c.team.Frames(3);
  EXPECT_TRUE(c.team.Windows(0).windows().empty());
  EXPECT_EQ(c.team.Collector(1).ConfigAttempts(), 1);
  EXPECT_EQ(c.team.Collector(1).ghostAmplitude(), 35.f);
  EXPECT_FALSE(c.team.TaskLine(1).GetGameObject().ActiveSelf()) << "the answer shows to the one who confirmed";

  CameraConfig* second = c.Open(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Configuration::FaceOf(*second), Configuration::Face::Dials) << "a second try at the next opening";
  EXPECT_EQ(second->attemptsText->GetText(), "1/2");
  EXPECT_EQ(second->amplitudeWheel->value, 35.f) << "the wheel starts from the shared value";
  // Confirmed without touching anything, so the same wrong values are judged again and the second
  // attempt is spent.
  c.team.Click(1, second->configButton.Get());
  // The first message is older than this wait, so 2.1 s is certain to be past its 2 s.
  c.team.Seconds(2.1f);
  EXPECT_FALSE(c.team.TaskLine(0).GetGameObject().ActiveSelf()) << "the message lasts 2 s";

  for (int peer = 0; peer < 2; ++peer) {
    SCOPED_TRACE(peer);
    EXPECT_EQ(c.team.Collector(peer).ConfigAttempts(), 2);
    // Opened on both peers, because an attempt spent by one player has to close the dials for the
    // other as well.
    CameraConfig* spent = c.Open(peer);
    ASSERT_NE(spent, nullptr);
    EXPECT_EQ(Configuration::FaceOf(*spent), Configuration::Face::Spent);
  }
  // Play counts cannot be negative, so a sum of 0 means neither peer heard the success sound.
  EXPECT_EQ(c.team.Plays(0, "CameraSound") + c.team.Plays(1, "CameraSound"), 0);
}

TEST(CameraConfig, AMatchOnTheSecondAttemptPlaysTheSuccessEverywhereAndTellsTheHud) {
  Configuration c;
  ASSERT_TRUE(c.team.Start()) << c.team.Error();
  {
    sh::Runtime::Scope scope(c.team[0].GetRuntime());
    // One attempt is marked as used in advance, so the confirmation below is the last one the team
    // has.
    c.team.Collector(0).SetConfigAttempts(1);
  }
  // Lets the count travel to peer 1 before its window opens and reads it.
  c.team.Frames(2);
  CameraConfig* window = c.Open(1);
  ASSERT_NE(window, nullptr);
  window->SaveAmplitude(70.f);
  window->SaveFrequency(85.f);
  c.team.Click(1, window->configButton.Get());
  EXPECT_EQ(c.team.TaskLine(1).GetText(), "Secret Room Opened");
  c.team.Frames(3);
  for (int peer = 0; peer < 2; ++peer) {
    // Exactly one on each peer: the sender must not hear the sound a second time when its own
    // message comes round.
    EXPECT_EQ(c.team.Plays(peer, "CameraSound"), 1) << peer;
    EXPECT_TRUE(c.team.Collector(peer).CanKillGhost()) << peer;
  }
  // Together with the three frames above this is still under 3 s but past the 2 s of the failure
  // message, so it tells the two durations apart. The further 0.6 s crosses the 3 s mark.
  c.team.Seconds(2.5f);
  EXPECT_TRUE(c.team.TaskLine(1).GetGameObject().ActiveSelf()) << "the success message lasts 3 s";
  c.team.Seconds(0.6f);
  EXPECT_FALSE(c.team.TaskLine(1).GetGameObject().ActiveSelf());
  // Opened on the peer that did not confirm, so the tuned face here also rests on shared values.
  CameraConfig* tuned = c.Open(0);
  ASSERT_NE(tuned, nullptr);
  EXPECT_EQ(Configuration::FaceOf(*tuned), Configuration::Face::Tuned) << "tuned wins over spent attempts";
}

}  // namespace
}  // namespace mission_test
