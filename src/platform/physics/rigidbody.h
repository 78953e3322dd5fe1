#pragma once
// Rigidbody: makes its object's colliders one simulated body that gravity, forces and contacts
// move. The game adds one to a thrown or dropped object and removes it again; removing it (or
// disabling it) leaves the object where the body last put it, its colliders static again.
// The colliders on its object and below it (down to another Rigidbody) are its parts, as they
// stood when the body was made; a trigger or a MeshCollider never is (a mesh stays static).
//
// Velocities and impulses given while the body is not in the simulation (its object inactive)
// apply when it enters. A kinematic body is moved by its transform only and pushes others aside.

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

namespace sh {

class Physics;

namespace detail {
struct BodyProxy;
class PhysicsWorld;
}  // namespace detail

enum class ForceMode {
  Force,           // newtons, over the next fixed step
  Acceleration,    // like Force, ignoring mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // like Impulse, ignoring mass
};

class Rigidbody : public Behaviour {
  SH_CLASS(Rigidbody, Behaviour)

 public:
  // Below both speeds for kRestSteps fixed steps in a row, a body counts as at rest even awake.
  static constexpr float kRestSpeed = 0.05f;         // metres per second
  static constexpr float kRestAngularSpeed = 0.05f;  // radians per second
  static constexpr int kRestSteps = 5;

  ~Rigidbody() override;

  float Mass() const { return mass_; }
  void SetMass(float mass);
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  // Radians per second; faster spins are cut to it (a hard throw of a small thing stays sane).
  float MaxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float limit);

  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  // Radians per second about each world axis.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // An angular impulse with ForceMode::Impulse.
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();
  // Sleeping, or all but still for a few steps.
  bool IsAtRest() const;
  // In the simulation now.
  bool IsSimulated() const { return proxy_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsWorld;
  bool AcceptFinite(const char* what, const glm::vec3& value) const;
  bool AcceptFinite(const char* what, float value) const;
  void SettingsChanged();

  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  float maxAngularVelocity_ = 7.f;

  // The body's motion while it is not simulated.
  glm::vec3 velocity_{0.f};
  glm::vec3 angularVelocity_{0.f};

  Physics* physics_ = nullptr;
  detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace sh
