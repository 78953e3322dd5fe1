// Clips as assets: loaders for .wav and .ogg, captions from sidecars, folders in name order, missing
// and broken clips as clear errors, and sources authored in prefab files.
#include "platform/audio/audio_assets.h"

#include <gtest/gtest.h>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio_classes.h"
#include "platform/audio/audio_fixture.h"
#include "platform/prefs/temp_folder.h"

namespace sh {
namespace {

// Built from the iterators, so zero bytes in the sound data are kept and do not end the string.
std::string Text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The text goes into the JSON unescaped, so it must not contain quotes or backslashes.
std::string CaptionFile(const std::string& text) {
  return R"({"kind": "record", "class": "ClipCaption", "fields": {"text": ")" + text + R"("}})";
}

class AudioAssetsTest : public test::AudioWorld {
 protected:
  AudioAssetsTest() {
    RegisterAudioClasses(runtime.Classes());
    // 4410 samples at 44100 per second make 0.1 s, the length the first test expects.
    const std::string tone = Text(test::Wav16(std::vector<std::int16_t>(4410, 1000)));  // 0.1 s
    Write("GameSounds/Hunt/Hunt10.ogg",
          test::ReadFile(std::string(SH_SOURCE_DIR) + "/tests/platform/audio/data/tone.ogg"));
    // Written after Hunt10 and before Hunt01, so a listing in name order cannot simply be the
    // order of writing.
    Write("GameSounds/Hunt/Hunt02.wav", tone);
    Write("GameSounds/Hunt/Hunt01.wav", tone);
    Write("GameSounds/Hunt/Hunt01.caption.json", CaptionFile("[heavy steps come closer]"));
    // Would come first by name if listing the folder also went into subfolders.
    Write("GameSounds/Hunt/Deeper/Hunt00.wav", tone);
    Write("GameSounds/OpenDoor.wav", tone);
    Write("GameSounds/OpenDoor.caption.json", CaptionFile("[a door creaks open]"));
    // Starts like a WAV file but has no WAVE mark, so the loader has to refuse it by its content.
    Write("GameSounds/Broken.wav", "RIFF....not a wave");
    Write("GameSounds/BadCaption.wav", tone);
    // The caption's text is a number here, so the sidecar is valid JSON with a field of the wrong
    // type.
    Write("GameSounds/BadCaption.caption.json",
          R"({"kind": "record", "class": "ClipCaption", "fields": {"text": 3}})");
    Write("AudioMixer/_Mixer.json",
          test::ReadFile(std::string(SH_SOURCE_DIR) + "/assets/AudioMixer/_Mixer.json"));
    // A pointer rather than a plain member, because the store is made only after the files above
    // are written.
    store = std::make_unique<AssetStore>(runtime, folder / "assets");
    RegisterAudioAssets(*store);
  }

  void Write(const std::string& path, const std::string& bytes) {
    test::WriteFile(folder / ("assets/" + path), bytes);
  }

  test::TempFolder folder;
  std::unique_ptr<AssetStore> store;
};

TEST_F(AudioAssetsTest, ClipsLoadWithTheirNameLengthAndCaption) {
  LogCapture log(runtime.Log());
  AudioClip* door = store->Load<AudioClip>("GameSounds/OpenDoor");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->Name(), "OpenDoor");
  EXPECT_EQ(door->Channels(), 1);
  EXPECT_EQ(door->Frequency(), 44100);
  EXPECT_FLOAT_EQ(door->Length(), 0.1f);
  EXPECT_EQ(door->Caption(), "[a door creaks open]");
  EXPECT_EQ(store->Load<AudioClip>("GameSounds/OpenDoor"), door) << "a clip loads once";
  AudioClip* ogg = store->Load<AudioClip>("GameSounds/Hunt/Hunt10");
  ASSERT_NE(ogg, nullptr);
  // Hunt10 comes from an .ogg file, so this covers the second loader. Having no sidecar is normal:
  // the clip has no caption and nothing is logged.
  EXPECT_FLOAT_EQ(ogg->Length(), 0.25f);
  EXPECT_FALSE(ogg->HasCaption());
  EXPECT_TRUE(log.Messages().empty()) << log.Messages().front().text;
}

TEST_F(AudioAssetsTest, AFolderListsItsClipsInNameOrderWithoutSidecarsOrSubfolders) {
  LogCapture log(runtime.Log());
  std::vector<std::string> names;
  for (AudioClip* clip : store->LoadAll<AudioClip>("GameSounds/Hunt")) names.push_back(clip->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Hunt01", "Hunt02", "Hunt10"}));
  // The folder is accepted with a trailing slash as well.
  EXPECT_EQ(store->LoadAll<AudioClip>("GameSounds/Hunt/")[0]->Caption(), "[heavy steps come closer]");
  EXPECT_TRUE(log.Messages().empty()) << log.Messages().front().text;
}

TEST_F(AudioAssetsTest, MissingAndBrokenClipsAreClearErrors) {
  LogCapture log(runtime.Log());
  std::string error;
  EXPECT_EQ(store->Load<AudioClip>("GameSounds/Nope", &error), nullptr);
  EXPECT_EQ(error, "no asset \"GameSounds/Nope\" (looked in assets)");
  EXPECT_EQ(store->Load<AudioClip>("GameSounds/Broken", &error), nullptr);
  EXPECT_EQ(error, "assets/GameSounds/Broken.wav: not a WAV file: no RIFF/WAVE header");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Assets: " + error));
  // The clip exists and loads, but asking for it as another type gives null and an error naming
  // both types.
  EXPECT_EQ(store->Load<AudioMixer>("GameSounds/OpenDoor", &error), nullptr);
  EXPECT_EQ(error, "GameSounds/OpenDoor is a AudioClip, not a AudioMixer");

  // A broken sidecar is reported, and the clip still plays, uncaptioned.
  log.Clear();
  AudioClip* clip = store->Load<AudioClip>("GameSounds/BadCaption");
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(clip->HasCaption());
  EXPECT_TRUE(
      log.ContainsFragment("assets/GameSounds/BadCaption.caption.json: record ClipCaption, field 'text'"));
}

TEST_F(AudioAssetsTest, SourcesAreAuthoredInPrefabFiles) {
  Write("Prefabs/Door.json",
        R"({"kind": "prefab", "root": {"name": "Door", "transform": {"position": [0, 0, 3]},
    "components": [{"class": "AudioSource", "fields": {
      "clip": "GameSounds/OpenDoor", "volume": 0.5, "loop": true, "playOnAwake": true, "spatialBlend": 1,
      "minDistance": 1, "maxDistance": 7, "output": {"mixer": "AudioMixer/_Mixer", "group": "SFX"}}}]}})");
  Write("Prefabs/Gone.json", R"({"kind": "prefab", "root": {"name": "Gone",
    "components": [{"class": "AudioSource", "fields": {"clip": "GameSounds/Nope"}}]}})");
  // A fresh store, made once the prefab files exist. It needs its own audio loaders, since they
  // are registered per store.
  AssetStore reloaded(runtime, folder / "assets");
  RegisterAudioAssets(reloaded);

  std::vector<Caption> heard;
  // Added before Instantiate, because playOnAwake starts the sound and its caption inside that
  // call.
  audio->onCaption.Add([&](const Caption& c) { heard.push_back(c); });
  GameObject* door = reloaded.Instantiate("Prefabs/Door");
  ASSERT_NE(door, nullptr);
  auto* source = door->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->IsPlaying()) << "plays on awake";
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].text, "[a door creaks open]");
  // Volume 0.5, times minDistance over distance (1/3), times a linear fade that reaches zero at
  // maxDistance (4/6), gives about 0.111.
  const float atThreeMetres = 0.5f * (1.f / 3.f) * (7.f - 3.f) / (7.f - 1.f);
  EXPECT_NEAR(GainOf("OpenDoor"), atThreeMetres, 1e-5f);

  // -20 dB is a factor of 10^(-20/20) = 0.1 on the group's output, so the expected gain drops to a
  // tenth, checked after one frame.
  reloaded.Load<AudioMixer>("AudioMixer/_Mixer")->SetFloat("SFX", -20.f);
  Frames(1);
  EXPECT_NEAR(GainOf("OpenDoor"), atThreeMetres * 0.1f, 1e-6f);
  // The clip is only 0.1 s long, so these frames are meant to outlast it.
  Frames(30);
  EXPECT_TRUE(source->IsPlaying()) << "it loops";

  std::string error;
  // Unlike a broken caption, a missing clip fails the whole prefab: the result is null, not an
  // object with a silent source.
  EXPECT_EQ(reloaded.Instantiate("Prefabs/Gone"), nullptr);
  EXPECT_EQ(reloaded.Load<GameObject>("Prefabs/Gone", &error), nullptr);
  // The message goes from the file down to the object, component and field, and ends with the
  // store's own reason.
  EXPECT_NE(error.find("assets/Prefabs/Gone.json: object 'Gone', component AudioSource, field 'clip': asset "
                       "'GameSounds/Nope': no asset \"GameSounds/Nope\""),
            std::string::npos)
      << error;
}

}  // namespace
}  // namespace sh
