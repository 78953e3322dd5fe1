/*
 * Plays clips while the effects switch is on, and keeps the music and effects switches in step
 * between the saved preferences and the mixer. Start makes this manager the runtime's instance,
 * loads the mixer and sends each stored switch back through its setter. The switch state lives in
 * the preferences alone, so each query reads them again.
 */
#include "core/audio_manager.h"

#include <string>

#include "platform/assets/asset_store.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs_store.h"

SH_DESCRIBE(AudioManager) {}

namespace {
// The runtime's process-wide manager: the one that started last.
struct AudioManagerInstance {
  sh::Ref<AudioManager> manager;
};

// The mixer's volume for a switch: 20 log10(1) and 20 log10(0.0001).
constexpr float kOnDecibels = 0.f;
// Silence has no finite decibel value, as log10(0) is minus infinity, so off is a ten-thousandth
// of full amplitude: 20 x -4 = -80.
constexpr float kOffDecibels = -80.f;
}  // namespace

AudioManager* AudioManager::instance(sh::Runtime& runtime) {
  return runtime.HasGlobal<AudioManagerInstance>() ? runtime.Global<AudioManagerInstance>().manager.Get() : nullptr;
}

void AudioManager::Start() {
  sh::Runtime& runtime = GetRuntime();
  runtime.Global<AudioManagerInstance>().manager = this;
  if (sh::AssetStore* assets = sh::AssetStore::Of(runtime)) {
    audioMixer = assets->Load<sh::AudioMixer>(mixerPath);
  } else {
    runtime.Log().Warning("AudioManager: no asset store; no mixer, no clips");
  }
  // Must follow the mixer's loading, because WriteSwitch passes over a null mixer. On a first run
  // this also stores the default 1.
  SetMusicOn(isMusicOn());
  SetSFXOn(isSFXOn());
  GetScene().DontDestroyOnLoad(GetTransform().Root().GetGameObject());
}

bool AudioManager::ReadSwitch(std::string_view key) {
  sh::PrefsStore* prefs = sh::PrefsStore::Of(GetRuntime());
  // Only a stored 1 means on; any other number reads as off. Without a preferences store the
  // switch reads as on.
  return !prefs || prefs->GetInt(key, 1) == 1;
}

// The two halves are independent: without a mixer the choice is still stored, and without
// preferences the volume still changes.
void AudioManager::WriteSwitch(std::string_view key, std::string_view parameter, bool on) {
  if (audioMixer) audioMixer->SetFloat(parameter, on ? kOnDecibels : kOffDecibels);
  if (sh::PrefsStore* prefs = sh::PrefsStore::Of(GetRuntime())) {
    prefs->SetInt(key, on ? 1 : 0);
  } else {
    GetRuntime().Log().Warning("AudioManager: no PrefsStore; the {0} switch is not kept", parameter);
  }
}

bool AudioManager::isMusicOn() { return ReadSwitch(musicKey); }
void AudioManager::SetMusicOn(bool on) { WriteSwitch(musicKey, "Music", on); }
bool AudioManager::isSFXOn() { return ReadSwitch(sfxKey); }
void AudioManager::SetSFXOn(bool on) { WriteSwitch(sfxKey, "SFX", on); }

void AudioManager::PlaySound(Sound sound, sh::AudioSource& source) {
  if (!isSFXOn()) return;
  sh::AssetStore* assets = sh::AssetStore::Of(GetRuntime());
  // The asset's name must match the text NameOf gives for the sound, or the lookup finds no clip.
  sh::AudioClip* clip = assets ? assets->Load<sh::AudioClip>(std::string(defaultPath) + std::string(NameOf(sound)))
                               : nullptr;
  if (!clip) {
    GetRuntime().Log().Warning("AudioManager: no clip for the sound {0}", sound);
    return;
  }
  source.PlayOneShot(clip);
}

void AudioManager::PlaySound(sh::AudioClip* clip, sh::AudioSource& source) {
  if (isSFXOn()) source.PlayOneShot(clip);
}

std::vector<sh::AudioClip*> AudioManager::GetClipsList(std::string_view folderName) {
  sh::AssetStore* assets = sh::AssetStore::Of(GetRuntime());
  // Callers must be ready for an empty list.
  if (!assets) return {};
  return assets->LoadAll<sh::AudioClip>(std::string(defaultPath) + std::string(folderName) + "/");
}
