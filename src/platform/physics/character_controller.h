#pragma once
// CharacterController: an upright capsule moved by code, not by forces. Move slides it along what
// it meets, steps it up ledges no higher than `stepOffset` (stairs), and stops it on ground no
// steeper than `slopeLimit`; it keeps `skinWidth` between itself and every surface. The player
// moves it twice a frame, walking and then falling at a constant speed. Rigid bodies bounce off it
// and triggers notice it; rays from inside it (the player's own camera) pass through it.

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/physics/collider.h"

namespace sh {

namespace detail {
struct SweepHit;
}

enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool Any(CollisionFlags flags, CollisionFlags of) {
  return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(of)) != 0;
}

class CharacterController : public PrimitiveCollider {
  SH_CLASS(CharacterController, PrimitiveCollider)

 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  float StepOffset() const { return stepOffset_; }
  void SetStepOffset(float offset);
  // Degrees: steeper ground is a wall.
  float SlopeLimit() const { return slopeLimit_; }
  void SetSlopeLimit(float degrees);
  float SkinWidth() const { return skinWidth_; }
  void SetSkinWidth(float width);

  // Moves by `motion` (world space) at once, as far as the world lets it. Returns where it touched.
  // A motion that is not finite, or a controller that is disabled, moves nothing (logged).
  CollisionFlags Move(const glm::vec3& motion);
  // The last Move ended on ground.
  bool IsGrounded() const { return Any(flags_, CollisionFlags::Below); }
  CollisionFlags LastFlags() const { return flags_; }
  // What the last Move achieved, per second of the frame it ran in.
  const glm::vec3& Velocity() const { return velocity_; }

  PrimitiveShape Shape(const glm::vec3& scale) const override;

 protected:
  glm::quat ShapeRotation(const glm::quat&) const override { return glm::quat(1.f, 0.f, 0.f, 0.f); }

 private:
  glm::vec3 Walk(const glm::vec3& center, const glm::vec3& across, CollisionFlags& flags) const;
  glm::vec3 Slide(glm::vec3 center, glm::vec3 motion, bool walking, CollisionFlags& flags) const;
  float Rise(glm::vec3& center, float height, CollisionFlags& flags) const;
  bool Walkable(const glm::vec3& normal) const;
  // A downward hit stands on ground: walkable, or the edge of a walkable surface.
  bool Ground(const detail::SweepHit& hit, const glm::vec3& center) const;

  float radius_ = 0.5f;
  float height_ = 2.f;
  float stepOffset_ = 0.3f;
  float slopeLimit_ = 45.f;
  float skinWidth_ = 0.02f;

  CollisionFlags flags_ = CollisionFlags::None;
  glm::vec3 velocity_{0.f};
};

}  // namespace sh
