#pragma once
// The tools subsystem's classes, for the game's one list.

namespace sh {
class ClassRegistry;
}

void RegisterToolsClasses(sh::ClassRegistry& classes);
