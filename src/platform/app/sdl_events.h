#pragma once
// Turns SDL's events into the runtime's Input (keys, text, mouse, fingers) and into what the window
// host itself does (quit, F11 fullscreen, F3 frame times, F12 screenshot). Positions become window
// pixels of the drawable (origin top-left, y down). The mouse events SDL makes up from touches are
// dropped: the fingers already arrive as themselves. Escape also lets go of a captured mouse.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/input.h"

namespace sh::app {

enum HostRequest : unsigned {
  kNoRequest = 0,
  kQuit = 1u << 0,
  kToggleFullscreen = 1u << 1,
  kToggleFrameOverlay = 1u << 2,
  kScreenshot = 1u << 3,
  kResized = 1u << 4,
};

Key KeyFromScancode(SDL_Scancode scancode);

class SdlEventFeeder {
 public:
  // `drawablePixels` is the window's size in pixels; `pixelsPerPoint` how many of them one of SDL's
  // window coordinates spans (more than 1 on high-density screens). Returns HostRequest bits.
  unsigned Feed(const SDL_Event& event, Input& input, glm::vec2 drawablePixels, glm::vec2 pixelsPerPoint);

 private:
  // SDL's finger ids are large numbers; the game sees small ones, reused once a finger lifts, never
  // the mouse's touch id while its left button is down.
  int FingerFor(SDL_FingerID finger);
  void Forget(SDL_FingerID finger);

  struct Finger {
    SDL_FingerID sdl;
    int id;
  };
  std::vector<Finger> fingers_;
  bool mouseTouching_ = false;
};

}  // namespace sh::app
