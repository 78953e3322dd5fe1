/*
 * Decides which room or haven a point lies in, using boxes that move with their object's position
 * but ignore its rotation and scale. Rooms also tell the RoomManager when they appear and
 * disappear, while a haven is found by asking the scene for its havens at each lookup.
 */
#include "location/room.h"

#include <glm/common.hpp>

#include "location/door.h"
#include "location/room_manager.h"
#include "location/throwable_item.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(AxisBox) {
  SH_FIELD(center);
  SH_FIELD(size);
}

bool AxisBox::Contains(const glm::vec3& point, const glm::vec3& offset) const {
  const glm::vec3 distance = glm::abs(point - offset - center);
  // Taking the absolute size makes a negative one work like a positive one. The faces count as
  // inside: size 4 about centre 1 covers -1 to 3.
  const glm::vec3 half = glm::abs(size) * 0.5f;
  return distance.x <= half.x && distance.y <= half.y && distance.z <= half.z;
}

SH_DESCRIBE(Room) {
  d.Field("id", &Room::id_);
  SH_FIELD(allowGhostSpawn);
  SH_FIELD(isSecretRoom);
  SH_FIELD(secretDoor);
  SH_FIELD(floorLevel);
  SH_FIELD(navigationPoints);
  SH_FIELD(externalNavigationPoints);
  d.Field("throwableItems", &Room::throwableItems_);
  SH_FIELD(bounds);
  SH_FIELD(additionalBounds);
}

void Room::Awake() { RoomManager::RoomsChanged(GetRuntime()); }

void Room::OnDestroy() { RoomManager::RoomsChanged(GetRuntime()); }

bool Room::Contains(const glm::vec3& point) const {
  const glm::vec3 origin = GetTransform().Position();
  // The boxes form a union, so one hit is enough and overlaps do no harm.
  for (const AxisBox& box : additionalBounds)
    if (box.Contains(point, origin)) return true;
  return bounds.Contains(point, origin);
}

SH_DESCRIBE(Haven) {
  SH_FIELD(doors);
  SH_FIELD(bounds);
}

bool Haven::Contains(const glm::vec3& point) const { return bounds.Contains(point, GetTransform().Position()); }

// Where havens overlap, the first one the scene lists wins; null means the position is in none.
Haven* Haven::FindHaven(const sh::Scene& scene, const glm::vec3& position) {
  for (Haven* haven : scene.FindObjectsOfType<Haven>())
    if (haven->Contains(position)) return haven;
  return nullptr;
}

Haven* Haven::FindHaven(const glm::vec3& position) {
  sh::Runtime* runtime = sh::Runtime::Current();
  // Without a current runtime there is no scene to search, so the answer is null and IsInHaven
  // gives false.
  return runtime ? FindHaven(runtime->ActiveScene(), position) : nullptr;
}

bool Haven::IsInHaven(const glm::vec3& position) { return FindHaven(position) != nullptr; }
