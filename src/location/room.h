#pragma once
// The rooms of a house and its hiding places. A Room is authored scene data: its id (the same on
// every peer; remote calls name rooms by it), whether the ghost may start there, whether it is a
// candidate hidden room, its floor, the points the ghost walks to, the things it may throw there, and
// the boxes of its volume. A Haven is a hiding place (a wardrobe) with the doors that close it.
//
// Boxes are given relative to the object's world position: only its translation counts, never its
// rotation or scale. Points on a box's faces are inside.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/transform.h"

class Door;
class ThrowableItem;

namespace sh {
class Scene;
}

// An axis-aligned box, authored as {"center": [x, y, z], "size": [x, y, z]}.
struct AxisBox {
  SH_RECORD(AxisBox)

  glm::vec3 center{0.f};
  glm::vec3 size{1.f};

  // `offset` is the world position the box is relative to.
  bool Contains(const glm::vec3& point, const glm::vec3& offset) const;
};

class Room : public sh::Behaviour {
  SH_CLASS(Room, sh::Behaviour)

  // Authored.
  bool allowGhostSpawn = false;
  bool isSecretRoom = false;
  sh::Ref<Door> secretDoor;
  int floorLevel = 0;
  std::vector<sh::Ref<sh::Transform>> navigationPoints;
  std::vector<sh::Ref<sh::Transform>> externalNavigationPoints;
  AxisBox bounds;
  std::vector<AxisBox> additionalBounds;

  int id() const { return id_; }
  // The things the ghost may throw while it is in this room.
  const std::vector<sh::Ref<ThrowableItem>>& ThrowableItems() const { return throwableItems_; }
  // In `bounds` or one of `additionalBounds`, whether or not the room is active.
  bool Contains(const glm::vec3& point) const;

 protected:
  // A room that wakes or goes tells the room lookup to look the scene over again.
  void Awake() override;
  void OnDestroy() override;

 private:
  int id_ = 0;
  std::vector<sh::Ref<ThrowableItem>> throwableItems_;
};

class Haven : public sh::Behaviour {
  SH_CLASS(Haven, sh::Behaviour)

  // Authored.
  std::vector<sh::Ref<Door>> doors;
  AxisBox bounds;

  bool Contains(const glm::vec3& point) const;

  // The first haven of the current scene, in scene order, whose box holds `position`; null if none.
  static Haven* FindHaven(const glm::vec3& position);
  static Haven* FindHaven(const sh::Scene& scene, const glm::vec3& position);
  static bool IsInHaven(const glm::vec3& position);
};
