// Captions: a captioned clip that starts where the listener can hear it raises onCaption once, with
// the text and where the sound is; one the listener cannot hear raises nothing.
#include <gtest/gtest.h>

#include "platform/audio/audio_fixture.h"

namespace sh {
namespace {

class CaptionsTest : public test::AudioWorld {
 protected:
  CaptionsTest() {
    // Keeps a copy of each caption in the order raised, so the tests can look at them after the
    // call that caused them.
    audio->onCaption.Add([this](const Caption& c) { heard.push_back(c); });
  }

  std::vector<Caption> heard;
  std::unique_ptr<AudioClip> slam = test::MakeClip("GhostCloseDoor", 0.5f, "[door slams upstairs]");
  std::unique_ptr<AudioClip> hum = test::MakeClip("Hum", 0.5f);
};

TEST_F(CaptionsTest, ACaptionIsRaisedWhenTheListenerCanHearTheClipStart) {
  struct Case {
    const char* name;
    glm::vec3 position;
    float blend;
    float volume;
    float volumeScale;
    bool captioned;
    bool raised;
  };
  // Hearing distance is maxDistance and includes its edge: at 10 m the taper has already brought
  // the gain to 0, yet the caption is raised. Beyond it, a half positional source still counts as
  // heard through its 2D share. A volume or one-shot scale of 0 silences any source.
  const Case cases[] = {
      {"2D source far away", {0, 0, 100}, 0.f, 1.f, 1.f, true, true},
      {"positional, within hearing distance", {0, 0, 5}, 1.f, 1.f, 1.f, true, true},
      {"positional, at hearing distance", {0, 0, 10}, 1.f, 1.f, 1.f, true, true},
      {"positional, beyond hearing distance", {0, 0, 15}, 1.f, 1.f, 1.f, true, false},
      {"half positional, beyond hearing distance", {0, 0, 15}, 0.5f, 1.f, 1.f, true, true},
      {"silent source", {0, 0, 1}, 1.f, 0.f, 1.f, true, false},
      {"silent one-shot", {0, 0, 1}, 1.f, 1.f, 0.f, true, false},
      {"clip without caption", {0, 0, 1}, 1.f, 1.f, 1.f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    AudioSource& source = Source("Upstairs", c.position, c.blend);
    source.maxDistance = 10.f;
    source.volume = c.volume;
    source.PlayOneShot(c.captioned ? slam.get() : hum.get(), c.volumeScale);
    // No frame runs first, so the caption must be raised within PlayOneShot itself. The assertion
    // also guards heard[0] below.
    ASSERT_EQ(heard.size(), c.raised ? 1u : 0u);
    if (!c.raised) continue;
    EXPECT_EQ(heard[0].text, "[door slams upstairs]");
    EXPECT_EQ(heard[0].clip, "GhostCloseDoor");
    EXPECT_EQ(heard[0].source.Get(), &source);
    EXPECT_EQ(heard[0].position, c.position);
    EXPECT_FLOAT_EQ(heard[0].distance, glm::length(c.position));
    // Any positional share here points straight ahead, as the sources lie on +Z; a 2D source
    // reports no direction, though position and distance are still filled in.
    EXPECT_EQ(heard[0].direction, c.blend > 0.f ? glm::vec3(0, 0, 1) : glm::vec3(0.f));
  }
}

TEST_F(CaptionsTest, ALoopIsCaptionedWhenItStartsNotEveryTimeAroundNorWithNoListener) {
  AudioSource& source = Source("Hall", {2, 0, 0}, 1.f);
  source.clip = slam.get();
  source.loop = true;
  source.Play();
  // 2 s, four times around the 0.5 s clip.
  Frames(120);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].direction, glm::vec3(1, 0, 0)) << "the sound is on the listener's right";

  listener->SetEnabled(false);
  // Restarts the voice, which would raise a second caption if anyone listened.
  source.Play();
  EXPECT_EQ(heard.size(), 1u) << "nobody listens";
}

}  // namespace
}  // namespace sh
