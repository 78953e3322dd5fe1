// Sources on the null backend: overlapping one-shots, the own voice, loops, stopping, the life of a
// source, placing sound around the listener, and which listener hears.
#include <gtest/gtest.h>

#include "platform/audio/audio_fixture.h"
#include "platform/core/scene.h"

namespace sh {
namespace {

using Kind = NullAudioBackend::Call::Kind;

class AudioSourceTest : public test::AudioWorld {
 protected:
  // Counts over the whole call log since the fixture was built, so voices that have ended still
  // count, unlike in PlayingCount. The comparison adds 0 or 1.
  int CountCalls(Kind kind, const std::string& clip) const {
    int n = 0;
    for (const auto& c : backend->Calls()) n += c.kind == kind && c.clip == clip;
    return n;
  }

  // At 60 frames a second the drone lasts 60 frames and the knock 30; the frame counts in the
  // tests rest on these lengths.
  std::unique_ptr<AudioClip> drone = test::MakeClip("Drone", 1.f);
  std::unique_ptr<AudioClip> knock = test::MakeClip("Knock", 0.5f);
};

TEST_F(AudioSourceTest, OneShotsOverlapWhilePlayRestartsTheSourcesOwnVoice) {
  AudioSource& source = Source("Door");
  source.clip = drone.get();
  source.PlayOneShot(knock.get());
  source.PlayOneShot(knock.get());
  source.Play();
  source.Play();
  EXPECT_EQ(backend->PlayingCount("Knock"), 2) << "one-shots overlap";
  EXPECT_EQ(backend->PlayingCount("Drone"), 1) << "Play again restarts the one voice";
  // The second Play stops the first drone voice and starts a new one: two starts, one stop. With
  // both knocks that leaves three voices.
  EXPECT_EQ(CountCalls(Kind::Start, "Drone"), 2);
  EXPECT_EQ(CountCalls(Kind::Stop, "Drone"), 1);
  EXPECT_EQ(audio->VoiceCount(), 3);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.ClipLength(), 1.f);

  Frames(29);  // 0.483 s
  EXPECT_EQ(backend->PlayingCount("Knock"), 2);
  Frames(1);  // 0.5 s: the knocks have ended by themselves
  EXPECT_EQ(backend->PlayingCount("Knock"), 0);
  EXPECT_EQ(CountCalls(Kind::End, "Knock"), 2);
  EXPECT_TRUE(source.IsPlaying()) << "the drone still plays";
  // Frame 60 in all, the full second of the drone. A voice that runs out is logged as End, one
  // that is cut off as Stop.
  Frames(30);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(audio->VoiceCount(), 0);
  EXPECT_EQ(CountCalls(Kind::End, "Drone"), 1);
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStoppedAndStopEndsEveryVoice) {
  AudioSource& source = Source("Truck");
  source.clip = drone.get();
  source.loop = true;
  source.Play();
  source.PlayOneShot(knock.get());
  // Three times the length of the drone and six times that of the knock.
  Frames(60 * 3);
  EXPECT_EQ(backend->PlayingCount("Drone"), 1) << "a loop outlives its clip";
  EXPECT_EQ(backend->PlayingCount("Knock"), 0) << "a one-shot on a looping source still ends";
  ASSERT_NE(VoiceOf("Drone"), nullptr);
  EXPECT_TRUE(VoiceOf("Drone")->settings.loop);

  // Gives Stop a one-shot to end besides the source's own voice. The first knock ran out by
  // itself, so just this one is logged as stopped.
  source.PlayOneShot(knock.get());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(backend->Playing().empty());
  EXPECT_EQ(CountCalls(Kind::Stop, "Drone"), 1);
  EXPECT_EQ(CountCalls(Kind::Stop, "Knock"), 1);

  // Turning the loop off while it plays lets the clip run out.
  source.Play();
  Frames(1);
  // The change reaches the playing voice with the next frame, without a restart. The 60 frames
  // after that outlast what is left of the 1 s clip.
  source.loop = false;
  Frames(1);
  ASSERT_NE(VoiceOf("Drone"), nullptr);
  EXPECT_FALSE(VoiceOf("Drone")->settings.loop);
  Frames(60);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SoundPlaysOnRealTimeWhenTheGameIsPaused) {
  // Game time stands still, yet 30 frames of real time still bring the 0.5 s knock to its end.
  runtime.Time().SetTimeScale(0.f);
  AudioSource& source = Source("Tutorial");
  source.PlayOneShot(knock.get());
  Frames(30);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ASourceStopsWhenSwitchedOffAndRefusesToPlayWhileOff) {
  struct Case {
    const char* name;
    void (*switchOff)(AudioSource&);
  };
  const Case cases[] = {
      {"source disabled", [](AudioSource& s) { s.SetEnabled(false); }},
      {"object deactivated", [](AudioSource& s) { s.GetGameObject().SetActive(false); }},
      {"object destroyed", [](AudioSource& s) { s.GetScene().Destroy(s.GetGameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case makes its own source, since the one before it was left disabled, inactive or
    // destroyed.
    AudioSource& source = Source("Radio");
    source.clip = drone.get();
    source.loop = true;
    source.Play();
    // The last case destroys the object, so `source` must not be touched from here on; the checks
    // read the backend and the audio system instead.
    c.switchOff(source);
    Frames(1);
    EXPECT_TRUE(backend->Playing().empty());
    EXPECT_EQ(audio->VoiceCount(), 0);
  }

  LogCapture log(runtime.Log());
  AudioSource& off = Source("Radio");
  off.clip = drone.get();
  // Switched off before it ever played, so both calls must be refused at the start, each with its
  // own warning.
  off.SetEnabled(false);
  off.Play();
  off.PlayOneShot(knock.get());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource 'Radio': cannot play while disabled or inactive"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "AudioSource 'Radio': cannot play a one-shot while disabled or inactive"));
  EXPECT_TRUE(backend->Playing().empty());
}

TEST_F(AudioSourceTest, NothingToPlayIsAWarning) {
  LogCapture log(runtime.Log());
  AudioSource& source = Source("Empty");
  source.Play();
  source.PlayOneShot(nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource 'Empty' has no clip to play"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource 'Empty': PlayOneShot was given no clip"));
  // Both calls are turned down before anything reaches the backend.
  EXPECT_TRUE(backend->Calls().empty());
  EXPECT_EQ(source.ClipLength(), 0.f);
}

TEST_F(AudioSourceTest, WithoutAnAudioSystemASourceSaysSoOnce) {
  // The fixture's audio system belongs to another runtime; this one has none.
  Runtime quiet("quiet");
  LogCapture log(quiet.Log());
  AudioSource& source = quiet.ActiveScene().CreateGameObject("Door").AddComponent<AudioSource>();
  source.PlayOneShot(knock.get());
  source.PlayOneShot(knock.get());
  // Two attempts, one warning.
  EXPECT_EQ(log.Count(LogLevel::Warning, "Audio: this runtime has no audio system; 'Door' plays nothing"), 1);
  EXPECT_FALSE(source.IsPlaying());
}

// Listener at the origin looking along +Z; sources at 1 m to 11 m.
TEST_F(AudioSourceTest, DistanceAndSpatialBlendSetGainAndDirection) {
  struct Case {
    const char* name;
    glm::vec3 position;
    float blend;
    float volume;
    float gain;
    glm::vec3 direction;
  };
  // Gain inside the range is minDistance / distance, tapered linearly to reach 0 at maxDistance.
  // The spatial blend mixes that with the full 2D level, and volume scales the result: half
  // positional at 3 m gives 0.5 + 0.5 * 0.267 = 0.633.
  const float third = 1.f / 3.f * 8.f / 10.f;  // 3 m: 1/3, tapered by (11 - 3) / (11 - 1)
  // Half of straight ahead plus half of right is (0.5, 0, 0.5), which normalises to (s, 0, s). For
  // a source right behind, the two halves cancel, and the direction must come out as zero, not as
  // NaN. A 2D source has no direction either.
  const float s = std::sqrt(0.5f);
  const Case cases[] = {
      {"2D source far away", {0, 0, 100}, 0.f, 1.f, 1.f, {0, 0, 0}},
      {"inside the minimum distance", {0, 0, 0.5f}, 1.f, 1.f, 1.f, {0, 0, 1}},
      {"3 m to the right", {3, 0, 0}, 1.f, 1.f, third, {1, 0, 0}},
      {"3 m above, at half volume", {0, 3, 0}, 1.f, 0.5f, 0.5f * third, {0, 1, 0}},
      {"at the maximum distance behind", {0, 0, -11}, 1.f, 1.f, 0.f, {0, 0, -1}},
      {"beyond the maximum distance", {0, 0, 20}, 1.f, 1.f, 0.f, {0, 0, 1}},
      {"half positional, to the right", {3, 0, 0}, 0.5f, 1.f, 0.5f + 0.5f * third, {s, 0, s}},
      {"half positional, right behind", {0, 0, -3}, 0.5f, 1.f, 0.5f + 0.5f * third, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource& source = Source("Ghost", c.position, c.blend);
    source.minDistance = 1.f;
    source.maxDistance = 11.f;
    source.volume = c.volume;
    source.PlayOneShot(drone.get());
    // Read without running a frame: gain and direction must be right from the moment the voice
    // starts. A voice exists even where the gain is 0.
    const NullAudioBackend::Voice* voice = VoiceOf("Drone");
    ASSERT_NE(voice, nullptr);
    EXPECT_NEAR(voice->settings.gain, c.gain, 1e-5f);
    EXPECT_NEAR(glm::length(voice->settings.direction - c.direction), 0.f, 1e-5f);
    // VoiceOf returns the first voice of a clip, so this one must go before the next case starts
    // its own drone.
    source.Stop();
  }
}

TEST_F(AudioSourceTest, VoicesFollowTheSourceAndTheListenerEveryFrame) {
  AudioSource& source = Source("Ghost", {0, 0, 2}, 1.f);
  source.maxDistance = 11.f;
  source.loop = true;
  source.clip = drone.get();
  source.Play();
  // 2 m away: 1/2, tapered by (11 - 2) / (11 - 1), is 0.45.
  EXPECT_NEAR(GainOf("Drone"), 0.5f * 9.f / 10.f, 1e-5f);

  source.GetTransform().SetPosition({0, 0, 5});
  Frames(1);
  EXPECT_NEAR(GainOf("Drone"), 0.2f * 6.f / 10.f, 1e-5f);

  // The listener turns to face the source's new place on its right: the sound comes from ahead.
  source.GetTransform().SetPosition({5, 0, 0});
  // A quarter turn about Y brings the listener's forward axis from +Z to +X. The direction is
  // given in the listener's own frame, so a source at +X is now at +Z.
  listener->GetTransform().SetEulerAngles({0, 90, 0});
  Frames(1);
  const glm::vec3 ahead = VoiceOf("Drone")->settings.direction;
  EXPECT_NEAR(glm::length(ahead - glm::vec3(0, 0, 1)), 0.f, 1e-4f)
      << ahead.x << " " << ahead.y << " " << ahead.z;

  // Settings go to the backend when they change, not every frame; the loop keeps an End from
  // entering the log.
  const std::size_t calls = backend->Calls().size();
  Frames(3);
  EXPECT_EQ(backend->Calls().size(), calls) << "nothing moved, nothing is sent";
}

TEST_F(AudioSourceTest, TheFirstEnabledListenerHearsAndWithNoneNothingIs) {
  // Stands exactly where the source will be, 10 m from the first listener, so the gain tells which
  // of the two hears: 0.1 * 1/10 = 0.01 for the first, 1 for this one.
  AudioListener& second = Object("Second camera", {10, 0, 0}).AddComponent<AudioListener>();
  EXPECT_EQ(AudioListener::Active(runtime), listener);
  AudioSource& source = Source("Ghost", {10, 0, 0}, 1.f);
  source.maxDistance = 11.f;
  source.clip = drone.get();
  source.loop = true;
  source.Play();
  EXPECT_NEAR(GainOf("Drone"), 0.1f * 1.f / 10.f, 1e-5f);

  listener->GetGameObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(AudioListener::Active(runtime), &second);
  EXPECT_NEAR(GainOf("Drone"), 1.f, 1e-5f);

  LogCapture log(runtime.Log());
  second.SetEnabled(false);
  Frames(1);
  EXPECT_EQ(AudioListener::Active(runtime), nullptr);
  // 0 and not -1: the voice plays on in silence, which lets it be heard again below without a new
  // Play.
  EXPECT_EQ(GainOf("Drone"), 0.f);
  source.PlayOneShot(knock.get());
  source.PlayOneShot(knock.get());
  // Both knocks go unheard, but the warning comes once.
  EXPECT_EQ(log.Count(LogLevel::Warning, "Audio: no active AudioListener; 'Knock' on 'Ghost' is not heard"),
            1);

  listener->GetGameObject().SetActive(true);
  Frames(1);
  EXPECT_NEAR(GainOf("Drone"), 0.01f, 1e-5f);
}

}  // namespace
}  // namespace sh
