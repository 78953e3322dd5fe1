// GhostSync: the ghost body's pose, from the host (whose agent walks it) to every other peer.
#include <cmath>

#include <glm/geometric.hpp>

#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "platform/core/runtime.h"

namespace {
constexpr float kMoved = 0.05f;  // metres the body must have moved for a new pose
constexpr float kTurned = 2.f;   // or degrees it must have turned

float Degrees(float a) {
  const float d = std::fmod(a + 180.f, 360.f);
  return (d < 0.f ? d + 360.f : d) - 180.f;
}
}  // namespace

void GhostSync::Update() {
  // From its death on, the body is put away on every peer alike.
  if (!ghostPresenter || dying_) return;
  const float dt = GetRuntime().Time().DeltaTime();
  if (IsHost())
    StreamPose(dt);
  else
    FollowPose(dt);
}

void GhostSync::StreamPose(float dt) {
  poseClock_ += dt;
  if (poseClock_ < kPoseInterval) return;
  poseClock_ = 0.f;
  const sh::Transform& body = ghostPresenter->GetTransform();
  const glm::vec3 position = body.Position();
  const float yaw = body.EulerAngles().y;
  if (poseSent_ && glm::distance(position, sentPosition_) < kMoved && std::abs(Degrees(yaw - sentYaw_)) < kTurned) return;
  poseSent_ = true;
  sentPosition_ = position;
  sentYaw_ = yaw;
  Rpc(&GhostSync::SyncPresenterPose, sh::NetTarget::Others, position, yaw);
}

void GhostSync::SyncPresenterPose(glm::vec3 position, float yaw) {
  if (!ghostPresenter || dying_ || !std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) ||
      !std::isfinite(yaw))
    return;
  sh::Transform& body = ghostPresenter->GetTransform();
  const float gap = glm::distance(body.Position(), position);
  poseHeard_ = true;
  posePosition_ = position;
  poseSpeed_ = gap / kPoseInterval;
  if (gap > kPoseJump) body.SetPosition(position);
  glm::vec3 euler = body.EulerAngles();
  euler.y = yaw;
  body.SetEulerAngles(euler);
}

void GhostSync::FollowPose(float dt) {
  if (!poseHeard_) return;
  sh::Transform& body = ghostPresenter->GetTransform();
  const glm::vec3 at = body.Position();
  const glm::vec3 to = posePosition_ - at;
  const float gap = glm::length(to);
  if (gap < 1e-4f) return;
  const float step = poseSpeed_ * dt;
  body.SetPosition(step >= gap ? posePosition_ : at + to * (step / gap));
}
