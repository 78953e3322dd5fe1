#pragma once
// The geometric questions the ghost, the tools and the players ask about the house (which room a
// point is in, whether two points share a room or a floor, whether a point is inside at all), and
// the choice of this mission's hidden room.
//
// Queries look only at rooms whose objects are active now: the hidden rooms that were not chosen are
// switched off when the manager wakes and so belong to no query. The choice draws from the runtime's
// random generator, which the lobby seeds from the room name on every peer before a mission scene
// loads, so every peer switches on the same room.

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

class Room;

namespace sh {
class Runtime;
class Scene;
}

class RoomManager : public sh::Behaviour {
  SH_CLASS(RoomManager, sh::Behaviour)

  // The hidden room in use this mission; null when the house has no candidate.
  sh::Ref<Room> activeSecretRoom;

  // The first active room of the current scene, in scene order, with a box that holds `point`;
  // null when no room holds it (or no runtime is stepping).
  static Room* GetRoom(const glm::vec3& point);
  static Room* GetRoom(const sh::Scene& scene, const glm::vec3& point);
  // Rooms woke or went: the next lookup finds the scene's rooms again (it keeps them between calls,
  // since a lookup by type walks every object of the house and rooms are asked for every frame).
  static void RoomsChanged(sh::Runtime& runtime);

  bool IsInHouse(const glm::vec3& point) const;
  // Both points lie in the same room (two points outside every room do not).
  bool IsInOneRoom(const glm::vec3& point1, const glm::vec3& point2) const;
  // Both points lie in rooms, and those rooms have the same floorLevel.
  bool IsOnSameFloor(const glm::vec3& point1, const glm::vec3& point2) const;

 protected:
  // Chooses the hidden room before any Start runs.
  void Awake() override;

 private:
  void ChooseSecretRoom();
};
