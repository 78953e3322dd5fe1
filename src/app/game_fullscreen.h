#pragma once
// The player's choice of fullscreen, kept in the settings (GameSettings' "Fullscreen"): the screen
// takes the kept choice at start and follows the settings window, and what F11 chooses is kept, so
// the next start comes up as the player left it.

#include "platform/core/event.h"

namespace sh {
class Runtime;
}

namespace sh::app {

class ScreenMode;

class FullscreenPreference {
 public:
  // Puts the screen in the kept mode now.
  FullscreenPreference(Runtime& runtime, ScreenMode& screen);
  ~FullscreenPreference();
  FullscreenPreference(const FullscreenPreference&) = delete;
  FullscreenPreference& operator=(const FullscreenPreference&) = delete;

 private:
  void Apply(bool fullscreen);

  Runtime& runtime_;
  ScreenMode& screen_;
  Event<bool>::ListenerId settingsChanged_ = 0;
};

}  // namespace sh::app
