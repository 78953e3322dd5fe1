#pragma once
// The kernel's own component classes, registered in one visible call (the Runtime makes it for
// every registry it owns). Every engine module with component classes exposes one such function,
// Register<Module>Classes(ClassRegistry&), next to its classes; the game's one list of classes
// (RegisterGameClasses) calls each of them.

namespace sh {

class ClassRegistry;

void RegisterCoreClasses(ClassRegistry& classes);

}  // namespace sh
