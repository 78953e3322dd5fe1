#pragma once
// The game-flow subsystem's classes, for the game's one list.

namespace sh {
class ClassRegistry;
}

void RegisterFlowClasses(sh::ClassRegistry& classes);
