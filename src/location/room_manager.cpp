#include "location/room_manager.h"

#include <vector>

#include "core/utils.h"
#include "location/door.h"
#include "location/room.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(RoomManager) {}

Room* RoomManager::GetRoom(const sh::Scene& scene, const glm::vec3& point) {
  for (Room* room : scene.FindObjectsOfType<Room>())
    if (room->Contains(point)) return room;
  return nullptr;
}

Room* RoomManager::GetRoom(const glm::vec3& point) {
  sh::Runtime* runtime = sh::Runtime::Current();
  return runtime ? GetRoom(runtime->ActiveScene(), point) : nullptr;
}

bool RoomManager::IsInHouse(const glm::vec3& point) const { return GetRoom(GetScene(), point) != nullptr; }

bool RoomManager::IsInOneRoom(const glm::vec3& point1, const glm::vec3& point2) const {
  Room* room = GetRoom(GetScene(), point1);
  return room && room == GetRoom(GetScene(), point2);
}

bool RoomManager::IsOnSameFloor(const glm::vec3& point1, const glm::vec3& point2) const {
  Room* first = GetRoom(GetScene(), point1);
  Room* second = GetRoom(GetScene(), point2);
  return first && second && first->floorLevel == second->floorLevel;
}

void RoomManager::Awake() { ChooseSecretRoom(); }

void RoomManager::ChooseSecretRoom() {
  sh::Scene& scene = GetScene();
  for (Door* door : scene.FindObjectsOfType<Door>(true))
    if (door->isSecretDoor) door->isActive = false;

  std::vector<Room*> candidates;
  for (Room* room : scene.FindObjectsOfType<Room>(true)) {
    if (!room->isSecretRoom) continue;
    room->GetGameObject().SetActive(false);
    candidates.push_back(room);
  }
  if (candidates.empty()) return;

  Room* chosen = CampUtils::Utils::Random(candidates, GetRuntime().Random());
  activeSecretRoom = chosen;
  chosen->GetGameObject().SetActive(true);
  if (Door* door = chosen->secretDoor.Get(); door && door->isSecretDoor) door->isActive = false;
  GetRuntime().Log().Info("Active Secret Room ID: {0}", chosen->id());
}
