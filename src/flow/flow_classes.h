#pragma once
// The game flow's classes: the scene bootstraps (the start screen's, character creation's, the
// lobby's and the mission's), settings, the lobby and content download.

namespace sh {
class ClassRegistry;
}

void RegisterFlowClasses(sh::ClassRegistry& classes);
