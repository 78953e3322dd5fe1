// The audio manager on the shipped sounds and mixer, with a null backend: the process-wide
// instance across scene changes, the two switches in the prefs and the mixer, named sounds, and
// the ghost's clip folders.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/audio_manager.h"
#include "core/game_classes.h"
#include "core/sound_players.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_folder.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Member order matters: the prefs, the assets and the audio system are built on the runtime, so it
// is declared first and destroyed after them. The prefs also need the temporary folder to exist
// already.
class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() {
    sh::Runtime::Scope scope(runtime);
    RegisterGameClasses(runtime.Classes());
    RegisterGameLoaders(assets);
    // The raw pointer is taken before ownership moves into the audio system; the tests read the
    // recorded calls through it, and it is valid only until the destructor resets audio.
    auto null = std::make_unique<sh::NullAudioBackend>();
    backend = null.get();
    audio = std::make_unique<sh::AudioSystem>(runtime, std::move(null));
    runtime.ActiveScene().CreateGameObject("Ears").AddComponent<sh::AudioListener>();
    sh::GameObject& door = runtime.ActiveScene().CreateGameObject("Door");
    source = &door.AddComponent<sh::AudioSource>();
    source->output.mixer = assets.Load<sh::AudioMixer>("AudioMixer/_Mixer");
    source->output.group = "SFX";
  }
  ~AudioManagerTest() override { audio.reset(); }

  // Runs one frame after adding the component, so the manager has started, and has applied the
  // stored switches, by the time the caller gets it. Prefs that a test wants honoured must
  // therefore be set before this call.
  AudioManager& StartManager(const char* name = "Audio") {
    sh::Runtime::Scope scope(runtime);
    AudioManager& manager = runtime.ActiveScene().CreateGameObject(name).AddComponent<AudioManager>();
    runtime.Frame(kFrame);
    return manager;
  }
  // Counts each recorded start of the clip, whether or not it still sounds; PlayingCount on the
  // backend gives the voices playing now.
  int Starts(std::string_view clip) const {
    return static_cast<int>(std::count_if(backend->Calls().begin(), backend->Calls().end(), [&](const auto& c) {
      return c.kind == sh::NullAudioBackend::Call::Kind::Start && c.clip == clip;
    }));
  }

  sh::Runtime runtime{"audio"};
  sh::test::TempFolder folder;
  sh::PrefsStore prefs{runtime, folder.Path()};
  sh::AssetStore assets{runtime, std::filesystem::path(SH_SOURCE_DIR) / "assets"};
  sh::NullAudioBackend* backend = nullptr;
  std::unique_ptr<sh::AudioSystem> audio;
  sh::AudioSource* source = nullptr;
};

TEST_F(AudioManagerTest, TheStoredSwitchesDriveTheMixerFromTheStart) {
  struct Case {
    const char* name;
    int musicStored, sfxStored;  // -1: never stored
    float music, sfx;            // dB after start
  };
  const Case cases[] = {
      {"first run", -1, -1, 0.f, 0.f},
      {"sound effects off", -1, 0, 0.f, -80.f},
      {"music off", 0, 1, -80.f, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one prefs store, and each manager writes its keys back, so without the
    // deletes the values of one case would leak into the next.
    prefs.DeleteKey("MusicIsOn");
    prefs.DeleteKey("SFXIsOn");
    if (c.musicStored >= 0) prefs.SetInt("MusicIsOn", c.musicStored);
    if (c.sfxStored >= 0) prefs.SetInt("SFXIsOn", c.sfxStored);
    AudioManager& manager = StartManager();
    ASSERT_TRUE(manager.audioMixer);
    EXPECT_EQ(manager.audioMixer->GetFloat("Music"), c.music);
    EXPECT_EQ(manager.audioMixer->GetFloat("SFX"), c.sfx);
    // The default of -1 matches neither expected value, so a key that was not written fails here.
    // On the first run both keys must come out as 1.
    EXPECT_EQ(prefs.GetInt("MusicIsOn", -1), c.music == 0.f ? 1 : 0) << "the key exists afterwards";
    EXPECT_EQ(prefs.GetInt("SFXIsOn", -1), c.sfx == 0.f ? 1 : 0);
    EXPECT_EQ(manager.isMusicOn(), c.music == 0.f);
    EXPECT_EQ(manager.isSFXOn(), c.sfx == 0.f);
  }
}

TEST_F(AudioManagerTest, WithSoundEffectsOffNothingPlaysUntilTheyAreOnAgain) {
  prefs.SetInt("SFXIsOn", 0);
  AudioManager& manager = StartManager();
  sh::AudioClip* clip = assets.Load<sh::AudioClip>("GameSounds/ImpactWood");
  {
    sh::Runtime::Scope scope(runtime);
    manager.PlaySound(Sound::LightSwitch, *source);
    manager.PlaySound(clip, *source);
  }
  // No start may be recorded at all: turning the mixer group down to -80 dB would not be enough,
  // since the backend would still see the call.
  EXPECT_TRUE(backend->Calls().empty());
  {
    sh::Runtime::Scope scope(runtime);
    manager.SetSFXOn(true);
    manager.PlaySound(Sound::LightSwitch, *source);
    manager.PlaySound(Sound::LightSwitch, *source);  // over the first: two voices
    manager.PlaySound(clip, *source);
  }
  EXPECT_EQ(prefs.GetInt("SFXIsOn"), 1);
  EXPECT_EQ(manager.audioMixer->GetFloat("SFX"), 0.f);
  // LightSwitch was asked for three times, once while effects were off. A count of 2 shows that
  // the refused request was not kept and played later.
  EXPECT_EQ(Starts("LightSwitch"), 2);
  EXPECT_EQ(Starts("ImpactWood"), 1);
  EXPECT_EQ(backend->PlayingCount("LightSwitch"), 2);
}

// Follows the instance through four states: none before the first start, then the newest manager,
// the same one after a scene change, and none once it is destroyed.
TEST_F(AudioManagerTest, TheLastStartedIsTheInstanceAndItOutlivesTheScene) {
  EXPECT_EQ(AudioManager::instance(runtime), nullptr);
  AudioManager& first = StartManager("First");
  EXPECT_EQ(AudioManager::instance(runtime), &first);
  AudioManager& second = StartManager("Second");
  EXPECT_EQ(AudioManager::instance(runtime), &second);
  {
    sh::Runtime::Scope scope(runtime);
    runtime.ReplaceScene("Next");
  }
  runtime.Frame(kFrame);
  EXPECT_EQ(AudioManager::instance(runtime), &second);
  // The manager's object is found in the new active scene, so it was carried over and not just
  // kept alive by a pointer.
  EXPECT_NE(runtime.ActiveScene().Find("Second"), nullptr);
  {
    sh::Runtime::Scope scope(runtime);
    runtime.ActiveScene().Destroy(second.GetGameObject());
  }
  // The destruction is carried out in the frame, so the instance is checked only after it.
  runtime.Frame(kFrame);
  EXPECT_EQ(AudioManager::instance(runtime), nullptr) << "a destroyed manager is nobody's instance";
}

TEST_F(AudioManagerTest, AFolderListsItsClipsByName) {
  AudioManager& manager = StartManager();
  const std::vector<sh::AudioClip*> clips = manager.GetClipsList("GhostReplies");
  // At least three clips are required, because an empty or one-clip list would pass the sorting
  // check without proving anything.
  ASSERT_GE(clips.size(), 3u);
  EXPECT_TRUE(std::is_sorted(clips.begin(), clips.end(), [](auto* a, auto* b) { return a->Name() < b->Name(); }));
  EXPECT_TRUE(manager.GetClipsList("NoSuchFolder").empty());
}

TEST_F(AudioManagerTest, TheMusicAndSoundPlayersUseTheirOwnSources) {
  sh::Runtime::Scope scope(runtime);
  sh::GameObject& radio = runtime.ActiveScene().CreateGameObject("Radio");
  sh::AudioSource& musicSource = radio.AddComponent<sh::AudioSource>();
  Music& music = radio.AddComponent<Music>();
  Sfx& sfx = radio.AddComponent<Sfx>();
  music.musicSource = &musicSource;
  sfx.sfxSource = source;
  sh::AudioClip* theme = assets.Load<sh::AudioClip>("GameSounds/Music/MenuTheme");
  sh::AudioClip* click = assets.Load<sh::AudioClip>("GameSounds/LightSwitch");
  music.PlayMusic(theme);
  EXPECT_EQ(musicSource.clip.Get(), theme);
  EXPECT_TRUE(musicSource.IsPlaying());
  // PlaySFX sets the source's clip and plays it, while PlaySFXOneTime adds a voice of its own; the
  // same click through both gives two voices on one source.
  sfx.PlaySFX(click);
  sfx.PlaySFXOneTime(click);
  EXPECT_EQ(source->clip.Get(), click);
  EXPECT_EQ(backend->PlayingCount("LightSwitch"), 2) << "the one-shot plays over the source's own clip";
  music.StopMusic();
  sfx.StopSFX();
  EXPECT_FALSE(musicSource.IsPlaying());
  EXPECT_FALSE(source->IsPlaying());
  // This player is given no source: asking it for music must end in a warning that names its
  // object, not in a crash.
  Music& mute = runtime.ActiveScene().CreateGameObject("Mute").AddComponent<Music>();
  sh::LogCapture log(runtime.Log());
  mute.PlayMusic(theme);
  EXPECT_TRUE(log.Contains(sh::LogLevel::Warning, "Music 'Mute' has no audio source"));
}

}  // namespace
