#pragma once
// Colliders: the shapes that bodies collide with, rays hit and triggers watch. A collider on an
// object with a Rigidbody moves with that body; any other collider is static geometry that follows
// its transform when code moves it (a door swinging). A trigger stops nothing: it reports colliders
// that come and go (OnTriggerEnter/Exit on the behaviours of both objects) when at least one of the
// two moves by physics (a Rigidbody or a CharacterController).
//
// Shapes take the object's world scale: a box's size scales per axis, a sphere's radius by the
// largest axis, a capsule's radius by the larger of its two cross axes. World bounds and point
// containment are answered from the shape and the transform, enabled or not.

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/bounds.h"

class btCollisionShape;

namespace sh {

class Physics;
class Rigidbody;

namespace detail {
struct ColliderProxy;
class PhysicsWorld;
}  // namespace detail

// Triangles in world space, three indices each, facing out: seen from outside, a triangle's
// vertices run clockwise, so cross(b - a, c - a) points away from the shape.
struct TriangleSoup {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// Where a collider's shape sits in the world: its centre, its turn and the scale it takes.
struct ShapeFrame {
  glm::vec3 center{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 scale{1.f};  // the absolute world scale of the object
};

class Collider : public Behaviour {
  SH_CLASS(Collider, Behaviour)

 public:
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // The shape's centre in the object's own space.
  const glm::vec3& Center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  Bounds GetBounds() const;
  bool ContainsPoint(const glm::vec3& worldPoint) const;
  ShapeFrame WorldFrame() const;
  // The body this collider moves with, or null.
  Rigidbody* AttachedRigidbody() const;
  // The collider's surface, for navigation and tools. Appends nothing for a degenerate shape.
  void AppendWorldTriangles(TriangleSoup& out) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Moved under another parent, it may now belong to another body (or to none).
  void OnTransformParentChanged() override;
  // Subclasses call this when a field that shapes the collider changes.
  void ShapeChanged();
  // Logs and returns false when `value` is not finite (setters refuse it).
  bool AcceptFinite(const char* field, float value) const;
  bool AcceptFinite(const char* field, const glm::vec3& value) const;

  virtual Bounds ShapeBounds(const ShapeFrame& frame) const = 0;
  virtual bool ShapeContains(const ShapeFrame& frame, const glm::vec3& worldPoint) const = 0;
  virtual void AppendShapeTriangles(const ShapeFrame& frame, TriangleSoup& out) const = 0;
  // The Bullet shape at `scale`, centred on the shape's centre; null when it is degenerate (logged).
  virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const = 0;
  // How the shape turns with its object (a character controller stays upright).
  virtual glm::quat ShapeRotation(const glm::quat& objectRotation) const { return objectRotation; }

  // The simulation this collider is in, and its place there; null while it is not.
  Physics* InPhysics() const { return physics_; }
  detail::ColliderProxy* Proxy() const { return proxy_; }

 private:
  friend class detail::PhysicsWorld;

  bool isTrigger_ = false;
  glm::vec3 center_{0.f};
  float friction_ = 0.6f;
  float bounciness_ = 0.f;

  Physics* physics_ = nullptr;  // set while the collider is in the simulation
  detail::ColliderProxy* proxy_ = nullptr;
};

// A box, sphere or capsule: the shapes that have an exact formula.
struct PrimitiveShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  glm::vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;          // sphere, capsule
  float height = 2.f;           // capsule, end to end, at least 2 x radius
  int axis = 1;                 // capsule: 0 X, 1 Y, 2 Z
};

class PrimitiveCollider : public Collider {
  SH_CLASS(PrimitiveCollider, Collider)

 public:
  // The shape at the object's absolute world scale.
  virtual PrimitiveShape Shape(const glm::vec3& scale) const = 0;

 protected:
  Bounds ShapeBounds(const ShapeFrame& frame) const override;
  bool ShapeContains(const ShapeFrame& frame, const glm::vec3& worldPoint) const override;
  void AppendShapeTriangles(const ShapeFrame& frame, TriangleSoup& out) const override;
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
};

class BoxCollider : public PrimitiveCollider {
  SH_CLASS(BoxCollider, PrimitiveCollider)

 public:
  const glm::vec3& Size() const { return size_; }
  void SetSize(const glm::vec3& size);
  PrimitiveShape Shape(const glm::vec3& scale) const override;

 private:
  glm::vec3 size_{1.f};
};

class SphereCollider : public PrimitiveCollider {
  SH_CLASS(SphereCollider, PrimitiveCollider)

 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  PrimitiveShape Shape(const glm::vec3& scale) const override;

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public PrimitiveCollider {
  SH_CLASS(CapsuleCollider, PrimitiveCollider)

 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  // 0 X, 1 Y, 2 Z.
  int Direction() const { return direction_; }
  void SetDirection(int direction);
  PrimitiveShape Shape(const glm::vec3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

}  // namespace sh
