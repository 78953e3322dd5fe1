/*
 * Keeps one body's settings and motion, and works on the Bullet body while there is one. Most
 * settings take the same path: check, store, then have the physics world rebuild the body through
 * SettingsChanged. The motion methods first ask RigidOf for the live body and read or change that;
 * without one they fall back on velocity_ and angularVelocity_, which can therefore be stale while
 * the body is simulated.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"

namespace sh {

// These names are the keys in authored data, so renaming one breaks existing data. The stored
// velocities are not listed, so CopyAuthoredFields does not carry motion over.
SH_DESCRIBE(Rigidbody) {
  d.Field("mass", &Rigidbody::mass_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_);
}

// The world's BodyProxy holds a raw pointer to this object, which must not outlive it.
Rigidbody::~Rigidbody() {
  if (physics_) physics_->World().DetachBody(*this);
}

void Rigidbody::OnEnable() { Physics::Of(GetRuntime()).World().AttachBody(*this); }

void Rigidbody::OnDisable() {
  if (physics_) physics_->World().DetachBody(*this);
}

// A NaN or infinity would spread through the solver to whatever the body touches. On false the
// caller must drop the value.
bool Rigidbody::AcceptFinite(const char* what, const glm::vec3& value) const {
  if (detail::IsFinite(value)) return true;
  GetRuntime().Log().Warning("Rigidbody '{0}': {1} {2} is not finite; ignored.", Name(), what, value);
  return false;
}

bool Rigidbody::AcceptFinite(const char* what, float value) const {
  if (std::isfinite(value)) return true;
  GetRuntime().Log().Warning("Rigidbody '{0}': {1} {2} is not finite; ignored.", Name(), what, value);
  return false;
}

// Call it after storing the new value: the world is handed only this object and has to find the
// value in it.
void Rigidbody::SettingsChanged() {
  if (physics_) physics_->World().RebuildBody(*this);
}

void Rigidbody::SetMass(float mass) {
  if (!AcceptFinite("mass", mass)) return;
  // Bullet takes zero mass to mean a static body, and AddForce divides by mass_.
  if (mass <= 0.f) {
    GetRuntime().Log().Warning("Rigidbody '{0}': mass {1} must be above zero; it stays {2}.", Name(), mass, mass_);
    return;
  }
  mass_ = mass;
  SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
  if (!AcceptFinite("drag", drag)) return;
  drag_ = std::max(drag, 0.f);
  SettingsChanged();
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!AcceptFinite("angular drag", drag)) return;
  angularDrag_ = std::max(drag, 0.f);
  SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  SettingsChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // Cleared before the rebuild, so that old stored motion cannot come back when the body is made
  // dynamic again.
  if (kinematic) {
    velocity_ = glm::vec3(0.f);
    angularVelocity_ = glm::vec3(0.f);
  }
  SettingsChanged();
}

void Rigidbody::SetMaxAngularVelocity(float limit) {
  if (AcceptFinite("max angular velocity", limit)) maxAngularVelocity_ = std::max(limit, 0.f);
}

glm::vec3 Rigidbody::Velocity() const {
  const btRigidBody* rigid = physics_ ? physics_->World().RigidOf(*this) : nullptr;
  return rigid ? detail::ToGlm(rigid->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  if (!AcceptFinite("velocity", velocity)) return;
  btRigidBody* rigid = physics_ ? physics_->World().RigidOf(*this) : nullptr;
  if (!rigid) {
    velocity_ = velocity;
    return;
  }
  rigid->setLinearVelocity(detail::ToBt(velocity));
  // Setting a velocity does not wake a Bullet body, and a sleeping one is not moved, so the change
  // would otherwise have no visible effect.
  rigid->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
  const btRigidBody* rigid = physics_ ? physics_->World().RigidOf(*this) : nullptr;
  return rigid ? detail::ToGlm(rigid->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
  if (!AcceptFinite("angular velocity", velocity)) return;
  btRigidBody* rigid = physics_ ? physics_->World().RigidOf(*this) : nullptr;
  if (!rigid) {
    angularVelocity_ = velocity;
    return;
  }
  rigid->setAngularVelocity(detail::ToBt(velocity));
  rigid->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!AcceptFinite("force", force) || isKinematic_) return;
  btRigidBody* rigid = physics_ ? physics_->World().RigidOf(*this) : nullptr;
  if (!rigid) {
    // Not simulated yet: impulses keep their effect, steady forces have none.
    if (mode == ForceMode::Impulse) velocity_ += force / mass_;
    if (mode == ForceMode::VelocityChange) velocity_ += force;
    return;
  }
  const btVector3 f = detail::ToBt(force);
  switch (mode) {
    case ForceMode::Force: rigid->applyCentralForce(f); break;
    // Dividing by the inverse mass multiplies by the mass, which Bullet cancels when it
    // integrates. With mass 4 the inverse is 0.25, so an acceleration of 3 becomes a force of 12.
    // The inverse mass must not be zero here.
    case ForceMode::Acceleration: rigid->applyCentralForce(f / rigid->getInvMass()); break;
    case ForceMode::Impulse: rigid->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rigid->setLinearVelocity(rigid->getLinearVelocity() + f); break;
  }
  rigid->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!AcceptFinite("torque", torque) || isKinematic_) return;
  btRigidBody* rigid = physics_ ? physics_->World().RigidOf(*this) : nullptr;
  if (!rigid) {
    if (mode == ForceMode::VelocityChange) angularVelocity_ += torque;
    return;
  }
  const btVector3 t = detail::ToBt(torque);
  switch (mode) {
    case ForceMode::Force: rigid->applyTorque(t); break;
    // Inverting the inverse tensor gives the world inertia. Bullet multiplies the torque by the
    // inverse tensor again when it integrates, which leaves t as the angular acceleration.
    case ForceMode::Acceleration: rigid->applyTorque(rigid->getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: rigid->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: rigid->setAngularVelocity(rigid->getAngularVelocity() + t); break;
  }
  rigid->activate(true);
}

bool Rigidbody::IsSleeping() const {
  const btRigidBody* rigid = physics_ ? physics_->World().RigidOf(*this) : nullptr;
  return rigid && !rigid->isActive();
}

void Rigidbody::WakeUp() {
  if (btRigidBody* rigid = physics_ ? physics_->World().RigidOf(*this) : nullptr) rigid->activate(true);
}

void Rigidbody::Sleep() {
  btRigidBody* rigid = physics_ ? physics_->World().RigidOf(*this) : nullptr;
  if (!rigid || isKinematic_) return;
  // Bullet keeps a sleeping body's velocities, so without this it would move off again on waking.
  rigid->setLinearVelocity(btVector3(0, 0, 0));
  rigid->setAngularVelocity(btVector3(0, 0, 0));
  rigid->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsAtRest() const {
  if (!proxy_) return glm::length(velocity_) < kRestSpeed;
  // The step count can say yes before Bullet puts the body to sleep: 4 slow steps are not enough,
  // 5 are.
  return IsSleeping() || proxy_->slowSteps >= kRestSteps;
}

}  // namespace sh
