#pragma once
// The persistence classes that scene files name: the coin balance's PlayerProgress.

namespace sh {
class ClassRegistry;
}

void RegisterPersistenceClasses(sh::ClassRegistry& classes);
