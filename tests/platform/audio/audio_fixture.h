#pragma once
// What the audio tests share: clips made in code, WAV bytes, and a runtime whose sound goes to a
// NullAudioBackend with a listener at the origin looking along +Z.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/runtime.h"

namespace sh::test {

constexpr float kFrame = 1.f / 60.f;

// A 440 Hz tone of `seconds` at 44.1 kHz, mono.
inline ClipPcm Tone(float seconds, int channels = 1, int frequency = 44100) {
  ClipPcm pcm;
  pcm.channels = channels;
  pcm.frequency = frequency;
  const auto frames = static_cast<std::size_t>(std::lround(seconds * static_cast<float>(frequency)));
  pcm.samples.resize(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
    const double t = static_cast<double>(i / static_cast<std::size_t>(channels)) / frequency;
    pcm.samples[i] =
        static_cast<std::int16_t>(std::lround(16000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * t)));
  }
  return pcm;
}

inline std::unique_ptr<AudioClip> MakeClip(std::string name, float seconds, std::string caption = {}) {
  return std::make_unique<AudioClip>(std::move(name), Tone(seconds), std::move(caption));
}

// A WAV file: the RIFF header, a fmt chunk of `format` (tag, channels, rate, bits) and a data chunk.
struct WavFormat {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 44100;
  std::uint16_t bits = 16;
  bool extensible = false;
};
std::vector<std::uint8_t> WavBytes(const WavFormat& format, const std::vector<std::uint8_t>& data);
// 16-bit mono WAV of the given samples.
std::vector<std::uint8_t> Wav16(const std::vector<std::int16_t>& samples, std::uint32_t rate = 44100);

// A runtime with an audio system on a null backend and a listener at the origin.
class AudioWorld : public ::testing::Test {
 protected:
  AudioWorld();

  GameObject& Object(const std::string& name, glm::vec3 position = glm::vec3(0.f));
  AudioSource& Source(const std::string& name, glm::vec3 position = glm::vec3(0.f), float spatialBlend = 0.f);
  // Runs frames of kFrame seconds.
  void Frames(int count) { runtime.Run(count, kFrame); }
  // The gain the backend holds now for the voice of `source` that plays `clip`; -1 when none plays.
  float GainOf(const std::string& clip) const;
  const NullAudioBackend::Voice* VoiceOf(const std::string& clip) const;

  Runtime runtime{"audio"};
  NullAudioBackend* backend = nullptr;
  std::unique_ptr<AudioSystem> audio;
  AudioListener* listener = nullptr;
};

}  // namespace sh::test
