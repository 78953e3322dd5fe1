#pragma once
// The game flow's classes: the scene bootstraps, the start screen, character creation, settings, the
// lobby and content download.

namespace sh {
class ClassRegistry;
}

void RegisterFlowClasses(sh::ClassRegistry& classes);
