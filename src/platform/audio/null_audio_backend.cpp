/*
 * Simulates playback with a list of running voices and a log of what happened to them. Starting,
 * updating and stopping change playing_ and append to calls_; Advance moves time and ends voices
 * through Finish, which StopVoice shares. Ids count up from 1, since 0 means no voice, and unknown
 * ids are ignored.
 */
#include "platform/audio/null_audio_backend.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"

namespace sh {
namespace {

constexpr double kTolerance = 1e-6;

// Works on const and mutable lists alike, so Find and UpdateVoice share it. The pointer holds only
// until the list next changes.
template <typename Voices>
auto* FindIn(Voices& voices, VoiceId id) {
  auto it = std::find_if(voices.begin(), voices.end(), [id](const auto& v) { return v.id == id; });
  return it != voices.end() ? &*it : nullptr;
}

}  // namespace

VoiceId NullAudioBackend::StartVoice(const AudioClip& clip, const VoiceSettings& settings) {
  const double length = static_cast<double>(clip.Frames()) / clip.Frequency();
  Voice voice{nextId_++, clip.Name(), length, 0.0, settings};
  // Logged before the move below, which may leave voice.clip empty.
  calls_.push_back({Call::Kind::Start, voice.id, voice.clip, settings});
  playing_.push_back(std::move(voice));
  return playing_.back().id;
}

void NullAudioBackend::UpdateVoice(VoiceId id, const VoiceSettings& settings) {
  if (Voice* voice = FindIn(playing_, id)) {
    voice->settings = settings;
    calls_.push_back({Call::Kind::Update, id, voice->clip, settings});
  }
}

void NullAudioBackend::StopVoice(VoiceId id) {
  // Finish erases from the list being walked, so the loop has to end with it.
  for (std::size_t i = 0; i < playing_.size(); ++i)
    if (playing_[i].id == id) return Finish(i, Call::Kind::Stop);
}

bool NullAudioBackend::IsVoicePlaying(VoiceId id) const {
  return Find(id) != nullptr;
}

void NullAudioBackend::Advance(float realSeconds) {
  for (std::size_t i = 0; i < playing_.size();) {
    Voice& voice = playing_[i];
    voice.elapsed += realSeconds;
    // Frame deltas are floats: a clip of 1 s has ended after 60 frames of 1/60 s.
    if (!voice.settings.loop && voice.elapsed >= voice.length - kTolerance) {
      // The next voice slides into slot i, so i stays put.
      Finish(i, Call::Kind::End);
    } else {
      ++i;
    }
  }
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId id) const {
  return FindIn(playing_, id);
}

int NullAudioBackend::PlayingCount(std::string_view clip) const {
  return static_cast<int>(
      std::count_if(playing_.begin(), playing_.end(), [clip](const Voice& v) { return v.clip == clip; }));
}

void NullAudioBackend::Finish(std::size_t index, Call::Kind kind) {
  const Voice& voice = playing_[index];
  // Must precede the erase, after which `voice` no longer refers to this element.
  calls_.push_back({kind, voice.id, voice.clip, voice.settings});
  playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace sh
