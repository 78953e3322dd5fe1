#pragma once
// OpenAlBackend: voices mixed by OpenAL Soft. On a device the mixer runs on its own thread in real
// time. On the loopback output nothing is heard: the mixer renders exactly as many samples as
// Advance asks for and throws them away, so a machine with no sound device (CI, a headless game)
// still plays every voice through OpenAL, frame by frame, on the frame loop's clock.
//
// Voices are sources relative to the listener with OpenAL's own distance rolloff off: the audio
// system has already folded distance into the gain, OpenAL only pans. Each clip is uploaded once
// into a buffer, dropped when the clip is gone and no voice plays it.

#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace sh {

class Log;

class OpenAlBackend final : public AudioBackend {
 public:
  enum class Output { Device, Loopback };

  // OpenAL Soft on the device named `deviceName` (the default one when empty), or on its loopback
  // output at 44.1 kHz stereo. Null, with the reason in `error`, when it cannot be opened.
  static std::unique_ptr<OpenAlBackend> Open(Log& log, Output output, const std::string& deviceName,
                                             std::string& error);
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  std::string_view Name() const override;
  VoiceId StartVoice(const AudioClip& clip, const VoiceSettings& settings) override;
  void UpdateVoice(VoiceId voice, const VoiceSettings& settings) override;
  void StopVoice(VoiceId voice) override;
  bool IsVoicePlaying(VoiceId voice) const override;
  void Advance(float realSeconds) override;

  bool IsLoopback() const;
  // Loopback only: the largest sample magnitude (0..1) that the last Advance mixed.
  float LastPeak() const;
  // Clips uploaded and kept (a clip's buffer goes once the clip is gone and no voice plays it).
  int BufferCount() const;

 private:
  struct State;
  explicit OpenAlBackend(std::unique_ptr<State> state);
  void MakeCurrent() const;
  std::unique_ptr<State> state_;
};

}  // namespace sh
