#pragma once
// The ghost subsystem's classes, for the game's one list.

namespace sh {
class ClassRegistry;
}

void RegisterGhostClasses(sh::ClassRegistry& classes);
