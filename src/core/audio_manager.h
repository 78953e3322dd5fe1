#pragma once
// The one place that plays the game's named sound effects, and the music and sound-effect switches.
// An AudioManager lives on an object that survives scene changes; the one that started last is the
// runtime's instance (AudioManager::instance), which doors, switches, tools and the ghost play
// through. The switches persist in the PrefsStore ("MusicIsOn", "SFXIsOn") and drive the mixer's
// exposed "Music" and "SFX" volumes (0 dB on, -80 dB off).

#include <string>
#include <string_view>
#include <vector>

#include "core/game_types.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"

namespace sh {
class Runtime;
}

class AudioManager : public sh::Behaviour {
  SH_CLASS(AudioManager, sh::Behaviour)

  static constexpr std::string_view defaultPath = "GameSounds/";
  static constexpr std::string_view mixerPath = "AudioMixer/_Mixer";
  static constexpr std::string_view musicKey = "MusicIsOn";
  static constexpr std::string_view sfxKey = "SFXIsOn";

  // The manager that started last in `runtime`; null before one started or once it is destroyed.
  static AudioManager* instance(sh::Runtime& runtime);

  // Loaded from "AudioMixer/_Mixer" when the manager starts.
  sh::Ref<sh::AudioMixer> audioMixer;

  // The stored switch (1 when never stored).
  bool isMusicOn();
  // Sets the mixer's "Music" to 0 dB or -80 dB, then stores 1 or 0 under "MusicIsOn".
  void SetMusicOn(bool on);
  bool isSFXOn();
  void SetSFXOn(bool on);

  // With sound effects on, plays the clip "GameSounds/<sound>" once on `source`, over whatever it
  // plays already. A clip that does not load is logged and nothing plays.
  void PlaySound(Sound sound, sh::AudioSource& source);
  // With sound effects on, plays `clip` once on `source`.
  void PlaySound(sh::AudioClip* clip, sh::AudioSource& source);
  // Every clip in "GameSounds/<folderName>/", by clip name.
  std::vector<sh::AudioClip*> GetClipsList(std::string_view folderName);

 protected:
  void Start() override;

 private:
  bool ReadSwitch(std::string_view key);
  void WriteSwitch(std::string_view key, std::string_view parameter, bool on);
};
