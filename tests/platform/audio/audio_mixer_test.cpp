// The mixer: exposed parameters in decibels reach the sources routed to their groups and the groups
// below them; mixer files that do not hold together are refused, naming the group.
#include <gtest/gtest.h>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio_assets.h"
#include "platform/audio/audio_classes.h"
#include "platform/audio/audio_fixture.h"
#include "platform/prefs/temp_folder.h"

namespace sh {
namespace {

// Each parent is named before its children, as the loader demands. -6.0206 dB is 20 * log10(0.5),
// so SFX halves what passes through it. Ghost has neither a volume nor an exposed name: it shows
// what a group merely inherits, two levels below Master.
constexpr const char* kNestedMixer = R"({"kind": "record", "class": "AudioMixer", "fields": {"groups": [
  {"name": "Master", "exposedAs": "Master"},
  {"name": "Music", "parent": "Master", "exposedAs": "Music"},
  {"name": "SFX", "parent": "Master", "volume": -6.0206, "exposedAs": "SFX"},
  {"name": "Ghost", "parent": "SFX"}]}})";

// Puts kNestedMixer on disk in a temporary folder and opens a store on it, so the tests load the
// mixer through the same asset path as any other record. The AudioWorld base is built first, which
// is why the constructor can already use `runtime`.
class AudioMixerTest : public test::AudioWorld {
 protected:
  AudioMixerTest() {
    RegisterAudioClasses(runtime.Classes());
    test::WriteFile(folder / "assets/AudioMixer/Nested.json", kNestedMixer);
    store = std::make_unique<AssetStore>(runtime, folder / "assets");
    RegisterAudioAssets(*store);
  }

  // Routes the source before Play, so its first voice already starts in the group. It loops so
  // that the voice is still there to measure however many frames a test runs. The source keeps a
  // plain pointer to the clip, which the fixture owns.
  AudioSource& Routed(const std::string& name, AudioMixer* mixer, const std::string& group, AudioClip& clip) {
    AudioSource& source = Source(name);
    source.output.mixer = mixer;
    source.output.group = group;
    source.clip = &clip;
    source.loop = true;
    source.Play();
    return source;
  }

  // Declared before the store, so the folder is destroyed after it.
  test::TempFolder folder;
  std::unique_ptr<AssetStore> store;
  // GainOf finds voices by clip name, so each source under test gets a clip of its own.
  std::unique_ptr<AudioClip> music = test::MakeClip("Theme", 1.f);
  std::unique_ptr<AudioClip> door = test::MakeClip("OpenDoor", 1.f);
  std::unique_ptr<AudioClip> moan = test::MakeClip("Moan", 1.f);
  std::unique_ptr<AudioClip> plain = test::MakeClip("Plain", 1.f);
};

TEST_F(AudioMixerTest, ExposedDecibelsReachTheRoutedSourcesAndTheGroupsBelow) {
  AudioMixer* mixer = store->Load<AudioMixer>("AudioMixer/Nested");
  ASSERT_NE(mixer, nullptr);
  // The names come in file order, and Ghost is absent because it exposes nothing.
  EXPECT_EQ(mixer->ExposedParameters(), (std::vector<std::string>{"Master", "Music", "SFX"}));
  Routed("Menu", mixer, "Music", *music);
  Routed("Door", mixer, "SFX", *door);
  Routed("Ghost", mixer, "Ghost", *moan);
  // Not looped, but the six frames below take 0.1 s of its 1 s.
  Source("Plain").PlayOneShot(plain.get());

  // One change to the mixer and the gains expected after it; a null parameter changes nothing.
  struct Step {
    const char* parameter;
    float decibels;
    float music, door, moan;
  };
  // The steps add up, as each keeps the settings of those before it. Decibels become gain by
  // 10^(dB / 20) and multiply up the tree: with Music at -20 dB (0.1) and Master at -6.0206 dB
  // (0.5) the theme plays at 0.05. Setting SFX to 0 replaces its authored volume instead of adding
  // to it, hence 1 and not 0.5.
  const Step steps[] = {
      {nullptr, 0.f, 1.f, 0.5f, 0.5f},  // as authored: SFX at -6 dB
      {"SFX", 0.f, 1.f, 1.f, 1.f},
      {"SFX", -80.f, 1.f, 1e-4f, 1e-4f},  // the game's "off"
      {"Music", -20.f, 0.1f, 1e-4f, 1e-4f},
      {"Master", -6.0206f, 0.05f, 0.5e-4f, 0.5e-4f},  // the top group scales everything below it
      {"Music", 0.f, 0.5f, 0.5e-4f, 0.5e-4f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.parameter ? std::string(step.parameter) + " " + std::to_string(step.decibels)
                                : "authored");
    if (step.parameter) {
      ASSERT_TRUE(mixer->SetFloat(step.parameter, step.decibels));
      EXPECT_FLOAT_EQ(*mixer->GetFloat(step.parameter), step.decibels);
    }
    // The voices are already playing, so a frame must pass for the new levels to reach them.
    Frames(1);
    // The tolerance is 0.1 % of the expected gain. A fixed one wide enough for 0.5 would let
    // 0.5e-4 pass as silence.
    EXPECT_NEAR(GainOf("Theme"), step.music, step.music * 1e-3f);
    EXPECT_NEAR(GainOf("OpenDoor"), step.door, step.door * 1e-3f);
    EXPECT_NEAR(GainOf("Moan"), step.moan, step.moan * 1e-3f);
    EXPECT_FLOAT_EQ(GainOf("Plain"), 1.f) << "an unrouted source follows no group";
  }
}

TEST_F(AudioMixerTest, ParametersAreHeldToTheirRangeAndUnknownOnesChangeNothing) {
  AudioMixer* mixer = store->Load<AudioMixer>("AudioMixer/Nested");
  ASSERT_NE(mixer, nullptr);
  // Out-of-range values are clamped to -80 and 20 dB and still count as set. NaN has no nearest
  // bound, so it is refused and the last value, 20, stays.
  EXPECT_TRUE(mixer->SetFloat("Music", -300.f));
  EXPECT_EQ(mixer->GetFloat("Music"), -80.f);
  EXPECT_TRUE(mixer->SetFloat("Music", 45.f));
  EXPECT_EQ(mixer->GetFloat("Music"), 20.f);
  EXPECT_FALSE(mixer->SetFloat("Music", std::nanf("")));
  EXPECT_EQ(mixer->GetFloat("Music"), 20.f);
  EXPECT_FALSE(mixer->SetFloat("Ghost", 0.f)) << "a group that is not exposed";
  EXPECT_FALSE(mixer->SetFloat("", 0.f));
  EXPECT_FALSE(mixer->GetFloat("Voices").has_value());
  // An unknown group has unity gain, which leaves a source routed to it unchanged.
  EXPECT_FLOAT_EQ(mixer->GroupGain("Nowhere"), 1.f);
}

TEST_F(AudioMixerTest, ASourceRoutedToAMissingGroupPlaysUnroutedAndSaysSo) {
  AudioMixer* mixer = store->Load<AudioMixer>("AudioMixer/Nested");
  ASSERT_NE(mixer, nullptr);
  // Makes a wrong fallback visible: a source that fell back to Master would play at 0.1, while an
  // unrouted one plays at 1.
  mixer->SetFloat("Master", -20.f);
  LogCapture log(runtime.Log());
  AudioSource& source = Routed("Door", mixer, "Doors", *door);
  // Routed has already called Play once; this second start must not repeat the warning.
  source.Play();
  EXPECT_EQ(
      log.Count(LogLevel::Warning, "AudioSource 'Door': the mixer has no group 'Doors'; it plays unrouted"),
      1);
  EXPECT_FLOAT_EQ(GainOf("OpenDoor"), 1.f);
}

TEST_F(AudioMixerTest, TheShippedMixerExposesMusicAndSfx) {
  // A second store on the same runtime, this one over the assets of the source tree. The fixture
  // has already registered the audio classes with the runtime, so just the asset loaders are
  // added.
  AssetStore shipped(runtime, std::filesystem::path(SH_SOURCE_DIR) / "assets");
  RegisterAudioAssets(shipped);
  AudioMixer* mixer = shipped.Load<AudioMixer>("AudioMixer/_Mixer");
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->ExposedParameters(), (std::vector<std::string>{"Music", "SFX"}));
  EXPECT_EQ(mixer->GetFloat("Music"), 0.f);
  EXPECT_EQ(mixer->GetFloat("SFX"), 0.f);
  Routed("Radio", mixer, "SFX", *door);
  mixer->SetFloat("SFX", -80.f);
  Frames(1);
  EXPECT_NEAR(GainOf("OpenDoor"), 1e-4f, 1e-7f);
}

TEST(AudioMixerFile, AMixerThatDoesNotHoldTogetherIsRefusedNamingTheGroup) {
  struct Case {
    const char* name;
    const char* groups;
    const char* error;
  };
  // A parent must come earlier in the list, a single rule that also shuts out self-parenting and
  // cycles. Indices in the messages count from 0, so 'groups[1]' is the second group.
  const Case cases[] = {
      {"unknown parent", R"([{"name": "Master"}, {"name": "Music", "parent": "Mastr"}])",
       "field 'groups[1].parent': 'Mastr' is not a group named before 'Music'"},
      {"parent named after", R"([{"name": "Music", "parent": "Master"}, {"name": "Master"}])",
       "field 'groups[0].parent': 'Master' is not a group named before 'Music'"},
      {"own parent", R"([{"name": "Music", "parent": "Music"}])",
       "field 'groups[0].parent': 'Music' is not a group named before 'Music'"},
      {"two groups of one name", R"([{"name": "SFX"}, {"name": "SFX"}])",
       "field 'groups[1].name': a second group named 'SFX'"},
      {"nameless group", R"([{"volume": 0}])", "field 'groups[0].name': a group needs a name"},
      {"two exposed of one name", R"([{"name": "A", "exposedAs": "X"}, {"name": "B", "exposedAs": "X"}])",
       "field 'groups[1].exposedAs': a second parameter exposed as 'X'"},
      {"volume out of range", R"([{"name": "A", "volume": 40}])",
       "field 'groups[0].volume': a volume lies between -80 and 20 dB"},
      {"unknown member", R"([{"name": "A", "gain": 1}])", "unknown field 'gain' of AudioMixerGroup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Folder, runtime and store are new for each case, so nothing loaded for an earlier Bad.json
    // can answer for this one.
    test::TempFolder folder;
    // The case supplies the groups array alone; the closing "}}" ends `fields` and the record.
    test::WriteFile(
        folder / "assets/AudioMixer/Bad.json",
        std::string(R"({"kind": "record", "class": "AudioMixer", "fields": {"groups": )") + c.groups + "}}");
    Runtime runtime("mixer");
    RegisterAudioClasses(runtime.Classes());
    AssetStore store(runtime, folder / "assets");
    std::string error;
    EXPECT_EQ(store.Load<AudioMixer>("AudioMixer/Bad", &error), nullptr);
    // The message has to name the file and the record as well as the reason, so the two parts are
    // looked for separately.
    EXPECT_NE(error.find("assets/AudioMixer/Bad.json: record AudioMixer, "), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace sh
