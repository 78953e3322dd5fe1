#pragma once
// AudioSource: a place sounds come from. `Play` plays `clip` on the source's own voice (again from
// the start when it already plays); `PlayOneShot` plays any clip once on a voice of its own, on top
// of whatever the source is playing; `Stop` ends every voice of the source. Volume, loop, spatial
// blend, distances and the mixer output are read every frame, so changes apply to voices that play.
//
// Spatial blend 0 is a sound with no place (heard alike everywhere); 1 is fully positional: full
// volume within `minDistance`, fading with distance and silent from `maxDistance` on, which is
// therefore the source's hearing distance. Values between mix the two.
//
// A disabled source or one on an inactive object plays nothing (a warning says so); disabling or
// destroying a source stops it. Sources play through the runtime's AudioSystem.

#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/behaviour.h"

namespace sh {

class AudioSource : public Behaviour {
  SH_CLASS(AudioSource, Behaviour)

 public:
  Ref<AudioClip> clip;
  float volume = 1.f;        // 0..1
  bool loop = false;         // for Play only; one-shots never loop
  bool playOnAwake = false;  // plays `clip` whenever the source is enabled
  float spatialBlend = 0.f;  // 0..1
  float minDistance = 1.f;   // metres
  float maxDistance = 500.f;
  AudioMixerOutput output;

  void Play();
  // A null clip is refused with a warning.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.f);
  void Stop();
  // True while any voice of the source plays.
  bool IsPlaying() const { return !voices_.empty(); }
  // Seconds of `clip`; 0 with none.
  float ClipLength() const;
  // Where `maxDistance` applies (fully positional), else unlimited.
  bool IsHeardFrom(float distance) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  bool CanPlay(const char* what);

  std::vector<VoiceId> voices_;
  VoiceId mainVoice_ = 0;
  bool warnedGroup_ = false;
};

}  // namespace sh
