#pragma once
// What mixes and plays the voices: OpenAL Soft on a device or on its silent loopback output
// (OpenAlBackend), or nothing but a record of every call (NullAudioBackend, for tests). The audio
// system works out each voice's final gain and where it comes from; a backend only carries it out.

#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

namespace sh {

class AudioClip;

using VoiceId = std::uint32_t;  // 0 names no voice

struct VoiceSettings {
  float gain = 1.f;          // final linear gain: volume, mixer and distance together
  glm::vec3 direction{0.f};  // unit vector toward the sound in the listener's frame (+X right,
                             // +Y up, +Z ahead); zero for a sound with no place (2D)
  bool loop = false;

  bool operator==(const VoiceSettings&) const = default;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // "OpenAL Soft", "OpenAL Soft (silent loopback)", "null": for logs.
  virtual std::string_view Name() const = 0;

  // Starts `clip` from its first sample. 0 when it cannot (the backend logs why).
  virtual VoiceId StartVoice(const AudioClip& clip, const VoiceSettings& settings) = 0;
  virtual void UpdateVoice(VoiceId voice, const VoiceSettings& settings) = 0;
  virtual void StopVoice(VoiceId voice) = 0;
  // False once the voice has ended by itself or was stopped; false for unknown ids.
  virtual bool IsVoicePlaying(VoiceId voice) const = 0;

  // Once a frame, with the real seconds since the last call: backends that keep their own clock
  // (the null and loopback ones) play that much further.
  virtual void Advance(float realSeconds) = 0;
};

}  // namespace sh
