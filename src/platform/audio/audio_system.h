#pragma once
// AudioSystem: the sound of one runtime (AudioSystem::Of). Each frame, after the frame's logic, it
// places every playing voice around the active listener, folds volume, mixer group and distance
// into one gain, hands that to the backend and lets the backend play the frame's time further; a
// voice whose clip has ended leaves its source.
//
// Captions: when a clip with a caption starts on a source that the listener can hear (the source's
// volume is above 0 and the listener is within its hearing distance), onCaption is raised at once
// with the text, so players who cannot hear still follow what happens.
//
// The game makes one per runtime, with the backend OpenAudioBackend picks; tests give it a
// NullAudioBackend (also what it uses when given none). Destroy it before its runtime.

#include <map>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "platform/audio/audio_backend.h"
#include "platform/core/event.h"
#include "platform/core/frame_system.h"
#include "platform/core/object.h"

namespace sh {

class AudioClip;
class AudioListener;
class AudioSource;
class Runtime;

struct Caption {
  std::string text;  // "[a door creaks open]"
  std::string clip;  // the clip's name
  Ref<AudioSource> source;
  glm::vec3 position{0.f};   // where the source is, in the world
  float distance = 0.f;      // from the listener, metres
  glm::vec3 direction{0.f};  // toward the source in the listener's frame; zero for a 2D sound
};

class AudioSystem final : public FrameSystem {
 public:
  AudioSystem(Runtime& runtime, std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The system of `runtime`, or null.
  static AudioSystem* Of(Runtime& runtime);

  AudioBackend& Backend() { return *backend_; }
  // Voices playing now, on every source.
  int VoiceCount() const { return static_cast<int>(voices_.size()); }

  Event<const Caption&> onCaption;

  // The frame's audio step ("render": after LateUpdate, so poses are final).
  void Render() override;

 private:
  friend class AudioSource;
  struct Voice {
    Ref<AudioSource> source;
    float volumeScale = 1.f;
    bool isMain = false;
    VoiceSettings sent;
  };
  struct Ears;

  // Starts `clip` on a new voice of `source`; 0 when the backend cannot.
  VoiceId Play(AudioSource& source, AudioClip& clip, float volumeScale, bool isMain);
  void Stop(VoiceId voice);
  VoiceSettings SettingsFor(const Voice& voice, const Ears& ears);
  void RaiseCaption(AudioSource& source, const AudioClip& clip, float volumeScale, const Ears& ears);
  void Forget(VoiceId voice, AudioSource* source);

  Runtime& runtime_;
  std::unique_ptr<AudioBackend> backend_;
  std::map<VoiceId, Voice> voices_;  // by id: in the order they started
  bool warnedDeaf_ = false;
};

}  // namespace sh
