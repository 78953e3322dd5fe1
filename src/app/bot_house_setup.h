#pragma once
// Until the house places its own mission bootstrap, a bot's mission puts one where the house keeps
// its place ("Later"): the LocationIniter with the scene's services, the ghost, the collector and a
// window manager on a canvas, so the staged start spawns the players as the finished house will. A
// house that has its bootstrap is left as it is.

namespace sh {
class Scene;
}

namespace sh::app {

// True when the scene has a LocationIniter now (its own, or the one placed here).
bool EnsureMissionBootstrap(Scene& scene);

}  // namespace sh::app
