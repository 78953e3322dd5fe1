#pragma once
// Turns the bytes of a sound file into 16-bit samples: WAV (PCM of 8, 16, 24 or 32 bits, 32-bit
// float, plain or extensible headers) and Ogg Vorbis (stb_vorbis). Mono or stereo only, which is
// what the mixer plays. Damaged or unsupported files are refused with a reason, never read past
// their end.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sh {

struct ClipPcm {
  int channels = 0;                   // 1 or 2
  int frequency = 0;                  // samples per second and channel
  std::vector<std::int16_t> samples;  // interleaved, frames x channels
};

// Nothing, with the reason in `error` ("not a WAV file: no RIFF header"), when the data is refused.
std::optional<ClipPcm> DecodeWav(std::span<const std::uint8_t> data, std::string& error);
std::optional<ClipPcm> DecodeOgg(std::span<const std::uint8_t> data, std::string& error);

}  // namespace sh
