#include "platform/netview/transform_sync.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/net/wire_codec.h"
#include "platform/netview/net_objects.h"
#include "platform/netview/pose_check.h"

namespace sh {

namespace {

constexpr float kMinSendRate = 0.1f;
// Below these a pose counts as unchanged and is not sent again before the keep-alive.
constexpr float kPositionEpsilon = 1e-4f;
constexpr float kAngleEpsilon = 0.01f;

// Like math::RotateTowards, but lands exactly on `to` when the step reaches it.
glm::quat TurnTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float angle = math::Angle(from, to);
  if (angle <= maxDegrees) return to;
  return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace

SH_DESCRIBE(TransformSync) {
  d.Field("sendRate", &TransformSync::sendRate)
      .Field("interpolate", &TransformSync::interpolate)
      .Field("teleportDistance", &TransformSync::teleportDistance)
      .Field("keepAliveSeconds", &TransformSync::keepAliveSeconds);
}

Bytes TransformSync::Encode(const Pose& pose) {
  WireWriter w;
  w.WriteU16(pose.sequence);
  w.WriteVec3(pose.position);
  w.WriteQuat(pose.rotation);
  return w.Take();
}

bool TransformSync::Decode(std::span<const std::uint8_t> payload, Pose& out, std::string& error) {
  WireReader r(payload);
  Pose pose;
  r.ReadU16(pose.sequence, "pose sequence");
  r.ReadVec3(pose.position, "pose position");
  r.ReadQuat(pose.rotation, "pose rotation");
  r.ExpectEnd("pose");
  if (!r.Failed() && !IsFinitePosition(pose.position)) r.Fail("the pose is not finite");
  if (!r.Failed() && !IsUnitRotation(pose.rotation)) r.Fail("the pose rotation is not a unit quaternion");
  if (r.Failed()) {
    error = r.Error();
    return false;
  }
  pose.rotation = glm::normalize(pose.rotation);
  out = pose;
  return true;
}

void TransformSync::OnEnable() {
  // Switched back on: the owner sends at once, a receiver waits for the next pose.
  owning_ = false;
  following_ = false;
}

void TransformSync::LateUpdate() {
  NetView* view = GetComponent<NetView>();
  if (!view || view->ViewId() == 0 || !view->IsMine()) {
    owning_ = false;
    return;
  }
  const float interval = 1.f / std::max(sendRate, kMinSendRate);
  const float dt = GetRuntime().Time().UnscaledDeltaTime();
  sinceSent_ += dt;
  if (!owning_) {
    // Just became the owner or was switched on: send now, then once every interval.
    owning_ = true;
    following_ = false;
    sentOnce_ = false;
    sendClock_ = interval;
  } else {
    sendClock_ += dt;
  }
  if (GetTransform().Parent()) {
    sendClock_ = interval;  // held by a parent: not streamed; the pose goes out once it is put down
    return;
  }
  // A little slack so that, say, six frames of 1/60 s make one tenth of a second.
  if (sendClock_ + 1e-5f < interval) return;
  sendClock_ = std::min(sendClock_ - interval, interval);
  const glm::vec3 position = GetTransform().Position();
  const glm::quat rotation = GetTransform().Rotation();
  const bool changed = !sentOnce_ || glm::length(position - sentPosition_) > kPositionEpsilon ||
                       math::Angle(rotation, sentRotation_) > kAngleEpsilon;
  if (!changed && sinceSent_ + 1e-5f < keepAliveSeconds) return;
  Send(*view);
}

void TransformSync::Send(NetView& view) {
  const Pose pose{static_cast<std::uint16_t>(sequence_ + 1), GetTransform().Position(),
                  GetTransform().Rotation()};
  if (!NetObjects::For(GetRuntime()).SendStream(view, Encode(pose))) return;
  sequence_ = pose.sequence;
  sentPosition_ = pose.position;
  sentRotation_ = pose.rotation;
  sentOnce_ = true;
  sinceSent_ = 0.f;
  ++sent_;
}

void TransformSync::ReceiveStream(std::int32_t sender, std::span<const std::uint8_t> payload) {
  if (!IsActiveAndEnabled() || GetTransform().Parent()) return;
  Pose pose;
  std::string error;
  if (!Decode(payload, pose, error)) {
    GetRuntime().Log().Warning("Transform stream for '{0}' from actor {1} dropped: {2}", Name(), sender,
                               error);
    return;
  }
  // The unreliable channel may drop or repeat; an old pose must never pull the object back.
  if (heardFrom_ && sender == lastSender_ && static_cast<std::int16_t>(pose.sequence - lastSequence_) <= 0)
    return;
  heardFrom_ = true;
  lastSender_ = sender;
  lastSequence_ = pose.sequence;
  ++received_;

  Transform& t = GetTransform();
  const float gap = glm::length(pose.position - t.Position());
  if (!interpolate || gap > teleportDistance) {
    t.SetPositionAndRotation(pose.position, pose.rotation);
    following_ = false;
    return;
  }
  const float rate = std::max(sendRate, kMinSendRate);
  targetPosition_ = pose.position;
  targetRotation_ = pose.rotation;
  positionSpeed_ = gap * rate;
  rotationSpeed_ = math::Angle(t.Rotation(), pose.rotation) * rate;
  following_ = true;
}

void TransformSync::Update() {
  if (!following_) return;
  Transform& t = GetTransform();
  NetView* view = GetComponent<NetView>();
  if (!view || view->IsMine() || t.Parent()) {
    following_ = false;
    return;
  }
  const float dt = GetRuntime().Time().UnscaledDeltaTime();
  const glm::vec3 position = math::MoveTowards(t.Position(), targetPosition_, positionSpeed_ * dt);
  const glm::quat rotation = TurnTowards(t.Rotation(), targetRotation_, rotationSpeed_ * dt);
  t.SetPositionAndRotation(position, rotation);
  if (position == targetPosition_ && rotation == targetRotation_) following_ = false;
}

}  // namespace sh
