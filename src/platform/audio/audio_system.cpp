/*
 * Keeps the voices of one runtime in step with their sources and the listener. Play starts a voice
 * with settings from SettingsFor and enters its id in two places, the system's map and the
 * source's own list; Forget undoes the second for a source that still exists. Render recomputes
 * the settings, sends what changed, lets the backend advance and drops voices that ended. The
 * listener is sampled into one Ears value per call, so the voices of a frame share one pose.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace sh {
namespace {

struct AudioSystemSlot {
  AudioSystem* system = nullptr;
};

constexpr float kGainTolerance = 1e-3f;  // relative: about 0.01 dB
constexpr float kDirectionEpsilon = 1e-3f;
constexpr glm::vec3 kAhead{0.f, 0.f, 1.f};

// Non-finite input counts as 0, because std::clamp would let a NaN through into the gain product.
float Unit(float value) {
  return std::isfinite(value) ? std::clamp(value, 0.f, 1.f) : 0.f;
}
float NonNegative(float value) {
  return std::isfinite(value) && value > 0.f ? value : 0.f;
}

// Full volume within `nearest`, then falling as nearest / distance and tapered to silence at
// `farthest`, so `farthest` is where a sound stops being heard.
float Rolloff(float distance, float nearest, float farthest) {
  // With 0 here the quotient below would be 0, silencing a source whose minDistance is 0 at any
  // distance above 0.
  nearest = std::max(nearest, 0.01f);
  if (distance <= nearest) return 1.f;
  // Written as a negation so that a NaN distance ends in silence. Past this line farthest exceeds
  // nearest, so the divisor is positive.
  if (!(distance < farthest)) return 0.f;
  // With nearest 1 and farthest 11, distance 2 gives 1/2 * 9/10 = 0.45.
  return nearest / distance * (farthest - distance) / (farthest - nearest);
}

// The tolerance scales with the larger gain: 0.5 to 0.5004 is skipped (0.0004 against about
// 0.0005), while a change from or to 0 is reported however small.
bool Moved(const VoiceSettings& a, const VoiceSettings& b) {
  return a.loop != b.loop || std::fabs(a.gain - b.gain) > kGainTolerance * std::max(a.gain, b.gain) ||
         glm::length(a.direction - b.direction) > kDirectionEpsilon;
}

}  // namespace

// Where the active listener is this moment.
struct AudioSystem::Ears {
  bool present = false;
  glm::vec3 position{0.f};
  glm::quat toLocal{1.f, 0.f, 0.f, 0.f};  // world to the listener's frame

  explicit Ears(Runtime& runtime) {
    if (AudioListener* listener = AudioListener::Active(runtime)) {
      present = true;
      position = listener->GetTransform().Position();
      toLocal = glm::inverse(listener->GetTransform().Rotation());
    }
  }
  // The source's offset from the listener, in the listener's frame.
  glm::vec3 Local(const AudioSource& source) const {
    return toLocal * (source.GetTransform().Position() - position);
  }
};

AudioSystem::AudioSystem(Runtime& runtime, std::unique_ptr<AudioBackend> backend)
    : runtime_(runtime), backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
  runtime_.Global<AudioSystemSlot>().system = this;
  runtime_.AddSystem(*this);
}

AudioSystem::~AudioSystem() {
  runtime_.RemoveSystem(*this);
  for (auto& [id, voice] : voices_) {
    backend_->StopVoice(id);
    Forget(id, voice.source.Get());
  }
  AudioSystemSlot& slot = runtime_.Global<AudioSystemSlot>();
  // A system made later for the same runtime has already replaced this pointer, and its entry must
  // stay.
  if (slot.system == this) slot.system = nullptr;
}

AudioSystem* AudioSystem::Of(Runtime& runtime) {
  return runtime.HasGlobal<AudioSystemSlot>() ? runtime.Global<AudioSystemSlot>().system : nullptr;
}

VoiceSettings AudioSystem::SettingsFor(const Voice& voice, const Ears& ears) {
  // The source must be alive: Play passes one it was just given, and Render drops voices with dead
  // sources before it gets here.
  const AudioSource& source = *voice.source;
  VoiceSettings settings;
  settings.loop = voice.isMain && source.loop;
  if (!ears.present) {
    // The voice still runs, silently, so it is at the right point of its clip when a listener
    // appears.
    settings.gain = 0.f;
    return settings;
  }
  float gain = Unit(source.volume) * NonNegative(voice.volumeScale);
  if (const AudioMixer* mixer = source.output.mixer.Get()) gain *= mixer->GroupGain(source.output.group);
  const float blend = Unit(source.spatialBlend);
  if (blend > 0.f) {
    const glm::vec3 offset = ears.Local(source);
    const float distance = glm::length(offset);
    // A maxDistance below minDistance is lifted to it: with minDistance 5 and maxDistance 3, the
    // source is at full volume up to 5 and silent beyond.
    const float farthest = std::max(source.maxDistance, source.minDistance);
    gain *= (1.f - blend) + blend * Rolloff(distance, source.minDistance, farthest);
    if (distance > 1e-4f) {
      // Partial blends pull the direction toward straight ahead: at 0.5 a source at +X ends up
      // halfway between +X and +Z. One straight behind cancels to zero length, which cannot be
      // normalized, so the default direction stays.
      const glm::vec3 toward = glm::mix(kAhead, offset / distance, blend);
      if (glm::length(toward) > 1e-4f) settings.direction = glm::normalize(toward);
    }
  }
  settings.gain = gain;
  return settings;
}

VoiceId AudioSystem::Play(AudioSource& source, AudioClip& clip, float volumeScale, bool isMain) {
  const Ears ears(runtime_);
  if (!ears.present && !warnedDeaf_) {
    runtime_.Log().Warning("Audio: no active AudioListener; '{0}' on '{1}' is not heard", clip.Name(),
                           source.Name());
    warnedDeaf_ = true;
  }
  if (source.output.mixer && !source.output.mixer->HasGroup(source.output.group) && !source.warnedGroup_) {
    runtime_.Log().Warning("AudioSource '{0}': the mixer has no group '{1}'; it plays unrouted",
                           source.Name(), source.output.group);
    source.warnedGroup_ = true;
  }
  Voice voice{Ref<AudioSource>(&source), volumeScale, isMain, {}};
  // Computed now rather than at the next Render, so the first sound already has its gain. `sent`
  // has to match what the backend received, as Render compares against it.
  voice.sent = SettingsFor(voice, ears);
  const VoiceId id = backend_->StartVoice(clip, voice.sent);
  if (!id) return 0;
  voices_.emplace(id, std::move(voice));
  source.voices_.push_back(id);
  if (isMain) source.mainVoice_ = id;
  // Raised last, with the voice in both records, so a handler that stops the source ends this
  // voice too.
  if (clip.HasCaption()) RaiseCaption(source, clip, volumeScale, ears);
  return id;
}

void AudioSystem::RaiseCaption(AudioSource& source, const AudioClip& clip, float volumeScale,
                               const Ears& ears) {
  if (!ears.present || Unit(source.volume) * NonNegative(volumeScale) <= 0.f) return;
  const glm::vec3 offset = ears.Local(source);
  const float distance = glm::length(offset);
  if (!source.IsHeardFrom(distance)) return;
  Caption caption;
  caption.text = clip.Caption();
  caption.clip = clip.Name();
  caption.source = Ref<AudioSource>(&source);
  caption.position = source.GetTransform().Position();
  caption.distance = distance;
  if (source.spatialBlend > 0.f && distance > 1e-4f) caption.direction = offset / distance;
  onCaption.Raise(caption);
}

void AudioSystem::Stop(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  backend_->StopVoice(id);
  Forget(id, it->second.source.Get());
  voices_.erase(it);
}

// An id that is already absent does no harm, which AudioSource::Stop relies on: it empties its
// list before stopping the voices.
void AudioSystem::Forget(VoiceId id, AudioSource* source) {
  if (!source) return;
  std::erase(source->voices_, id);
  if (source->mainVoice_ == id) source->mainVoice_ = 0;
}

void AudioSystem::Render() {
  const Ears ears(runtime_);
  // Rearms the warning, so each new stretch without a listener is reported once.
  if (ears.present) warnedDeaf_ = false;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& voice = it->second;
    if (!voice.source) {  // gone without stopping (its runtime is closing)
      backend_->StopVoice(it->first);
      it = voices_.erase(it);
      continue;
    }
    const VoiceSettings settings = SettingsFor(voice, ears);
    // Compared with the settings last sent, not last frame's, so a slow drift adds up until it
    // crosses the tolerance.
    if (Moved(settings, voice.sent)) {
      backend_->UpdateVoice(it->first, settings);
      voice.sent = settings;
    }
    ++it;
  }
  // Follows the updates so that this frame's time plays with this frame's settings, and precedes
  // the loop that collects voices which ended in it.
  backend_->Advance(runtime_.Time().UnscaledDeltaTime());
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (backend_->IsVoicePlaying(it->first)) {
      ++it;
      continue;
    }
    Forget(it->first, it->second.source.Get());
    it = voices_.erase(it);
  }
}

}  // namespace sh
