#pragma once
// AudioListener: the ears. The game puts one on the active camera's object; of the listeners that
// are enabled on active objects, the one enabled first hears, and sound is placed around its
// position and facing.

#include "platform/core/behaviour.h"

namespace sh {

class AudioListener : public Behaviour {
  SH_CLASS(AudioListener, Behaviour)

 public:
  // The listener that hears in `runtime` now, or null.
  static AudioListener* Active(Runtime& runtime);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sh
