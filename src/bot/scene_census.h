#pragma once
// The things of a scene a bot keeps an eye on. A lookup by type walks every object of the house
// (3,000 and more), so the census looks everything up when the scene changes, and after that one
// kind at a time every few frames, players most often: the house's rooms and tools stay, and a
// newcomer is noticed within half a second.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/object.h"

class GhostSync;
class PlayerBehaviour;
class Room;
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
  // Frames between two lookups.
  static constexpr int kEveryFrames = 8;

  void Update(sh::Scene& scene);

  std::vector<sh::Ref<PlayerBehaviour>> players;
  std::vector<sh::Ref<ToolItem>> tools;
  std::vector<sh::Ref<UVVisible>> prints;
  std::vector<sh::Ref<Room>> roomList;  // active ones, in scene order
  sh::Ref<GhostSync> ghost;
  sh::Ref<WindowsManager> windows;
  sh::Ref<RoomManager> rooms;

  // The first room that holds `point`, as RoomManager::GetRoom finds it, from the list.
  Room* RoomAt(const glm::vec3& point) const;

 private:
  void Look(sh::Scene& scene, int kind);

  const sh::Scene* scene_ = nullptr;
  std::string sceneName_;  // a new scene may take the old one's place in memory
  std::uint64_t frames_ = 0;
  int turn_ = 0;
};

}  // namespace bot
