/*
 * Listeners append themselves to a per-runtime list when enabled and leave it when disabled;
 * Active scans from the front, so one that is enabled again queues behind the others.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>
#include <vector>

#include "platform/core/runtime.h"

namespace sh {
namespace {

// The enabled listeners of a runtime, in the order they were enabled.
struct EnabledListeners {
  std::vector<Ref<AudioListener>> list;
};

}  // namespace

SH_DESCRIBE(AudioListener) {}

// Asking HasGlobal first keeps a mere query from creating the list.
AudioListener* AudioListener::Active(Runtime& runtime) {
  if (!runtime.HasGlobal<EnabledListeners>()) return nullptr;
  for (const Ref<AudioListener>& listener : runtime.Global<EnabledListeners>().list)
    if (listener && listener->IsActiveAndEnabled()) return listener.Get();
  return nullptr;
}

void AudioListener::OnEnable() {
  GetRuntime().Global<EnabledListeners>().list.emplace_back(this);
}

// Also sweeps out entries whose listener no longer exists.
void AudioListener::OnDisable() {
  std::erase_if(GetRuntime().Global<EnabledListeners>().list,
                [this](const Ref<AudioListener>& l) { return !l || l == this; });
}

}  // namespace sh
