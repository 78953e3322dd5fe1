#pragma once
// The game's one list of classes: every class that scene, prefab and data files may name. The game
// and the test harness call it for each runtime's registry, so a class listed here is known
// wherever the game runs. Each engine module and each game subsystem contributes one line, a call
// of its own Register<Module>Classes(ClassRegistry&) beside its classes.

namespace sh {
class ClassRegistry;
}

void RegisterGameClasses(sh::ClassRegistry& classes);
