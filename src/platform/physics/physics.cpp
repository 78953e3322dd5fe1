/*
 * Checks what callers pass in and hands the work to detail::PhysicsWorld, which holds the
 * simulation. Physics::Of creates one instance per runtime, and the constructor registers it as a
 * frame system so that FixedStep drives the world. Refused input is logged and leaves the state as
 * it was, or yields no hit.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"

namespace sh {

namespace {
// Starts out empty because building a Physics takes a runtime; Of fills it on first use.
struct PhysicsSlot {
  std::unique_ptr<Physics> physics;
};
}  // namespace

Physics& Physics::Of(Runtime& runtime) {
  PhysicsSlot& slot = runtime.Global<PhysicsSlot>();
  // The constructor is private, so std::make_unique could not call it.
  if (!slot.physics) slot.physics.reset(new Physics(runtime));
  return *slot.physics;
}

// The world receives `*this` before `world_` is set, so its constructor must not call back into
// methods that use it.
Physics::Physics(Runtime& runtime)
    : runtime_(runtime), world_(std::make_unique<detail::PhysicsWorld>(runtime, *this)) {
  runtime_.AddSystem(*this);
}

// Unregisters before the members are destroyed, so no step can reach a world that is gone.
Physics::~Physics() { runtime_.RemoveSystem(*this); }

glm::vec3 Physics::Gravity() const { return world_->Gravity(); }

void Physics::SetGravity(const glm::vec3& gravity) {
  if (!detail::IsFinite(gravity)) {
    runtime_.Log().Warning("Physics: gravity {0} is not finite; it stays {1}.", gravity, world_->Gravity());
    return;
  }
  world_->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
    runtime_.Log().Warning("Physics: layers {0} and {1} are not both within 0..31.", layerA, layerB);
    return;
  }
  world_->SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) const {
  return (world_->CollisionMask(layerA) & LayerBit(layerB)) == 0;
}

LayerMask Physics::CollisionMask(int layer) const { return world_->CollisionMask(layer); }

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           LayerMask mask, QueryTriggers triggers) {
  // Infinity is allowed as a distance, being the default; NaN is not.
  if (!detail::IsFinite(origin) || !detail::IsFinite(direction) || std::isnan(maxDistance)) {
    runtime_.Log().Warning("Physics.Raycast: from {0} along {1} over {2} is not finite; nothing is hit.", origin,
                           direction, maxDistance);
    return std::nullopt;
  }
  const float length = glm::length(direction);
  if (!(length > 1e-6f)) {
    runtime_.Log().Warning("Physics.Raycast: the ray from {0} has no direction; nothing is hit.", origin);
    return std::nullopt;
  }
  if (!(maxDistance > 0.f)) return std::nullopt;
  // With a unit direction the distance counts in world units: (0, 0, 5) over infinity becomes (0,
  // 0, 1) over 100000.
  return world_->Raycast(origin, direction / length, std::min(maxDistance, kMaxRayLength), mask, triggers);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers) {
  return Raycast(ray.origin, ray.direction, maxDistance, mask, triggers);
}

void Physics::SyncTransforms() { world_->SyncTransforms(); }

int Physics::ColliderCount() const { return world_->ColliderCount(); }
int Physics::BodyCount() const { return world_->BodyCount(); }

void Physics::FixedStep(float fixedDelta) { world_->Step(fixedDelta); }

}  // namespace sh
