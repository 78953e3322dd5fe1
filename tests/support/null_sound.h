#pragma once
// A test runtime's sound: its audio system on a null backend that records what it was asked to
// play. It must go before its runtime (the system leaves the runtime as it goes).

#include <memory>

#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"

namespace sh::test {

class NullSound {
 public:
  explicit NullSound(Runtime& runtime) {
    auto backend = std::make_unique<NullAudioBackend>();
    backend_ = backend.get();
    system_ = std::make_unique<AudioSystem>(runtime, std::move(backend));
  }
  NullAudioBackend& Backend() { return *backend_; }

 private:
  NullAudioBackend* backend_ = nullptr;
  std::unique_ptr<AudioSystem> system_;
};

}  // namespace sh::test
