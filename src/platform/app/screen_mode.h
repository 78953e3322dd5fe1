#pragma once
// Whether the game fills the screen, as the window shows it: what it is now, how to change it, and
// the desktop key's toggle, which tells a listener the mode the player chose (the game keeps it).
// The window host is one; a test can stand in for it without a window.

#include <functional>
#include <utility>

namespace sh::app {

class ScreenMode {
 public:
  virtual ~ScreenMode() = default;

  virtual bool Fullscreen() const = 0;
  virtual void SetFullscreen(bool fullscreen) = 0;

  // F11: the other mode; then the listener hears the new one.
  void ToggleFullscreen() {
    SetFullscreen(!Fullscreen());
    if (onToggled_) onToggled_(Fullscreen());
  }
  // One listener; an empty one stops the telling.
  void OnFullscreenToggled(std::function<void(bool)> listener) { onToggled_ = std::move(listener); }

 private:
  std::function<void(bool)> onToggled_;
};

}  // namespace sh::app
