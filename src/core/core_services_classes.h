#pragma once
// The core services' classes that scene and window files name: the audio manager, the music and
// sound-effect players, the window manager and the windows, and the on-screen log.

namespace sh {
class ClassRegistry;
}

void RegisterCoreServicesClasses(sh::ClassRegistry& classes);
