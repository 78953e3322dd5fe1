#pragma once
// The navigation module's component classes, for the runtime's class registry.

namespace sh {

class ClassRegistry;

// NavAgent, NavMeshSettings, NavigationStatic.
void RegisterNavClasses(ClassRegistry& classes);

}  // namespace sh
