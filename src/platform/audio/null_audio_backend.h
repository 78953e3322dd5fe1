#pragma once
// NullAudioBackend: plays nothing and records every call, so tests can see what would have been
// heard. Voices run on the backend's own clock, moved by Advance (the audio system calls it once a
// frame with the frame's real seconds): a clip that does not loop ends once its length has passed.

#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace sh {

class NullAudioBackend final : public AudioBackend {
 public:
  struct Call {
    enum class Kind { Start, Update, Stop, End };  // End: the voice reached the end of its clip
    Kind kind = Kind::Start;
    VoiceId voice = 0;
    std::string clip;
    VoiceSettings settings;  // as started or updated; for Stop and End the last settings
  };

  struct Voice {
    VoiceId id = 0;
    std::string clip;
    double length = 0.0;   // seconds
    double elapsed = 0.0;  // seconds played
    VoiceSettings settings;
  };

  std::string_view Name() const override { return "null"; }
  VoiceId StartVoice(const AudioClip& clip, const VoiceSettings& settings) override;
  void UpdateVoice(VoiceId voice, const VoiceSettings& settings) override;
  void StopVoice(VoiceId voice) override;
  bool IsVoicePlaying(VoiceId voice) const override;
  void Advance(float realSeconds) override;

  // Every call, oldest first.
  const std::vector<Call>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // Voices playing now, in the order they started.
  const std::vector<Voice>& Playing() const { return playing_; }
  // The playing voice with this id, or null.
  const Voice* Find(VoiceId voice) const;
  // How many voices play `clip` now.
  int PlayingCount(std::string_view clip) const;

 private:
  void Finish(std::size_t index, Call::Kind kind);

  std::vector<Voice> playing_;
  std::vector<Call> calls_;
  VoiceId nextId_ = 1;
};

}  // namespace sh
