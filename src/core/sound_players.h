#pragma once
// Two small players that authored content binds to its controls or animation events: music on one
// source, and sound effects on another. No code of the game calls them.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"

class Music : public sh::Behaviour {
  SH_CLASS(Music, sh::Behaviour)

  // Authored.
  sh::Ref<sh::AudioSource> musicSource;

  // Puts `clip` on the music source and plays it.
  void PlayMusic(sh::AudioClip* clip);
  void StopMusic();
};

class Sfx : public sh::Behaviour {
  SH_CLASS(Sfx, sh::Behaviour)

  // Authored.
  sh::Ref<sh::AudioSource> sfxSource;

  // Plays `clip` once, over whatever the source plays.
  void PlaySFXOneTime(sh::AudioClip* clip);
  // Puts `clip` on the source and plays it.
  void PlaySFX(sh::AudioClip* clip);
  void StopSFX();
};
