/*
 * Finds the room that holds a point, using a room list kept per runtime, and picks the hidden room
 * when the manager wakes. Each query ends in the GetRoom overload that takes a scene, which
 * rebuilds the list when the scene or the generation counter differs from the one it was built
 * for. Hidden rooms are switched off through their game objects, so the list keeps them and the
 * active test at lookup time leaves them out.
 */
#include "location/room_manager.h"

#include <cstdint>
#include <vector>

#include "core/utils.h"
#include "location/door.h"
#include "location/room.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(RoomManager) {}

namespace {

// A scene's rooms, inactive ones too, in scene order, as last looked up.
struct RoomIndex {
  // Only compared as an address, never dereferenced here.
  const sh::Scene* scene = nullptr;
  // RoomGeneration starts at 1, so a fresh index counts as stale.
  std::uint64_t generation = 0;
  std::vector<sh::Ref<Room>> rooms;
};

struct RoomGeneration {
  std::uint64_t value = 1;
};

}  // namespace

void RoomManager::RoomsChanged(sh::Runtime& runtime) { ++runtime.Global<RoomGeneration>().value; }

Room* RoomManager::GetRoom(const sh::Scene& scene, const glm::vec3& point) {
  sh::Runtime& runtime = scene.GetRuntime();
  RoomIndex& index = runtime.Global<RoomIndex>();
  const std::uint64_t generation = runtime.Global<RoomGeneration>().value;
  if (index.scene != &scene || index.generation != generation) {
    const std::vector<Room*> rooms = scene.FindObjectsOfType<Room>(true);
    index.rooms.assign(rooms.begin(), rooms.end());
    index.scene = &scene;
    index.generation = generation;
  }
  // As a lookup of the active rooms would find them: in scene order, active objects only.
  for (const sh::Ref<Room>& ref : index.rooms) {
    Room* room = ref.Get();
    // Activity is read on each call rather than stored, so a room switched off after the list was
    // built is skipped at once. Where boxes overlap, the earlier room in scene order wins.
    if (room && room->GetGameObject().IsAlive() && room->GetGameObject().ActiveInHierarchy() && room->Contains(point)) return room;
  }
  return nullptr;
}

Room* RoomManager::GetRoom(const glm::vec3& point) {
  sh::Runtime* runtime = sh::Runtime::Current();
  return runtime ? GetRoom(runtime->ActiveScene(), point) : nullptr;
}

bool RoomManager::IsInHouse(const glm::vec3& point) const { return GetRoom(GetScene(), point) != nullptr; }

// Compares the first room found for each point: if A precedes B and they overlap, a point in the
// overlap counts as A's and shares no room with a point that only B holds.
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
  // Runs before the candidates are counted, so hidden doors start inactive even in a house without
  // a hidden room.
  for (Door* door : scene.FindObjectsOfType<Door>(true))
    if (door->isSecretDoor) door->isActive = false;

  std::vector<Room*> candidates;
  for (Room* room : scene.FindObjectsOfType<Room>(true)) {
    if (!room->isSecretRoom) continue;
    room->GetGameObject().SetActive(false);
    candidates.push_back(room);
  }
  if (candidates.empty()) return;

  // The result depends on the order of the candidates and the generator's state, so both must
  // match on every peer; an extra draw on one peer before this could switch on a different room
  // there.
  Room* chosen = CampUtils::Utils::Random(candidates, GetRuntime().Random());
  activeSecretRoom = chosen;
  chosen->GetGameObject().SetActive(true);
  if (Door* door = chosen->secretDoor.Get(); door && door->isSecretDoor) door->isActive = false;
  GetRuntime().Log().Info("Active Secret Room ID: {0}", chosen->id());
}
