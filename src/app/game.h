#pragma once
// Runs the game as the command line asks: Shadow Hill House to walk through (until the mission
// exists) in a window, or headless where asked or where there is no display (then, unless frames or a
// screenshot were asked for, six pictures of the house are kept in the data folder).

#include "app/app_options.h"

namespace sh::app {

// True when a window can be shown: $DISPLAY or $WAYLAND_DISPLAY is set, or SDL_VIDEODRIVER names a
// driver explicitly.
bool DisplayAvailable();

// The exit status: 0, or 1 when a screenshot that was asked for could not be saved.
int RunGame(const AppOptions& options);

}  // namespace sh::app
