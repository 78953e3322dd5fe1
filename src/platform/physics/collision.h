#pragma once
// What OnCollisionEnter/Stay/Exit receive: the other collider, its body and object, and where the
// two touch. Contacts are empty on exit.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/object.h"

namespace sh {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f};    // points from the other collider towards this one
  float separation = 0.f;   // negative while the two overlap
};

struct Collision {
  Ref<Collider> collider;      // the other collider
  Ref<Rigidbody> rigidbody;    // the other's body; null for static geometry
  Ref<GameObject> gameObject;  // the other object
  // This object's velocity relative to the other's, as they met (before the step resolved it).
  glm::vec3 relativeVelocity{0.f};
  std::vector<ContactPoint> contacts;
};

}  // namespace sh
