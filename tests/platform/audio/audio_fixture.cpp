/*
 * Builds WAV files in memory, byte by byte, and sets up the runtime the audio tests play in. The
 * Put helpers append little-endian fields to a vector; WavBytes uses them to write the fmt chunk
 * first, because its size must be known before the RIFF header, and Wav16 turns samples into the
 * data it wraps. AudioWorld hands its backend to the audio system and keeps a raw pointer, through
 * which VoiceOf and GainOf read what is playing.
 */
#include "platform/audio/audio_fixture.h"

namespace sh::test {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Lowest byte first: 44100 (0xAC44) becomes 44 AC 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

void PutAll(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
  for (std::uint8_t b : bytes) out.push_back(b);
}

}  // namespace

std::vector<std::uint8_t> WavBytes(const WavFormat& format, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> fmt;
  // An extensible header carries 0xFFFE here; the real tag moves into the sub-format further down.
  Put16(fmt, format.extensible ? 0xFFFE : format.tag);
  Put16(fmt, format.channels);
  Put32(fmt, format.rate);
  // Bytes per frame: 2 channels of 16 bits give 2 * 16 / 8 = 4.
  const std::uint16_t block = static_cast<std::uint16_t>(format.channels * format.bits / 8);
  Put32(fmt, format.rate * block);
  Put16(fmt, block);
  Put16(fmt, format.bits);
  if (format.extensible) {
    // Bytes that follow this field: 2 valid bits + 4 channel mask + 16 GUID = 22.
    Put16(fmt, 22);
    Put16(fmt, format.bits);
    Put32(fmt, format.channels == 1 ? 0x4 : 0x3);
    Put16(fmt, format.tag);  // the sub-format GUID starts with the format tag
    PutAll(fmt, {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
  }
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  // Counts what follows this field: "WAVE", then each chunk with its 8-byte header.
  Put32(out, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size()));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, static_cast<std::uint32_t>(fmt.size()));
  PutAll(out, fmt);
  PutTag(out, "data");
  Put32(out, static_cast<std::uint32_t>(data.size()));
  PutAll(out, data);
  return out;
}

std::vector<std::uint8_t> Wav16(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
  std::vector<std::uint8_t> data;
  for (std::int16_t s : samples) Put16(data, static_cast<std::uint16_t>(s));
  WavFormat format;
  format.rate = rate;
  return WavBytes(format, data);
}

AudioWorld::AudioWorld() {
  auto recorder = std::make_unique<NullAudioBackend>();
  // Taken before the move, which leaves `recorder` null.
  backend = recorder.get();
  audio = std::make_unique<AudioSystem>(runtime, std::move(recorder));
  listener = &Object("Ears").AddComponent<AudioListener>();
}

GameObject& AudioWorld::Object(const std::string& name, glm::vec3 position) {
  GameObject& object = runtime.ActiveScene().CreateGameObject(name);
  object.GetTransform().SetPosition(position);
  return object;
}

AudioSource& AudioWorld::Source(const std::string& name, glm::vec3 position, float spatialBlend) {
  AudioSource& source = Object(name, position).AddComponent<AudioSource>();
  source.spatialBlend = spatialBlend;
  return source;
}

const NullAudioBackend::Voice* AudioWorld::VoiceOf(const std::string& clip) const {
  for (const NullAudioBackend::Voice& v : backend->Playing())
    if (v.clip == clip) return &v;
  return nullptr;
}

float AudioWorld::GainOf(const std::string& clip) const {
  const NullAudioBackend::Voice* voice = VoiceOf(clip);
  // -1 tells a missing voice from a silent one, whose gain is 0.
  return voice ? voice->settings.gain : -1.f;
}

}  // namespace sh::test
