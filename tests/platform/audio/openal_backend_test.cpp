// OpenAL Soft with no sound device: the backend falls back to the silent loopback output, says so
// once, and mixes every voice on the frame clock until the clip's end.
#include "platform/audio/openal_backend.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_fixture.h"
#include "platform/audio/audio_output.h"

namespace sh {
namespace {

class OpenAlTest : public ::testing::Test {
 protected:
  OpenAlTest() {
    listener = &runtime.ActiveScene().CreateGameObject("Ears").AddComponent<AudioListener>();
    // A device name no machine has: what a machine with no sound device meets.
    auto opened = OpenAudioBackend(runtime.Log(), AudioOutput::Device, "Shadow Hill Test Speaker");
    openal = dynamic_cast<OpenAlBackend*>(opened.get());
    audio = std::make_unique<AudioSystem>(runtime, std::move(opened));
  }

  Runtime runtime{"openal"};
  LogCapture log{runtime.Log()};
  AudioListener* listener = nullptr;
  OpenAlBackend* openal = nullptr;
  std::unique_ptr<AudioSystem> audio;
};

TEST_F(OpenAlTest, WithNoDeviceAClipPlaysThroughTheLoopbackOutputToItsEnd) {
  ASSERT_NE(openal, nullptr) << "OpenAL Soft is there, so the null backend is not used";
  EXPECT_TRUE(openal->IsLoopback());
  EXPECT_EQ(audio->Backend().Name(), "OpenAL Soft (silent loopback)");
  EXPECT_EQ(log.Messages().size(), 1u);
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning,
                   "Audio: no sound device named 'Shadow Hill Test Speaker'; OpenAL Soft mixes to its "
                   "silent loopback output instead"));

  auto clip = test::MakeClip("Knock", 0.25f);  // 11025 samples: 15 frames of 1/60 s
  AudioSource& source = runtime.ActiveScene().CreateGameObject("Door").AddComponent<AudioSource>();
  source.clip = clip.get();
  source.Play();
  int frames = 0;
  for (; frames < 14; ++frames) {
    runtime.Frame(test::kFrame);
    ASSERT_TRUE(source.IsPlaying()) << "after frame " << frames + 1;
    ASSERT_GT(openal->LastPeak(), 0.2f) << "the tone is mixed, frame " << frames + 1;
  }
  while (source.IsPlaying() && frames < 20) {
    runtime.Frame(test::kFrame);
    ++frames;
  }
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_LE(frames, 16) << "the voice ends with its clip";
  runtime.Frame(test::kFrame);
  EXPECT_EQ(openal->LastPeak(), 0.f) << "silence once the clip has ended";
  EXPECT_EQ(audio->VoiceCount(), 0);
}

TEST_F(OpenAlTest, LoopsStereoClipsQuietVoicesAndStopsMixOnTheLoopback) {
  ASSERT_NE(openal, nullptr);
  auto stereo = std::make_unique<AudioClip>("Theme", test::Tone(0.1f, 2, 22050));
  auto quiet = test::MakeClip("Hum", 0.1f);
  AudioSource& music = runtime.ActiveScene().CreateGameObject("Music").AddComponent<AudioSource>();
  music.clip = stereo.get();
  music.loop = true;
  music.Play();
  runtime.Run(30, test::kFrame);
  EXPECT_TRUE(music.IsPlaying()) << "a loop runs past its clip";
  const float loud = openal->LastPeak();
  EXPECT_GT(loud, 0.3f);

  music.volume = 0.25f;
  runtime.Run(2, test::kFrame);  // OpenAL glides to a new gain within the first frame
  EXPECT_NEAR(openal->LastPeak(), loud * 0.25f, loud * 0.05f) << "the gain reaches the mixer";

  music.Stop();
  runtime.Frame(test::kFrame);
  EXPECT_EQ(openal->LastPeak(), 0.f);

  // A positional voice to the side still mixes (panned), and a clip destroyed after it ends is let go.
  AudioSource& side = runtime.ActiveScene().CreateGameObject("Side").AddComponent<AudioSource>();
  side.spatialBlend = 1.f;
  side.GetTransform().SetPosition({0.5f, 0, 0});
  side.PlayOneShot(quiet.get());
  runtime.Frame(test::kFrame);
  EXPECT_GT(openal->LastPeak(), 0.1f);
  runtime.Run(10, test::kFrame);
  EXPECT_FALSE(side.IsPlaying());
  EXPECT_EQ(openal->BufferCount(), 2);
  quiet.reset();
  runtime.Frame(test::kFrame);
  EXPECT_EQ(openal->BufferCount(), 1);
  EXPECT_EQ(log.Messages().size(), 1u) << log.Messages().back().text;
}

}  // namespace
}  // namespace sh
