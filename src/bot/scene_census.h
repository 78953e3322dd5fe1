#pragma once
// The things of a scene a bot keeps an eye on, looked up again twice a second rather than every
// frame: a lookup by type walks every object of the house (3,000 and more).

#include <vector>

#include "platform/core/object.h"

class GhostSync;
class PlayerBehaviour;
class RoomManager;
class ToolItem;
class UVVisible;
class WindowsManager;

namespace sh {
class Scene;
}

namespace bot {

class SceneCensus {
 public:
  static constexpr float kEvery = 0.5f;  // seconds

  // Looks again when the scene changed or `kEvery` passed.
  void Update(sh::Scene& scene, float dt);

  std::vector<sh::Ref<PlayerBehaviour>> players;
  std::vector<sh::Ref<ToolItem>> tools;
  std::vector<sh::Ref<UVVisible>> prints;
  sh::Ref<GhostSync> ghost;
  sh::Ref<WindowsManager> windows;
  sh::Ref<RoomManager> rooms;

 private:
  const sh::Scene* scene_ = nullptr;
  float since_ = 0.f;
};

}  // namespace bot
