// The sounds the game ships (made by tools/sounds): every Sound value has its clip, the ghost's
// folders hold several clips, every phrase exists in every voice set, and every clip loads, is
// 44.1 kHz, peaks at or below -1 dBFS, is mono unless it is music, carries a caption, and loops
// without a seam where it is meant to loop.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "core/game_types.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/audio_assets.h"
#include "platform/audio/audio_classes.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/runtime.h"

namespace sh {
namespace {

// The game's Phrase values; their clips are "PhrasesSound/<voice set>/<name>".
constexpr const char* kPhrases[] = {"GiveMeASign", "AreYouAngry"};
// One voice set per character sex tag (the skins' `_sex`).
const std::set<std::string> kVoiceSets = {"Female", "Male"};
// Clips that authored sources play on a loop.
constexpr const char* kLoops[] = {"GameSounds/Truck_Engine",  "GameSounds/RadioStatic",
                                  "GameSounds/EMF_crackle",   "GameSounds/ExorcismBackground",
                                  "GameSounds/HouseAmbience", "GameSounds/Music/MenuTheme"};

const std::filesystem::path kAssets = std::filesystem::path(SH_SOURCE_DIR) / "assets";

class GameSoundsTest : public ::testing::Test {
 protected:
  GameSoundsTest() {
    RegisterAudioClasses(runtime.Classes());
    RegisterAudioAssets(store);
  }
  AudioClip* Clip(const std::string& path) {
    std::string error;
    AudioClip* clip = store.Load<AudioClip>(path, &error);
    EXPECT_NE(clip, nullptr) << error;
    return clip;
  }

  Runtime runtime{"sounds"};
  AssetStore store{runtime, kAssets};
};

float PeakOf(const AudioClip& clip) {
  int peak = 0;
  for (std::int16_t s : clip.Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<float>(peak) / 32768.f;
}

// A Sound value's name is its clip's name under "GameSounds/".
TEST_F(GameSoundsTest, EverySoundValueHasItsClip) {
  for (::Sound sound : AllValues<::Sound>()) {
    const std::string name(NameOf(sound));
    SCOPED_TRACE(name);
    AudioClip* clip = Clip("GameSounds/" + name);
    if (clip) {
      EXPECT_EQ(clip->Name(), name);
    }
  }
}

TEST_F(GameSoundsTest, TheGhostsFoldersHoldSeveralClipsEach) {
  for (const char* folder : {"GhostHunt", "GhostPreHunt", "GhostScreams", "GhostReplies"}) {
    SCOPED_TRACE(folder);
    const std::vector<AudioClip*> clips = store.LoadAll<AudioClip>(std::string("GameSounds/") + folder);
    EXPECT_GE(clips.size(), 3u);
    EXPECT_TRUE(std::is_sorted(clips.begin(), clips.end(),
                               [](const AudioClip* a, const AudioClip* b) { return a->Name() < b->Name(); }));
  }
}

TEST_F(GameSoundsTest, EveryPhraseExistsInEveryVoiceSet) {
  std::set<std::string> sets;
  for (const auto& entry : std::filesystem::directory_iterator(kAssets / "PhrasesSound"))
    if (entry.is_directory()) sets.insert(entry.path().filename().string());
  EXPECT_EQ(sets, kVoiceSets);
  for (const std::string& set : sets) {
    for (const char* phrase : kPhrases) {
      SCOPED_TRACE(set + "/" + phrase);
      if (AudioClip* clip = Clip("PhrasesSound/" + set + "/" + phrase)) {
        EXPECT_GT(clip->Length(), 0.5f);
      }
    }
  }
}

TEST_F(GameSoundsTest, EveryShippedClipIsCleanCaptionedAndSmall) {
  std::uintmax_t bytes = 0;
  int clips = 0;
  for (const char* root : {"GameSounds", "PhrasesSound"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets / root)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".wav" && extension != ".ogg") continue;
      bytes += entry.file_size();
      ++clips;
      std::string path = entry.path().lexically_relative(kAssets).replace_extension().generic_string();
      SCOPED_TRACE(path);
      AudioClip* clip = Clip(path);
      if (!clip) continue;
      EXPECT_EQ(clip->Frequency(), 44100);
      EXPECT_EQ(clip->Channels(), path.starts_with("GameSounds/Music/") ? 2 : 1);
      EXPECT_LE(20.f * std::log10(PeakOf(*clip)), -0.95f) << "peaks at -1 dBFS at most";
      EXPECT_GE(20.f * std::log10(PeakOf(*clip)), -4.f) << "normalised, not left quiet";
      EXPECT_TRUE(clip->HasCaption());
      EXPECT_TRUE(clip->Caption().size() > 2 && clip->Length() > 0.02f && clip->Length() < 40.f);
    }
  }
  EXPECT_GT(clips, 40);
  EXPECT_LT(bytes, 4u * 1024 * 1024) << "the shipped sounds stay small";
}

// A loop's last sample leads into its first as smoothly as its samples follow one another.
TEST_F(GameSoundsTest, LoopsJoinWithoutASeam) {
  for (const char* path : kLoops) {
    SCOPED_TRACE(path);
    AudioClip* clip = Clip(path);
    if (!clip) continue;
    const auto samples = clip->Samples();
    const std::size_t channels = static_cast<std::size_t>(clip->Channels());
    int largestStep = 0;
    for (std::size_t i = channels; i < samples.size(); ++i)
      largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - channels]));
    for (std::size_t c = 0; c < channels; ++c) {
      const int seam = std::abs(samples[c] - samples[samples.size() - channels + c]);
      EXPECT_LE(seam, largestStep / 2) << "channel " << c;
    }
  }
}

}  // namespace
}  // namespace sh
