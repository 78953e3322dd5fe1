#pragma once
// Until the house's scene carries its mission bootstrap (LocationIniter), the mission opens as the
// walk-through: whenever the mission scene loads without one, its location services start as the
// bootstrap will start them and a visitor stands at the first player spawn. With the bootstrap in
// the scene this steps aside by itself; the one line in game.cpp that makes it can then go.

#include <cstdint>
#include <memory>

namespace sh {
class GameObject;
class Runtime;
class Scene;
class SceneManager;
}  // namespace sh

namespace sh::app {

struct HouseServices;

class MissionStandIn {
 public:
  MissionStandIn(Runtime& runtime, SceneManager& scenes);
  ~MissionStandIn();
  MissionStandIn(const MissionStandIn&) = delete;
  MissionStandIn& operator=(const MissionStandIn&) = delete;

  // The visitor walking the mission now, or null (another scene, or the mission's own bootstrap).
  GameObject* Visitor() const { return visitor_; }

 private:
  void OnSceneLoaded(Scene& scene);

  Runtime& runtime_;
  SceneManager& scenes_;
  std::uint64_t listener_ = 0;
  std::unique_ptr<HouseServices> services_;
  GameObject* visitor_ = nullptr;
};

}  // namespace sh::app
