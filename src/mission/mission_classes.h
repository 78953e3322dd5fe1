#pragma once
// The mission data subsystem's classes, for the game's one list.

namespace sh {
class ClassRegistry;
}

void RegisterMissionClasses(sh::ClassRegistry& classes);
