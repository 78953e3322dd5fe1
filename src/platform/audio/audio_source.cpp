/*
 * Turns play and stop requests on a game object into voices of the runtime's AudioSystem. Play and
 * PlayOneShot refuse a missing clip first, then ask CanPlay, which must succeed before
 * AudioSystem::Of may be dereferenced. The system, as a friend, writes new voice ids into voices_
 * and mainVoice_ and removes them when voices end; Stop empties both at once.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace sh {
namespace {

// Marks a runtime that was told it has no audio system, so it is told once.
struct NoAudioSystemWarned {
  bool warned = false;
};

}  // namespace

SH_DESCRIBE(AudioSource) {
  d.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("output", &AudioSource::output);
}

bool AudioSource::CanPlay(const char* what) {
  if (!IsActiveAndEnabled()) {
    GetRuntime().Log().Warning("AudioSource '{0}': cannot {1} while disabled or inactive", Name(), what);
    return false;
  }
  if (!AudioSystem::Of(GetRuntime())) {
    bool& warned = GetRuntime().Global<NoAudioSystemWarned>().warned;
    if (!warned)
      GetRuntime().Log().Warning("Audio: this runtime has no audio system; '{0}' plays nothing", Name());
    warned = true;
    return false;
  }
  return true;
}

void AudioSource::Play() {
  AudioClip* toPlay = clip.Get();
  if (!toPlay) {
    GetRuntime().Log().Warning("AudioSource '{0}' has no clip to play", Name());
    return;
  }
  if (!CanPlay("play")) return;
  // Only the main voice is replaced; one-shots keep sounding. The system's Stop also resets
  // mainVoice_, so it stays 0 if the new voice cannot start.
  if (mainVoice_) AudioSystem::Of(GetRuntime())->Stop(mainVoice_);
  AudioSystem::Of(GetRuntime())->Play(*this, *toPlay, 1.f, true);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot) {
    GetRuntime().Log().Warning("AudioSource '{0}': PlayOneShot was given no clip", Name());
    return;
  }
  if (CanPlay("play a one-shot")) AudioSystem::Of(GetRuntime())->Play(*this, *oneShot, volumeScale, false);
}

void AudioSource::Stop() {
  // Stopping a voice makes the system erase its id from voices_, which would invalidate the loop's
  // iterators; the swap gives the loop a list of its own.
  std::vector<VoiceId> ending;
  ending.swap(voices_);
  mainVoice_ = 0;
  if (AudioSystem* system = AudioSystem::Of(GetRuntime()))
    for (VoiceId voice : ending) system->Stop(voice);
}

float AudioSource::ClipLength() const {
  return clip ? clip->Length() : 0.f;
}

bool AudioSource::IsHeardFrom(float distance) const {
  // A blend below 1 keeps a part that distance does not fade: at 0.5, half the gain remains beyond
  // maxDistance.
  return spatialBlend < 1.f || distance <= maxDistance;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace sh
