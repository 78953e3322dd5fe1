#pragma once
// NavAgent: walks its object over the navigation mesh. Given a destination it plans a path at its
// next update (PathPending until then), then steers along the path's corners every frame at up to
// `speed`, gaining and losing speed at `acceleration`, turning at `angularSpeed` degrees a second,
// and braking to stop within `stoppingDistance` of the end. The transform sits on the mesh surface
// (raised by `baseOffset`); code that moves the transform moves the agent there.
//
// An agent off the mesh, a destination or warp away from it, and values that are not finite are
// logged and change nothing.

#include <limits>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

namespace sh {

class NavAgent : public Behaviour {
  SH_CLASS(NavAgent, Behaviour)

 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  NavAgent();
  ~NavAgent() override;

  // False (logged) when the agent or the destination is not on the mesh.
  bool SetDestination(const glm::vec3& target);
  const glm::vec3& Destination() const { return destination_; }
  // Puts the agent on the mesh at `position` at once, with no path. False (logged) when the
  // position is off the mesh; the agent stays where it was.
  bool Warp(const glm::vec3& position);
  void ResetPath();

  float Speed() const { return speed_; }
  void SetSpeed(float speed);
  float Acceleration() const { return acceleration_; }
  void SetAcceleration(float acceleration);
  float AngularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float degreesPerSecond);
  float StoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float distance);
  bool AutoBraking() const { return autoBraking_; }
  void SetAutoBraking(bool braking) { autoBraking_ = braking; }
  float BaseOffset() const { return baseOffset_; }

  // A stopped agent keeps its path and slows to a halt; resumed, it walks on.
  bool IsStopped() const { return isStopped_; }
  void SetStopped(bool stopped) { isStopped_ = stopped; }
  void Stop() { SetStopped(true); }
  void Resume() { SetStopped(false); }

  // Over the ground (no vertical part), in metres per second.
  const glm::vec3& Velocity() const { return velocity_; }
  // Takes effect at once; steering goes on from it.
  void SetVelocity(const glm::vec3& velocity);

  // Along the path from the agent to its end; infinite while the path is pending, 0 with none.
  float RemainingDistance() const;
  bool PathPending() const;
  bool HasPath() const;
  // The path ends short of the destination, which cannot be reached.
  bool PathPartial() const;
  bool IsOnNavMesh() const;

 protected:
  void Update() override;

 private:
  struct Walk;
  Walk& State() const;
  bool UseCurrentMesh();
  bool Place(const glm::vec3& position, bool logIfOff);
  bool EnsurePlaced();
  void Plan();
  void Steer(float dt);
  void UpdateRemaining();
  void PutTransform(const glm::vec3& onMesh);
  bool AcceptSetting(const char* what, float value) const;

  float speed_ = 3.5f;
  float angularSpeed_ = 120.f;
  float acceleration_ = 8.f;
  float stoppingDistance_ = 0.f;
  bool autoBraking_ = true;
  bool updateRotation_ = true;
  float baseOffset_ = 0.f;

  glm::vec3 destination_{0.f};
  glm::vec3 velocity_{0.f};
  bool isStopped_ = false;
  mutable std::unique_ptr<Walk> walk_;
};

}  // namespace sh
