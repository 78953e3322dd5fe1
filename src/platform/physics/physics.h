#pragma once
// Physics: the simulated world of one runtime (Physics::Of(runtime), made on first use), on Bullet.
// It steps at the frame loop's fixed steps: moved transforms go in, bodies move, then trigger and
// collision callbacks reach the behaviours of both objects. Ray casts see the transforms as they
// are when asked.
//
// Layers are the objects' layers (0..31); a LayerMask has bit n for layer n. Pairs of layers can
// be told not to collide; rays and character controllers take a mask of their own.
//
// Bad input is logged and answered safely: a ray with a non-finite origin or direction, or none at
// all, hits nothing; a transform moved to a non-finite pose keeps its last good pose.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "platform/core/frame_system.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sh {

class Collider;
class GameObject;
class Rigidbody;
class Runtime;

namespace detail {
class PhysicsWorld;
}

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
inline constexpr int kLayerCount = 32;
inline constexpr LayerMask LayerBit(int layer) { return 1u << static_cast<unsigned>(layer & 31); }

// Whether a query sees triggers. Rays pass through them unless asked.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the body the collider moves with, or null
  Ref<GameObject> gameObject;
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f};
  float distance = 0.f;
};

class Physics final : public FrameSystem {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Rays longer than this are cut to it (Bullet needs an end point).
  static constexpr float kMaxRayLength = 100000.f;

  static Physics& Of(Runtime& runtime);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);

  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // The layers that objects on `layer` collide with.
  LayerMask CollisionMask(int layer) const;

  // The nearest collider the ray meets within `maxDistance` on the layers of `mask`. A collider the
  // ray starts inside is not hit. `direction` need not be unit length.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = kInfinity, LayerMask mask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Ignore);
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity, LayerMask mask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Ignore);

  // Pushes transforms moved since the last step into the simulation (steps and queries do this).
  void SyncTransforms();

  // Colliders and bodies in the simulation now.
  int ColliderCount() const;
  int BodyCount() const;

  void FixedStep(float fixedDelta) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;
  explicit Physics(Runtime& runtime);
  detail::PhysicsWorld& World() { return *world_; }

  Runtime& runtime_;
  std::unique_ptr<detail::PhysicsWorld> world_;
};

}  // namespace sh
