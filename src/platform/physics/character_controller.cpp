/*
 * Moves an upright capsule by sweeping it through the physics world instead of applying forces.
 * Move syncs the world's transforms, takes the capsule's centre, walks it across the ground, then
 * carries it up or down, and last pushes it out of overlaps. Walk runs Slide along the ground and,
 * when blocked at the side, tries again from a raised position with Rise. These helpers are const
 * and hand back centres and flags; Move alone writes the transform, flags_ and velocity_, then
 * tells the world where the controller now stands.
 */
#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"

namespace sh {

namespace {

// Motion shorter than this is dropped, which also keeps Slide and Walk from dividing by a length
// near zero.
constexpr float kMinMove = 1e-5f;
constexpr int kMaxSlides = 4;
constexpr int kMaxPushes = 4;
// Hits facing up this much or more, or down this much, are ground or ceiling whatever the slope limit.
constexpr float kCeiling = -0.7f;

}  // namespace

SH_DESCRIBE(CharacterController) {
  d.Field("radius", &CharacterController::radius_)
      .Field("height", &CharacterController::height_)
      .Field("stepOffset", &CharacterController::stepOffset_)
      .Field("slopeLimit", &CharacterController::slopeLimit_)
      .Field("skinWidth", &CharacterController::skinWidth_);
}

void CharacterController::SetRadius(float radius) {
  if (!AcceptFinite("radius", radius)) return;
  radius_ = radius;
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  if (!AcceptFinite("height", height)) return;
  height_ = height;
  ShapeChanged();
}

void CharacterController::SetStepOffset(float offset) {
  // The finite check has to come first, because std::max would let a NaN through. Shape does not
  // read the step height, so no rebuild is needed.
  if (AcceptFinite("stepOffset", offset)) stepOffset_ = std::max(offset, 0.f);
}

void CharacterController::SetSlopeLimit(float degrees) {
  if (AcceptFinite("slopeLimit", degrees)) slopeLimit_ = std::clamp(degrees, 0.f, 90.f);
}

void CharacterController::SetSkinWidth(float width) {
  if (AcceptFinite("skinWidth", width)) skinWidth_ = std::max(width, 0.f);
}

PrimitiveShape CharacterController::Shape(const glm::vec3& scale) const {
  PrimitiveShape s;
  s.kind = PrimitiveShape::Kind::Capsule;
  s.axis = 1;
  // The capsule must stay round, so the larger horizontal scale wins. Radius 0.5 and height 2 at
  // scale (2, 1, 1) give radius 1 and height 2, which is a sphere; the height never falls below
  // two radii.
  s.radius = std::abs(radius_) * std::max(scale.x, scale.z);
  s.height = std::max(std::abs(height_) * scale.y, 2.f * s.radius);
  return s;
}

bool CharacterController::Walkable(const glm::vec3& normal) const {
  return normal.y >= std::cos(glm::radians(slopeLimit_)) - 1e-4f;
}

bool CharacterController::Ground(const detail::SweepHit& hit, const glm::vec3& center) const {
  if (Walkable(hit.normal)) return true;
  if (hit.normal.y <= 0.05f) return false;  // a wall or an overhang
  // The rounded bottom met an edge, so the contact tilts: what counts is the surface under it.
  glm::vec3 outward = hit.point - center;
  // Only the horizontal direction from the axis to the contact matters: one centimetre further out
  // lies over the surface whose edge was met. A contact straight below has no such direction and
  // is probed where it is.
  outward.y = 0.f;
  const float length = glm::length(outward);
  outward = length > 1e-4f ? outward / length * 0.01f : glm::vec3(0.f);
  // The ray starts 0.05 above the contact and is 0.1 long, so it finds surfaces down to 0.05 below
  // it.
  const auto surface = InPhysics()->World().Raycast(hit.point + outward + glm::vec3(0.f, 0.05f, 0.f),
                                                    glm::vec3(0.f, -1.f, 0.f), 0.1f,
                                                    InPhysics()->CollisionMask(GetGameObject().Layer()),
                                                    QueryTriggers::Ignore);
  return surface && Walkable(surface->normal);
}

// Moves `center` straight up, or down for a negative height, and returns the distance covered as a
// positive number. A hit halfway through a rise of 0.3 with a skin of 0.02 gives 0.15 - 0.02 =
// 0.13. Only a descent can set Below.
float CharacterController::Rise(glm::vec3& center, float height, CollisionFlags& flags) const {
  const glm::vec3 target = center + glm::vec3(0.f, height, 0.f);
  const auto hit = InPhysics()->World().Sweep(*Proxy(), center, target);
  if (!hit) {
    center = target;
    return std::abs(height);
  }
  const float travel = std::max(hit->fraction * std::abs(height) - skinWidth_, 0.f);
  center.y += height > 0.f ? travel : -travel;
  if (height < 0.f && Ground(*hit, center)) flags = flags | CollisionFlags::Below;
  return travel;
}

glm::vec3 CharacterController::Slide(glm::vec3 center, glm::vec3 motion, bool walking, CollisionFlags& flags) const {
  detail::PhysicsWorld& world = InPhysics()->World();
  const glm::vec3 wanted = motion;
  for (int i = 0; i < kMaxSlides; ++i) {
    const float length = glm::length(motion);
    if (length < kMinMove) break;
    const auto hit = world.Sweep(*Proxy(), center, center + motion);
    if (!hit) {
      center += motion;
      break;
    }
    const glm::vec3 direction = motion / length;
    const float travel = std::max(hit->fraction * length - skinWidth_, 0.f);
    center += direction * travel;
    glm::vec3 normal = hit->normal;
    // While walking, a tilted contact on a ledge's edge counts as a side, which is what makes Walk
    // try a step. While falling, Ground accepts the same edge as something to stand on.
    const bool ground = walking ? Walkable(normal) : Ground(*hit, center);
    flags = flags | (ground ? CollisionFlags::Below : normal.y <= kCeiling ? CollisionFlags::Above : CollisionFlags::Sides);
    if (!walking && (ground || normal.y <= kCeiling)) break;  // landed, or hit the ceiling
    if (walking && !ground) {
      // A wall: slide along it without being lifted or pressed down by its tilt.
      normal.y = 0.f;
      // A flat ceiling has no horizontal part left to slide along.
      if (glm::length(normal) < 1e-4f) break;
      normal = glm::normalize(normal);
    }
    glm::vec3 left = direction * (length - travel);
    // Removes the part of the remaining motion that goes into the surface. On a 45 degree slope,
    // one metre left across becomes half a metre across and half a metre up.
    left -= glm::dot(left, normal) * normal;
    if (glm::dot(left, wanted) <= 0.f) break;  // never back the way it came
    motion = left;
  }
  return center;
}

glm::vec3 CharacterController::Walk(const glm::vec3& center, const glm::vec3& across, CollisionFlags& flags) const {
  CollisionFlags flatFlags = CollisionFlags::None;
  const glm::vec3 flat = Slide(center, across, true, flatFlags);
  if (!Any(flatFlags, CollisionFlags::Sides) || stepOffset_ <= 0.f) {
    flags = flags | flatFlags;
    return flat;
  }
  // Something was in the way: up by the step height, across, and down again climbs a ledge no
  // higher than the step. Whichever way gets further wins (a low lintel stops the raised one).
  CollisionFlags steppedFlags = CollisionFlags::None;
  CollisionFlags ignored = CollisionFlags::None;
  glm::vec3 stepped = center;
  const float raised = Rise(stepped, stepOffset_, ignored);
  stepped = Slide(stepped, across, true, steppedFlags);
  // Goes down by what was really raised, not by stepOffset_, plus two skins so that the sweep
  // reaches the ground despite the gap kept above it.
  Rise(stepped, -(raised + 2.f * skinWidth_), steppedFlags);
  // Move calls Walk only with at least kMinMove across, so there is a direction to normalise.
  const glm::vec3 direction = glm::normalize(across);
  const bool steppedFurther = glm::dot(stepped - center, direction) > glm::dot(flat - center, direction) + 1e-4f;
  flags = flags | (steppedFurther ? steppedFlags : flatFlags);
  return steppedFurther ? stepped : flat;
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
  if (!IsActiveAndEnabled() || !Proxy()) {
    GetRuntime().Log().Warning("CharacterController '{0}' is not active; Move does nothing.", Name());
    return CollisionFlags::None;
  }
  Transform& t = GetTransform();
  const glm::vec3 start = t.Position();
  if (!detail::IsFinite(motion) || !detail::IsFinite(start)) {
    GetRuntime().Log().Warning("CharacterController '{0}': Move by {1} from {2} is not finite; it stays.", Name(),
                               motion, start);
    return CollisionFlags::None;
  }
  detail::PhysicsWorld& world = InPhysics()->World();
  world.SyncTransforms();
  // Sweeps work on the capsule's centre, the transform on its own position. Move only translates,
  // so this offset holds until the end.
  const glm::vec3 offset = WorldFrame().center - start;
  glm::vec3 center = start + offset;
  CollisionFlags flags = CollisionFlags::None;

  const glm::vec3 across(motion.x, 0.f, motion.z);
  if (glm::length(across) >= kMinMove) center = Walk(center, across, flags);
  if (std::abs(motion.y) >= kMinMove) center = Slide(center, glm::vec3(0.f, motion.y, 0.f), false, flags);
  // Out of whatever closed in on it (a door swinging shut on the player).
  for (int i = 0; i < kMaxPushes; ++i) {
    // Asked again after each push, since leaving one shape can lead into another. The extra half
    // skin leaves a small gap, and the length test keeps a zero push from being normalised.
    const glm::vec3 push = world.Depenetration(*Proxy(), center);
    if (glm::length(push) < 1e-6f) break;
    center += push + glm::normalize(push) * (skinWidth_ * 0.5f);
  }

  t.SetPosition(center - offset);
  world.PlaceController(*Proxy());
  const float dt = GetRuntime().Time().DeltaTime();
  // Measured from the position actually reached, pushes included, so walking into a wall gives
  // little speed. Each completed Move overwrites this and flags_; after a walk and then a fall,
  // they describe the fall.
  velocity_ = dt > 0.f ? (t.Position() - start) / dt : glm::vec3(0.f);
  flags_ = flags;
  return flags;
}

}  // namespace sh
