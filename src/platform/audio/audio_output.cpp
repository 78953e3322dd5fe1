/*
 * Tries the outputs in falling order, device, loopback, then null, starting at the one asked for,
 * so every path returns a backend. Reasons for failure are gathered on the way and logged with the
 * final choice.
 */
#include "platform/audio/audio_output.h"

#include "platform/audio/null_audio_backend.h"
#include "platform/audio/openal_backend.h"
#include "platform/core/log.h"

namespace sh {

std::unique_ptr<AudioBackend> OpenAudioBackend(Log& log, AudioOutput output, const std::string& deviceName) {
  if (output == AudioOutput::Null) {
    log.Info("Audio: sound is off (null backend)");
    return std::make_unique<NullAudioBackend>();
  }
  std::string problem;
  if (output == AudioOutput::Device) {
    if (auto device = OpenAlBackend::Open(log, OpenAlBackend::Output::Device, deviceName, problem)) {
      log.Info("Audio: playing through OpenAL Soft");
      return device;
    }
  }
  // Kept apart from `problem`, whose emptiness tells a loopback that was asked for (logged as
  // info) from one that replaces a failed device (logged as a warning).
  std::string loopbackProblem;
  if (auto loopback = OpenAlBackend::Open(log, OpenAlBackend::Output::Loopback, {}, loopbackProblem)) {
    if (problem.empty()) {
      log.Info("Audio: mixing through OpenAL Soft's silent loopback output");
    } else {
      log.Warning("Audio: {0}; OpenAL Soft mixes to its silent loopback output instead", problem);
    }
    return loopback;
  }
  // After a failed device both reasons are joined with a comma; otherwise only the loopback's is
  // given.
  log.Warning("Audio: {0}; sound is off (null backend)",
              problem.empty() ? loopbackProblem : problem + ", " + loopbackProblem);
  return std::make_unique<NullAudioBackend>();
}

}  // namespace sh
