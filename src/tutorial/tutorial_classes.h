#pragma once
// The tutorial's classes, registered once with the game's list.

namespace sh {
class ClassRegistry;
}

void RegisterTutorialClasses(sh::ClassRegistry& classes);
