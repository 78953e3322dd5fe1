/*
 * Plays voices through OpenAL, either on a sound device or on a loopback device whose output is
 * rendered into memory and only measured. A voice is one OpenAL source plus a buffer shared by the
 * voices of the same clip, with `users` counting them. StartVoice links the two, Release unlinks
 * them, and Advance releases finished voices before SweepBuffers deletes buffers whose clip is
 * gone. The State helpers rely on their caller to have made this backend's context current.
 */
#include "platform/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace sh {
namespace {

constexpr ALCint kLoopbackFrequency = 44100;
constexpr int kRenderChunkFrames = 4096;
// The system may raise a voice above unity through the mixer (up to +20 dB); OpenAL clamps at
// AL_MAX_GAIN, 1 by default.
constexpr ALfloat kMaxSourceGain = 10.f;

std::string AlError(ALenum code) {
  switch (code) {
    case AL_INVALID_NAME:
      return "invalid name";
    case AL_INVALID_ENUM:
      return "invalid enum";
    case AL_INVALID_VALUE:
      return "invalid value";
    case AL_INVALID_OPERATION:
      return "invalid operation";
    case AL_OUT_OF_MEMORY:
      return "out of memory";
    default:
      return "error " + std::to_string(code);
  }
}

// The engine's listener frame has +Z ahead; OpenAL's listener looks down -Z.
void Place(ALuint source, const VoiceSettings& settings) {
  alSourcef(source, AL_GAIN, std::max(settings.gain, 0.f));
  alSource3f(source, AL_POSITION, settings.direction.x, settings.direction.y, -settings.direction.z);
  alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

}  // namespace

// Holds raw OpenAL handles and has no destructor to free them: Open cleans up when it fails,
// ~OpenAlBackend does so afterwards.
struct OpenAlBackend::State {
  Log* log = nullptr;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  std::vector<float> scratch;
  double pendingFrames = 0.0;  // fractions of a frame carried to the next Advance
  float lastPeak = 0.f;

  struct Buffer {
    Ref<const AudioClip> clip;  // null once the clip is gone: the buffer waits for its last voice
    // The address that lookups compare. It can outlive the clip, so it is not dereferenced.
    const AudioClip* key = nullptr;
    ALuint id = 0;
    int users = 0;
  };
  struct Voice {
    ALuint source = 0;
    ALuint buffer = 0;
  };
  std::vector<Buffer> buffers;
  std::unordered_map<VoiceId, Voice> voices;
  VoiceId nextId = 1;

  Buffer* BufferFor(const AudioClip& clip);
  void Release(Voice& voice);
  void SweepBuffers();
};

OpenAlBackend::State::Buffer* OpenAlBackend::State::BufferFor(const AudioClip& clip) {
  // A new clip can be given the address of a dead one, so a matching key counts only while the Ref
  // is still alive.
  for (Buffer& b : buffers)
    if (b.key == &clip && b.clip) return &b;
  // OpenAL holds an error until it is read; clearing it keeps an old one from being blamed on this
  // upload.
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  // OpenAL positions mono buffers only; a stereo clip plays unplaced, whatever direction Place
  // sets.
  const ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  const auto samples = clip.Samples();
  // OpenAL copies the samples, so voices can play on after the clip is gone.
  alBufferData(id, format, samples.data(), static_cast<ALsizei>(samples.size_bytes()), clip.Frequency());
  if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
    log->Error("Audio: OpenAL cannot take clip '{0}': {1}", clip.Name(), AlError(error));
    alDeleteBuffers(1, &id);
    return nullptr;
  }
  buffers.push_back({Ref<const AudioClip>(&clip), &clip, id, 0});
  // Points into the vector, so it holds only until the list next changes.
  return &buffers.back();
}

// OpenAL refuses to delete a buffer that is attached to a source, so the source lets go before the
// count falls. Erasing the map entry is left to the caller.
void OpenAlBackend::State::Release(Voice& voice) {
  alSourceStop(voice.source);
  alSourcei(voice.source, AL_BUFFER, 0);
  alDeleteSources(1, &voice.source);
  for (Buffer& b : buffers)
    if (b.id == voice.buffer) --b.users;
}

void OpenAlBackend::State::SweepBuffers() {
  std::erase_if(buffers, [](Buffer& b) {
    // An idle buffer stays while its clip lives, ready for the next voice.
    if (b.clip || b.users > 0) return false;
    alDeleteBuffers(1, &b.id);
    return true;
  });
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(Log& log, Output output, const std::string& deviceName,
                                                   std::string& error) {
  auto state = std::make_unique<State>();
  state->log = &log;
  const ALCchar* name = deviceName.empty() ? nullptr : deviceName.c_str();
  std::vector<ALCint> attributes;
  if (output == Output::Loopback) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
      error = "OpenAL has no loopback output (ALC_SOFT_loopback)";
      return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    state->renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // A missing entry point leaves the device null and so ends in the same error as a failed open.
    state->device = openLoopback && state->renderSamples ? openLoopback(nullptr) : nullptr;
    state->loopback = true;
    // Advance depends on stereo float output: it reads two floats per frame from `scratch`.
    attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                  ALC_FLOAT_SOFT,           ALC_FREQUENCY,   kLoopbackFrequency};
  } else {
    state->device = alcOpenDevice(name);
  }
  if (!state->device) {
    error = output == Output::Loopback
                ? "OpenAL cannot open its loopback output"
                : "no sound device" + (name ? " named '" + deviceName + "'" : std::string());
    return nullptr;
  }
  // A zero ends the attribute list; for a sound device it is the whole list, which asks for the
  // defaults.
  attributes.push_back(0);
  state->context = alcCreateContext(state->device, attributes.data());
  if (!state->context || !alcMakeContextCurrent(state->context)) {
    error = "OpenAL cannot make a context on " +
            std::string(state->loopback ? "its loopback output" : "the device");
    // The context may exist even though it could not be made current, and it has to go before the
    // device closes.
    if (state->context) alcDestroyContext(state->context);
    alcCloseDevice(state->device);
    return nullptr;
  }
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(state)));
}

OpenAlBackend::~OpenAlBackend() {
  MakeCurrent();
  // Sources go before buffers, because attached buffers cannot be deleted. The context is then
  // made non-current before it is destroyed, and the device closes last.
  for (auto& [id, voice] : state_->voices) state_->Release(voice);
  for (State::Buffer& b : state_->buffers) alDeleteBuffers(1, &b.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(state_->context);
  alcCloseDevice(state_->device);
}

// Several backends may live in one process (one per runtime); OpenAL has one current context.
void OpenAlBackend::MakeCurrent() const {
  // Source names belong to a context, so without the switch the same number could reach another
  // backend's voice.
  if (alcGetCurrentContext() != state_->context) alcMakeContextCurrent(state_->context);
}

std::string_view OpenAlBackend::Name() const {
  return state_->loopback ? "OpenAL Soft (silent loopback)" : "OpenAL Soft";
}

bool OpenAlBackend::IsLoopback() const {
  return state_->loopback;
}
float OpenAlBackend::LastPeak() const {
  return state_->lastPeak;
}
int OpenAlBackend::BufferCount() const {
  return static_cast<int>(state_->buffers.size());
}

VoiceId OpenAlBackend::StartVoice(const AudioClip& clip, const VoiceSettings& settings) {
  MakeCurrent();
  State::Buffer* buffer = state_->BufferFor(clip);
  if (!buffer) return 0;
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
    state_->log->Error("Audio: OpenAL has no free voice for clip '{0}': {1}", clip.Name(), AlError(error));
    return 0;
  }
  // Positions are read relative to the listener, matching the listener-frame direction in the
  // settings. With rolloff 0, OpenAL adds no distance fading to what the gain already contains.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
  alSourcef(source, AL_MAX_GAIN, kMaxSourceGain);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer->id));
  Place(source, settings);
  alSourcePlay(source);
  ++buffer->users;
  // OpenAL may hand out a deleted source's name again, so voices carry ids of their own and a
  // stale id finds nothing.
  const VoiceId id = state_->nextId++;
  state_->voices.emplace(id, State::Voice{source, buffer->id});
  return id;
}

void OpenAlBackend::UpdateVoice(VoiceId id, const VoiceSettings& settings) {
  auto it = state_->voices.find(id);
  if (it == state_->voices.end()) return;
  MakeCurrent();
  Place(it->second.source, settings);
}

void OpenAlBackend::StopVoice(VoiceId id) {
  auto it = state_->voices.find(id);
  if (it == state_->voices.end()) return;
  MakeCurrent();
  state_->Release(it->second);
  state_->voices.erase(it);
}

bool OpenAlBackend::IsVoicePlaying(VoiceId id) const {
  // Answers from the map, so a finished voice counts as playing until Advance has collected it.
  return state_->voices.contains(id);
}

void OpenAlBackend::Advance(float realSeconds) {
  MakeCurrent();
  // A sound device plays on by itself; loopback moves only when samples are rendered, so its clock
  // is the caller's.
  if (state_->loopback && realSeconds > 0.f) {
    // A step of 1/64 s is 689.0625 frames: 689 are rendered and 0.0625 is carried, so after
    // sixteen steps the fractions have made one more frame.
    state_->pendingFrames += static_cast<double>(realSeconds) * kLoopbackFrequency;
    auto frames = static_cast<long long>(state_->pendingFrames);
    state_->pendingFrames -= static_cast<double>(frames);
    state_->scratch.resize(static_cast<std::size_t>(kRenderChunkFrames) * 2);
    float peak = 0.f;
    while (frames > 0) {
      // A one-second step is 44100 frames: ten chunks of 4096 and one of 3140.
      const int chunk = static_cast<int>(std::min<long long>(frames, kRenderChunkFrames));
      state_->renderSamples(state_->device, state_->scratch.data(), chunk);
      for (int i = 0; i < chunk * 2; ++i) peak = std::max(peak, std::fabs(state_->scratch[i]));
      frames -= chunk;
    }
    state_->lastPeak = peak;
  }
  // Voices that reached their end give their source back.
  for (auto it = state_->voices.begin(); it != state_->voices.end();) {
    ALint playing = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &playing);
    // Looping sources do not stop by themselves, so they stay until StopVoice or until an update
    // turns looping off.
    if (playing == AL_STOPPED) {
      state_->Release(it->second);
      it = state_->voices.erase(it);
    } else {
      ++it;
    }
  }
  // Runs after the releases above, so a buffer whose last voice has just ended can go in the same
  // step.
  state_->SweepBuffers();
}

}  // namespace sh
