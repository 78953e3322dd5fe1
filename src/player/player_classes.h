#pragma once
// The player subsystem's classes, for the game's one list.

namespace sh {
class ClassRegistry;
}

void RegisterPlayerClasses(sh::ClassRegistry& classes);
