#pragma once
// The classes that end a mission, for the game's one list.

namespace sh {
class ClassRegistry;
}

void RegisterEndingClasses(sh::ClassRegistry& classes);
