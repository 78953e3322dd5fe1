#pragma once
// TransformSync: mirrors a networked object's world position and rotation. It sits beside the
// object's NetView; the owner streams its pose `sendRate` times a second on the unreliable sequenced
// channel (only when it changed, and again every `keepAliveSeconds` for peers that joined since);
// every other peer glides its copy toward each pose it receives, covering the gap in one send
// interval, or jumps when `interpolate` is off or the gap is wider than `teleportDistance`.
//
// Switched off (disabled), it neither sends nor follows. A parented object is not streamed: its
// parent moves it on every peer.

#include <cstdint>
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

namespace sh {

class NetView;

class TransformSync : public Behaviour {
  SH_CLASS(TransformSync, Behaviour)

 public:
  float sendRate = 10.f;
  bool interpolate = true;
  float teleportDistance = 5.f;
  float keepAliveSeconds = 1.f;

  // Poses this copy has sent, and received and accepted.
  std::uint32_t SentCount() const { return sent_; }
  std::uint32_t ReceivedCount() const { return received_; }

  // The payload of one pose (sequence, position, rotation) and its reader; false on a malformed one.
  struct Pose {
    std::uint16_t sequence = 0;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  };
  static Bytes Encode(const Pose& pose);
  static bool Decode(std::span<const std::uint8_t> payload, Pose& out, std::string& error);

 protected:
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  friend class NetObjects;
  void ReceiveStream(std::int32_t sender, std::span<const std::uint8_t> payload);
  void Send(NetView& view);

  // Owner side.
  bool owning_ = false;
  float sendClock_ = 0.f;
  float sinceSent_ = 0.f;
  bool sentOnce_ = false;
  std::uint16_t sequence_ = 0;
  glm::vec3 sentPosition_{0.f};
  glm::quat sentRotation_{1.f, 0.f, 0.f, 0.f};
  std::uint32_t sent_ = 0;

  // Receiver side.
  bool following_ = false;
  bool heardFrom_ = false;
  std::int32_t lastSender_ = 0;
  std::uint16_t lastSequence_ = 0;
  glm::vec3 targetPosition_{0.f};
  glm::quat targetRotation_{1.f, 0.f, 0.f, 0.f};
  float positionSpeed_ = 0.f;  // metres per second
  float rotationSpeed_ = 0.f;  // degrees per second
  std::uint32_t received_ = 0;
};

}  // namespace sh
