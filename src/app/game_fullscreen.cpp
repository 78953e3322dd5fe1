#include "app/game_fullscreen.h"

#include "flow/game_settings.h"
#include "platform/app/screen_mode.h"
#include "platform/core/runtime.h"

namespace sh::app {

FullscreenPreference::FullscreenPreference(Runtime& runtime, ScreenMode& screen) : runtime_(runtime), screen_(screen) {
  settingsChanged_ = GameSettings::EventsOf(runtime_).fullscreenChanged.Add([this](bool on) { Apply(on); });
  screen_.OnFullscreenToggled([this](bool on) { GameSettings(runtime_).SetFullscreen(on); });
  Apply(GameSettings(runtime_).Fullscreen());
}

FullscreenPreference::~FullscreenPreference() {
  screen_.OnFullscreenToggled({});
  GameSettings::EventsOf(runtime_).fullscreenChanged.Remove(settingsChanged_);
}

// A toggle that is being kept comes back here; the screen is in that mode already.
void FullscreenPreference::Apply(bool fullscreen) {
  if (screen_.Fullscreen() != fullscreen) screen_.SetFullscreen(fullscreen);
}

}  // namespace sh::app
