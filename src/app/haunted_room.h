#pragma once
// What `make play` shows until the game's house exists: a small bedroom of the house at night, built
// in code on the engine and the renderer. A ceiling bulb and a table lamp light it warm, moonlight
// falls in through the window, dust drifts in the moonbeam, and a pale ghost walks between four
// places; lamps near it flicker (the room's baked probe light switching with them), and when it
// brushes past the watcher's eye the view blurs. Its trace goes to the log.

#include "platform/core/runtime.h"

namespace sh::app {

// Builds the room as the runtime's new active scene. The render classes must be registered.
void BuildHauntedRoom(Runtime& runtime);

}  // namespace sh::app
