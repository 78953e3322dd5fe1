/*
 * Checks a sound file's bytes and converts them to interleaved 16-bit samples, or returns nothing
 * with a reason in `error`. DecodeWav walks the chunk list, has ReadFormat validate the format,
 * and converts only after the walk, so the order of the fmt and data chunks does not matter.
 * ReadFormat's checks are what let ToInt16 and the frame arithmetic run without checks of their
 * own. DecodeOgg leaves parsing to stb_vorbis and applies the same channel and rate limits to its
 * result.
 */
#include "platform/audio/clip_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace sh {
namespace {

constexpr int kMaxFrequency = 384000;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t U16(const std::uint8_t* p) {
  // Bytes are combined low first, whatever the host's byte order or the pointer's alignment: 0x44
  // 0xAC gives 0xAC44, which is 44100.
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct WavFormat {
  std::uint16_t tag = 0;
  int channels = 0;
  int frequency = 0;
  int blockAlign = 0;
  int bits = 0;
};

bool ReadFormat(std::span<const std::uint8_t> chunk, WavFormat& format, std::string& error) {
  if (chunk.size() < 16) {
    error = "the fmt chunk is too short";
    return false;
  }
  format.tag = U16(&chunk[0]);
  format.channels = U16(&chunk[2]);
  const std::uint32_t frequency = U32(&chunk[4]);
  format.blockAlign = U16(&chunk[12]);
  format.bits = U16(&chunk[14]);
  if (format.tag == kFormatExtensible) {
    if (chunk.size() < 40) {
      error = "the extensible fmt chunk is too short";
      return false;
    }
    format.tag = U16(&chunk[24]);  // the first two bytes of the sub-format GUID
  }
  if (format.tag != kFormatPcm && format.tag != kFormatFloat) {
    error = "sample format " + std::to_string(format.tag) + " is not PCM or float";
    return false;
  }
  if (format.channels < 1 || format.channels > 2) {
    error = std::to_string(format.channels) + " channels (only mono and stereo play)";
    return false;
  }
  // Tested while still unsigned: a rate above the int range would turn negative in the cast below
  // and slip past the upper bound.
  if (frequency == 0 || frequency > kMaxFrequency) {
    error = "sample rate " + std::to_string(frequency) + " is out of range";
    return false;
  }
  format.frequency = static_cast<int>(frequency);
  const bool pcmBits = format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32;
  if ((format.tag == kFormatPcm && !pcmBits) || (format.tag == kFormatFloat && format.bits != 32)) {
    error = std::to_string(format.bits) + "-bit " + (format.tag == kFormatPcm ? "PCM" : "float") +
            " samples are not supported";
    return false;
  }
  // DecodeWav divides by blockAlign but steps by bits / 8, so the two must agree: stereo 24-bit
  // needs 2 * 24 / 8 = 6. Channels and bits are known to be positive by now, so this also rules
  // out a zero divisor.
  if (format.blockAlign != format.channels * format.bits / 8) {
    error = "block align " + std::to_string(format.blockAlign) + " does not fit " +
            std::to_string(format.channels) + " channels of " + std::to_string(format.bits) + " bits";
    return false;
  }
  return true;
}

// Reads bits / 8 bytes at `p`. The format must have passed ReadFormat, since the default case
// takes any other width as 32-bit. Wider PCM is cut to its top two bytes, not rounded.
std::int16_t ToInt16(const std::uint8_t* p, const WavFormat& format) {
  if (format.tag == kFormatFloat) {
    float f;
    // Sample data need not be aligned for a float, hence the copy.
    std::memcpy(&f, p, sizeof f);
    if (!std::isfinite(f)) return 0;
    // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767, and 0.5 gives
    // 16384 (16383.5 rounded away from zero).
    return static_cast<std::int16_t>(std::lround(std::clamp(f, -1.f, 1.f) * 32767.f));
  }
  switch (format.bits) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
      // 255 becomes 32512.
      return static_cast<std::int16_t>((p[0] - 128) * 256);
    case 16:
      return static_cast<std::int16_t>(U16(p));
    case 24:
      return static_cast<std::int16_t>(U16(p + 1));  // the two most significant bytes
    default:
      return static_cast<std::int16_t>(U16(p + 2));
  }
}

}  // namespace

std::optional<ClipPcm> DecodeWav(std::span<const std::uint8_t> data, std::string& error) {
  if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(&data[8], "WAVE", 4) != 0) {
    error = "not a WAV file: no RIFF/WAVE header";
    return std::nullopt;
  }
  std::optional<WavFormat> format;
  std::span<const std::uint8_t> samples;
  bool haveData = false;
  std::size_t at = 12;
  while (at + 8 <= data.size()) {
    const std::uint8_t* header = &data[at];
    const std::uint32_t size = U32(header + 4);
    const std::size_t body = at + 8;
    // Cannot wrap around, because the loop condition keeps `body` at or below data.size().
    const std::size_t left = data.size() - body;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (size > left) {
        error = "the fmt chunk runs past the end of the file";
        return std::nullopt;
      }
      WavFormat read;
      if (!ReadFormat(data.subspan(body, size), read, error)) return std::nullopt;
      format = read;
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (size > left) {
        error = "the data chunk runs past the end of the file (" + std::to_string(size) +
                " bytes declared, " + std::to_string(left) + " present)";
        return std::nullopt;
      }
      samples = data.subspan(body, size);
      haveData = true;
    }
    if (size > left) break;  // a trailing chunk we do not read may be cut short
    // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte body at 20
    // puts the next header at 26. The result may lie past the end, which the loop condition
    // catches.
    at = body + size + (size & 1u);
  }
  if (!format) {
    error = "no fmt chunk";
    return std::nullopt;
  }
  if (!haveData) {
    error = "no data chunk";
    return std::nullopt;
  }
  // The division drops an incomplete last frame: 10 bytes at block align 4 make 2 frames.
  const std::size_t frames = samples.size() / static_cast<std::size_t>(format->blockAlign);
  if (frames == 0) {
    error = "the file holds no samples";
    return std::nullopt;
  }
  ClipPcm pcm;
  pcm.channels = format->channels;
  pcm.frequency = format->frequency;
  const std::size_t count = frames * static_cast<std::size_t>(format->channels);
  const std::size_t width = static_cast<std::size_t>(format->bits / 8);
  pcm.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) pcm.samples[i] = ToInt16(&samples[i * width], *format);
  return pcm;
}

std::optional<ClipPcm> DecodeOgg(std::span<const std::uint8_t> data, std::string& error) {
  // stb_vorbis takes the length as an int, so a larger size would not survive the cast.
  if (data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    error = "the file is too large";
    return std::nullopt;
  }
  int channels = 0, frequency = 0;
  short* decoded = nullptr;
  const int frames =
      stb_vorbis_decode_memory(data.data(), static_cast<int>(data.size()), &channels, &frequency, &decoded);
  // stb_vorbis allocates this buffer with malloc. Taking ownership before the checks frees it on
  // each refusal below as well as on success.
  std::unique_ptr<short, decltype(&std::free)> owned(decoded, &std::free);
  if (frames < 0 || !decoded) {
    error = "not a readable Ogg Vorbis file";
    return std::nullopt;
  }
  if (channels < 1 || channels > 2) {
    error = std::to_string(channels) + " channels (only mono and stereo play)";
    return std::nullopt;
  }
  if (frequency <= 0 || frequency > kMaxFrequency) {
    error = "sample rate " + std::to_string(frequency) + " is out of range";
    return std::nullopt;
  }
  if (frames == 0) {
    error = "the file holds no samples";
    return std::nullopt;
  }
  ClipPcm pcm;
  pcm.channels = channels;
  pcm.frequency = frequency;
  // stb_vorbis counts samples per channel, so 1000 stereo frames are 2000 values.
  pcm.samples.assign(decoded,
                     decoded + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
  return pcm;
}

}  // namespace sh
