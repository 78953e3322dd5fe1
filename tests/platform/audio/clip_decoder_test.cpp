// Decoding sound files: every WAV sample format the tools may write reads back as the same 16-bit
// samples; damaged files are refused with a reason; Ogg Vorbis decodes through stb_vorbis.
#include "platform/audio/clip_decoder.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/audio/audio_fixture.h"

namespace sh {
namespace {

// Takes ints so that characters and values above 127 can stand in one list without narrowing
// errors.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// Copies the floats as they lie in memory, which matches the file format on a little-endian
// machine.
std::vector<std::uint8_t> FloatBytes(std::initializer_list<float> values) {
  std::vector<std::uint8_t> out(values.size() * 4);
  std::memcpy(out.data(), values.begin(), out.size());
  return out;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(SH_SOURCE_DIR) + "/tests/platform/audio/data/" + name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(ClipDecoder, EveryWavSampleFormatReadsAsSixteenBitSamples) {
  struct Case {
    const char* name;
    test::WavFormat format;
    std::vector<std::uint8_t> data;
    std::vector<std::int16_t> samples;
  };
  // 8-bit samples are unsigned around 128, so 255 becomes (255 - 128) * 256 = 32512. Wider PCM
  // keeps its top 16 bits: the bytes 12 00 40 give 0x4000 = 16384, and the low 0x55 vanishes.
  // Floats are clamped to -1..1 and scaled by 32767, so -2 gives -32767, not -32768, and 0.5
  // rounds up from 16383.5 to 16384.
  const Case cases[] = {
      {"8-bit PCM", {1, 1, 8000, 8}, Bytes({128, 255, 0, 192}), {0, 32512, -32768, 16384}},
      {"16-bit PCM",
       {1, 1, 44100, 16},
       Bytes({0, 0, 0xFF, 0x7F, 0, 0x80, 0, 0x40}),
       {0, 32767, -32768, 16384}},
      {"24-bit PCM",
       {1, 1, 48000, 24},
       Bytes({0x55, 0, 0, 0xFF, 0xFF, 0x7F, 0, 0, 0x80, 0x12, 0, 0x40}),
       {0, 32767, -32768, 16384}},
      {"32-bit PCM",
       {1, 1, 44100, 32},
       Bytes({9, 9, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0x80, 0, 0, 0, 0x40}),
       {0, 32767, -32768, 16384}},
      {"32-bit float, clipped past full scale",
       {3, 1, 44100, 32},
       FloatBytes({0.f, 1.f, -2.f, 0.5f}),
       {0, 32767, -32767, 16384}},
      {"extensible 16-bit stereo",
       {1, 2, 44100, 16, true},
       Bytes({0, 0, 0xFF, 0x7F, 0, 0x80, 0, 0x40}),
       {0, 32767, -32768, 16384}},
      {"extensible float",
       {3, 1, 44100, 32, true},
       FloatBytes({0.f, 1.f, -1.f, 0.5f}),
       {0, 32767, -32767, 16384}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    std::optional<ClipPcm> pcm = DecodeWav(test::WavBytes(c.format, c.data), error);
    ASSERT_TRUE(pcm) << error;
    EXPECT_EQ(pcm->channels, c.format.channels);
    EXPECT_EQ(pcm->frequency, static_cast<int>(c.format.rate));
    EXPECT_EQ(pcm->samples, c.samples);
  }
}

TEST(ClipDecoder, ChunksBeforeAndAfterTheSamplesAreSkipped) {
  std::vector<std::uint8_t> wav = test::Wav16({100, -100, 7});
  // A LIST chunk of odd size (padded) between the header and fmt, and a trailing chunk cut short.
  const std::vector<std::uint8_t> list = Bytes({'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
  // Offset 12 is just past "RIFF", the size and "WAVE". The chunk declares 3 bytes but takes up 4,
  // so a decoder that ignores the padding would look for fmt one byte too early. The size in the
  // RIFF header still tells the old length, and decoding must cope with that.
  wav.insert(wav.begin() + 12, list.begin(), list.end());
  // Declares 200 bytes and holds 2. The samples come before it, so they must still be returned.
  const std::vector<std::uint8_t> cut = Bytes({'c', 'u', 'e', ' ', 200, 0, 0, 0, 1, 2});
  wav.insert(wav.end(), cut.begin(), cut.end());
  std::string error;
  std::optional<ClipPcm> pcm = DecodeWav(wav, error);
  ASSERT_TRUE(pcm) << error;
  EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{100, -100, 7}));
}

TEST(ClipDecoder, DamagedOrUnsupportedWavFilesAreRefused) {
  const std::vector<std::uint8_t> good = test::Wav16({1, 2, 3, 4});
  // Returns a copy of `good` with bytes overwritten from offset `at`; the length stays 52. In this
  // plain header the fmt chunk starts at 12 and its size is at 16, followed by tag 20, channels
  // 22, rate 24, block align 32 and bits 34. The data chunk starts at 36, its size is at 40 and
  // its samples at 44.
  auto with = [&](std::size_t at, std::initializer_list<int> bytes) {
    std::vector<std::uint8_t> w = good;
    std::size_t i = at;
    for (int b : bytes) w[i++] = static_cast<std::uint8_t>(b);
    return w;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  // Some patches break two things at once, so the messages also fix the order of the checks. With
  // 3 channels the block align of 2 no longer fits either, but the channel count must be reported;
  // the same goes for 12-bit samples.
  const Case cases[] = {
      {"empty", {}, "not a WAV file: no RIFF/WAVE header"},
      {"an Ogg file", ReadFixture("tone.ogg"), "not a WAV file: no RIFF/WAVE header"},
      {"no fmt chunk", with(12, {'j', 'u', 'n', 'k'}), "no fmt chunk"},
      {"no data chunk", with(36, {'j', 'u', 'n', 'k'}), "no data chunk"},
      {"data past the end", with(40, {9, 0, 0, 0}),
       "the data chunk runs past the end of the file (9 bytes declared, 8 present)"},
      {"fmt past the end", with(16, {0xFF, 0, 0, 0}), "the fmt chunk runs past the end of the file"},
      {"short fmt", with(16, {8, 0, 0, 0}), "the fmt chunk is too short"},
      {"three channels", with(22, {3, 0}), "3 channels (only mono and stereo play)"},
      {"no channels", with(22, {0, 0}), "0 channels (only mono and stereo play)"},
      {"no sample rate", with(24, {0, 0, 0, 0}), "sample rate 0 is out of range"},
      {"12-bit samples", with(34, {12, 0}), "12-bit PCM samples are not supported"},
      {"compressed", with(20, {2, 0}), "sample format 2 is not PCM or float"},
      {"wrong block align", with(32, {4, 0}), "block align 4 does not fit 1 channels of 16 bits"},
      {"no samples", test::Wav16({}), "the file holds no samples"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(DecodeWav(c.bytes, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(ClipDecoder, OggVorbisDecodesMonoAndStereo) {
  struct Case {
    const char* file;
    int channels, frequency;
    std::size_t frames;
  };
  // 11025 frames are 0.25 s at 44100 Hz and 0.5 s at 22050 Hz.
  for (const Case& c : {Case{"tone.ogg", 1, 44100, 11025}, Case{"stereo.ogg", 2, 22050, 11025}}) {
    SCOPED_TRACE(c.file);
    std::string error;
    std::optional<ClipPcm> pcm = DecodeOgg(ReadFixture(c.file), error);
    ASSERT_TRUE(pcm) << error;
    EXPECT_EQ(pcm->channels, c.channels);
    EXPECT_EQ(pcm->frequency, c.frequency);
    // Samples are interleaved, so a stereo frame takes two of them.
    EXPECT_EQ(pcm->samples.size() / static_cast<std::size_t>(c.channels), c.frames);
    // Made at -6 dBFS: the peak lies near half of full scale.
    const auto peak =
        std::max_element(pcm->samples.begin(), pcm->samples.end(),
                         [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
    // Vorbis is lossy, so the peak may stray a little from the level the tone was made at.
    EXPECT_NEAR(std::abs(*peak) / 32768.f, 0.5f, 0.05f);
  }
}

TEST(ClipDecoder, DamagedOggFilesAreRefused) {
  std::vector<std::uint8_t> ogg = ReadFixture("tone.ogg");
  // Without the fixture file the vector would be empty, and taking its first 60 bytes below would
  // run past its end.
  ASSERT_GT(ogg.size(), 200u);
  std::vector<std::uint8_t> headerOnly(ogg.begin(), ogg.begin() + 60);
  std::vector<std::uint8_t> scrambled = ogg;
  // Flips bits in every third byte, starting with the first, so the "OggS" mark at the start is
  // broken as well.
  for (std::size_t i = 0; i < scrambled.size(); i += 3) scrambled[i] ^= 0x5A;
  // Empty, another format, cut short and corrupted: all four must end in the same message.
  for (const auto& bytes : {std::vector<std::uint8_t>{}, test::Wav16({1, 2}), headerOnly, scrambled}) {
    std::string error;
    EXPECT_FALSE(DecodeOgg(bytes, error));
    EXPECT_EQ(error, "not a readable Ogg Vorbis file");
  }
}

}  // namespace
}  // namespace sh
