#pragma once
// Picks what plays a runtime's sound, and says once in the log what it picked.

#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace sh {

class Log;

enum class AudioOutput {
  Device,  // OpenAL Soft on a sound device; with none, its silent loopback output
  Silent,  // OpenAL Soft's silent loopback output (headless runs: mixed on the frame clock)
  Null,    // nothing mixed at all; every call recorded (NullAudioBackend)
};

// Falls back on its own: no device means the loopback output, no OpenAL Soft means the null backend.
// `deviceName` picks a device by its OpenAL name (empty: the default one).
std::unique_ptr<AudioBackend> OpenAudioBackend(Log& log, AudioOutput output = AudioOutput::Device,
                                               const std::string& deviceName = {});

}  // namespace sh
