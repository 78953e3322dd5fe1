/*
 * Turns a collider's fields and its transform into shapes in the world and keeps the physics world
 * informed of changes. A collider attaches when enabled and detaches when disabled or destroyed;
 * setters check the value, store it and call ShapeChanged, which rebuilds it while physics_ is
 * set. WorldFrame gives the centre, rotation and absolute scale for geometric queries. Box, sphere
 * and capsule only describe themselves through Shape, from which PrimitiveCollider derives bounds,
 * the inside test, triangles and the Bullet shape.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace sh {

namespace {

// Shapes thinner than this collide as this thick (a floor authored with no height still holds).
constexpr float kMinHalfExtent = 0.005f;
constexpr float kDefaultMargin = 0.04f;
// Lets a point on the surface count as inside despite rounding.
constexpr float kInsideTolerance = 1e-5f;

glm::vec3 Axis(int axis) {
  glm::vec3 v(0.f);
  v[axis] = 1.f;
  return v;
}

// Adds a triangle of a convex shape facing away from `inside`.
void AddFacingOut(TriangleSoup& out, const glm::vec3& inside, const glm::vec3& a, glm::vec3 b, glm::vec3 c) {
  const glm::vec3 normal = glm::cross(b - a, c - a);
  // The cross product is twice the triangle's area, so this drops slivers and collapsed triangles,
  // such as those at the poles of AppendRound.
  if (glm::dot(normal, normal) < 1e-16f) return;
  // A normal pointing back towards `inside` means the winding is reversed; swapping two corners
  // turns it round. This holds only for convex shapes with `inside` within them.
  if (glm::dot(normal, (a + b + c) / 3.f - inside) < 0.f) std::swap(b, c);
  const int base = static_cast<int>(out.vertices.size());
  out.vertices.insert(out.vertices.end(), {a, b, c});
  out.indices.insert(out.indices.end(), {base, base + 1, base + 2});
}

void AppendBox(const ShapeFrame& frame, const glm::vec3& half, TriangleSoup& out) {
  auto corner = [&](float x, float y, float z) { return frame.center + frame.rotation * (half * glm::vec3(x, y, z)); };
  // Each axis gives two opposite faces, and the other two axes, taken in cyclic order, span them:
  // six faces, twelve triangles.
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.f, 1.f}) {
      // The face's four corners in order around it.
      glm::vec3 q[4];
      const float u[4] = {-1.f, 1.f, 1.f, -1.f};
      const float v[4] = {-1.f, -1.f, 1.f, 1.f};
      for (int k = 0; k < 4; ++k) {
        glm::vec3 p;
        p[axis] = side;
        p[(axis + 1) % 3] = u[k];
        p[(axis + 2) % 3] = v[k];
        q[k] = corner(p.x, p.y, p.z);
      }
      AddFacingOut(out, frame.center, q[0], q[1], q[2]);
      AddFacingOut(out, frame.center, q[0], q[2], q[3]);
    }
  }
}

// A sphere (halfSegment 0) or a capsule along `axis`, as rings from one pole to the other.
void AppendRound(const ShapeFrame& frame, float radius, float halfSegment, int axis, TriangleSoup& out) {
  constexpr int kSlices = 12;
  constexpr int kStacks = 4;  // per half sphere
  const glm::vec3 along = Axis(axis);
  const glm::vec3 u = Axis((axis + 1) % 3);
  const glm::vec3 v = Axis((axis + 2) % 3);
  struct Ring {
    float offset;
    float radius;
  };
  std::vector<Ring> rings;
  const float quarter = std::numbers::pi_v<float> * 0.5f;
  // From the pole (k = 0) to the equator (k = kStacks). With radius 1 and no segment, k = 2 is 45
  // degrees: a ring of radius 0.707 at offset 0.707.
  for (int k = 0; k <= kStacks; ++k) {
    const float phi = quarter * static_cast<float>(k) / kStacks;
    rings.push_back({halfSegment + radius * std::cos(phi), radius * std::sin(phi)});
  }
  // A capsule needs a second equator at the other end of its cylinder, making ten rings. A
  // sphere's halves share one, making nine; a repeated equator would only add an empty band.
  for (int k = halfSegment > 0.f ? kStacks : kStacks - 1; k >= 0; --k) {
    const float phi = quarter * static_cast<float>(k) / kStacks;
    rings.push_back({-halfSegment - radius * std::cos(phi), radius * std::sin(phi)});
  }
  auto point = [&](const Ring& ring, int slice) {
    const float angle = 2.f * std::numbers::pi_v<float> * static_cast<float>(slice) / kSlices;
    const glm::vec3 local = along * ring.offset + (u * std::cos(angle) + v * std::sin(angle)) * ring.radius;
    return frame.center + frame.rotation * local;
  };
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
    for (int s = 0; s < kSlices; ++s) {
      const glm::vec3 a = point(rings[r], s);
      const glm::vec3 b = point(rings[r], s + 1);
      const glm::vec3 c = point(rings[r + 1], s);
      const glm::vec3 d = point(rings[r + 1], s + 1);
      // At a pole one ring is a single point, so one of these two triangles collapses and
      // AddFacingOut drops it.
      AddFacingOut(out, frame.center, a, c, d);
      AddFacingOut(out, frame.center, a, d, b);
    }
  }
}

}  // namespace

SH_DESCRIBE(Collider) {
  d.Field("isTrigger", &Collider::isTrigger_)
      .Field("center", &Collider::center_)
      .Field("friction", &Collider::friction_)
      .Field("bounciness", &Collider::bounciness_);
}
SH_DESCRIBE(PrimitiveCollider) {}
SH_DESCRIBE(BoxCollider) { d.Field("size", &BoxCollider::size_); }
SH_DESCRIBE(SphereCollider) { d.Field("radius", &SphereCollider::radius_); }
SH_DESCRIBE(CapsuleCollider) {
  d.Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
}

// ---- Collider

Collider::~Collider() {
  // A collider can be destroyed with physics_ still set; it has to leave the world while it is
  // still a valid object.
  if (physics_) physics_->World().Detach(*this);
}

void Collider::OnEnable() { Physics::Of(GetRuntime()).World().Attach(*this); }

void Collider::OnDisable() {
  if (physics_) physics_->World().Detach(*this);
}

// A new parent can change the world scale, which is built into the Bullet shape's dimensions.
void Collider::OnTransformParentChanged() { ShapeChanged(); }

void Collider::ShapeChanged() {
  if (physics_) physics_->World().Rebuild(*this);
}

bool Collider::AcceptFinite(const char* field, float value) const {
  // Widened to three equal components so that both overloads share one test and one warning.
  return AcceptFinite(field, glm::vec3(value));
}

bool Collider::AcceptFinite(const char* field, const glm::vec3& value) const {
  if (detail::IsFinite(value)) return true;
  GetRuntime().Log().Warning("{0} '{1}': {2} must be finite; it stays as it was.", GetClass().Name(), Name(), field);
  return false;
}

void Collider::SetTrigger(bool trigger) {
  // An unchanged value would cost a rebuild for nothing.
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
  if (!AcceptFinite("center", center)) return;
  center_ = center;
  ShapeChanged();
}

void Collider::SetFriction(float friction) {
  if (!AcceptFinite("friction", friction)) return;
  // Infinity and NaN are already refused above; std::max would pass both on.
  friction_ = std::max(friction, 0.f);
  ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
  if (!AcceptFinite("bounciness", bounciness)) return;
  bounciness_ = std::clamp(bounciness, 0.f, 1.f);
  ShapeChanged();
}

ShapeFrame Collider::WorldFrame() const {
  const Transform& t = GetTransform();
  // The absolute scale lets a mirrored object keep positive sizes. ShapeRotation lets a subclass
  // replace the rotation, as CharacterController does to stay upright.
  return {t.TransformPoint(center_), ShapeRotation(t.Rotation()), glm::abs(t.LossyScale())};
}

Bounds Collider::GetBounds() const { return ShapeBounds(WorldFrame()); }

bool Collider::ContainsPoint(const glm::vec3& worldPoint) const { return ShapeContains(WorldFrame(), worldPoint); }

Rigidbody* Collider::AttachedRigidbody() const {
  // Null when there is no proxy or the proxy has no body.
  return proxy_ && proxy_->body ? proxy_->body->body : nullptr;
}

void Collider::AppendWorldTriangles(TriangleSoup& out) const { AppendShapeTriangles(WorldFrame(), out); }

// ---- primitives

Bounds PrimitiveCollider::ShapeBounds(const ShapeFrame& frame) const {
  const PrimitiveShape s = Shape(frame.scale);
  const glm::mat3 r = glm::mat3_cast(frame.rotation);
  glm::mat3 absR;
  // With absolute entries, the rotated half extents add up to the enclosing axis-aligned box. A
  // cube of half size 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x and z.
  for (int c = 0; c < 3; ++c) absR[c] = glm::abs(r[c]);
  switch (s.kind) {
    case PrimitiveShape::Kind::Box: return {frame.center, absR * s.halfExtents};
    case PrimitiveShape::Kind::Sphere: return {frame.center, glm::vec3(s.radius)};
    case PrimitiveShape::Kind::Capsule:
      // The box around the capsule's inner segment, grown by the radius. Upright with radius 0.5
      // and height 2, it reaches 0.5 + 0.5 = 1 along y and 0.5 along x and z.
      return {frame.center, absR[s.axis] * (s.height * 0.5f - s.radius) + glm::vec3(s.radius)};
  }
  return {frame.center, glm::vec3(0.f)};
}

bool PrimitiveCollider::ShapeContains(const ShapeFrame& frame, const glm::vec3& worldPoint) const {
  const PrimitiveShape s = Shape(frame.scale);
  // For a unit quaternion the conjugate is the inverse, so this brings the point into the shape's
  // own axes.
  const glm::vec3 local = glm::conjugate(frame.rotation) * (worldPoint - frame.center);
  switch (s.kind) {
    case PrimitiveShape::Kind::Box: {
      const glm::vec3 d = glm::abs(local) - s.halfExtents;
      return d.x <= kInsideTolerance && d.y <= kInsideTolerance && d.z <= kInsideTolerance;
    }
    case PrimitiveShape::Kind::Sphere: return glm::length(local) <= s.radius + kInsideTolerance;
    case PrimitiveShape::Kind::Capsule: {
      const float half = s.height * 0.5f - s.radius;
      glm::vec3 offAxis = local;
      // Subtracts the nearest point of the inner segment, leaving the offset whose length is
      // compared with the radius.
      offAxis[s.axis] -= std::clamp(local[s.axis], -half, half);
      return glm::length(offAxis) <= s.radius + kInsideTolerance;
    }
  }
  return false;
}

void PrimitiveCollider::AppendShapeTriangles(const ShapeFrame& frame, TriangleSoup& out) const {
  const PrimitiveShape s = Shape(frame.scale);
  switch (s.kind) {
    case PrimitiveShape::Kind::Box: AppendBox(frame, s.halfExtents, out); break;
    case PrimitiveShape::Kind::Sphere: AppendRound(frame, s.radius, 0.f, 1, out); break;
    // Shape keeps the height at two radii or more, so the half segment is not negative; at zero
    // the capsule is drawn as a sphere.
    case PrimitiveShape::Kind::Capsule: AppendRound(frame, s.radius, s.height * 0.5f - s.radius, s.axis, out); break;
  }
}

std::unique_ptr<btCollisionShape> PrimitiveCollider::MakeShape(const glm::vec3& scale) const {
  const PrimitiveShape s = Shape(scale);
  // The minimum thickness is applied only to the Bullet shape; bounds, the inside test and
  // triangles use the sizes as Shape gives them.
  const float radius = std::max(s.radius, kMinHalfExtent);
  switch (s.kind) {
    case PrimitiveShape::Kind::Box: {
      const glm::vec3 half = glm::max(s.halfExtents, glm::vec3(kMinHalfExtent));
      auto box = std::make_unique<btBoxShape>(detail::ToBt(half));
      // Bullet rounds a box's corners by its margin, which must stay inside the box.
      box->setMargin(std::min(kDefaultMargin, 0.5f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case PrimitiveShape::Kind::Sphere: return std::make_unique<btSphereShape>(radius);
    case PrimitiveShape::Kind::Capsule: {
      // Bullet's capsule height is the distance between the cap centres, without the caps: height
      // 2 with radius 0.5 becomes 1.
      const float cylinder = std::max(s.height - 2.f * s.radius, 0.f);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
  }
  return nullptr;
}

void BoxCollider::SetSize(const glm::vec3& size) {
  if (!AcceptFinite("size", size)) return;
  size_ = size;
  ShapeChanged();
}

PrimitiveShape BoxCollider::Shape(const glm::vec3& scale) const {
  PrimitiveShape s;
  s.kind = PrimitiveShape::Kind::Box;
  // size_ is the full edge length, hence the half. A negative size counts as its absolute value.
  s.halfExtents = glm::abs(size_) * scale * 0.5f;
  return s;
}

void SphereCollider::SetRadius(float radius) {
  if (!AcceptFinite("radius", radius)) return;
  radius_ = radius;
  ShapeChanged();
}

PrimitiveShape SphereCollider::Shape(const glm::vec3& scale) const {
  PrimitiveShape s;
  s.kind = PrimitiveShape::Kind::Sphere;
  // A sphere cannot stretch, so the largest scale applies: radius 0.5 at scale (1, 3, 2) becomes
  // 1.5.
  s.radius = std::abs(radius_) * std::max({scale.x, scale.y, scale.z});
  return s;
}

void CapsuleCollider::SetRadius(float radius) {
  if (!AcceptFinite("radius", radius)) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!AcceptFinite("height", height)) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  if (direction < 0 || direction > 2) {
    GetRuntime().Log().Warning("CapsuleCollider '{0}': direction {1} is not 0, 1 or 2; it stays {2}.", Name(),
                               direction, direction_);
    return;
  }
  direction_ = direction;
  ShapeChanged();
}

PrimitiveShape CapsuleCollider::Shape(const glm::vec3& scale) const {
  PrimitiveShape s;
  s.kind = PrimitiveShape::Kind::Capsule;
  // direction_ is also registered as a described field, so the range is enforced here too before
  // it is used as an index.
  s.axis = std::clamp(direction_, 0, 2);
  // The radius follows the larger scale across the axis, the height the scale along it. For axis 0
  // those are y or z, and x.
  s.radius = std::abs(radius_) * std::max(scale[(s.axis + 1) % 3], scale[(s.axis + 2) % 3]);
  s.height = std::max(std::abs(height_) * scale[s.axis], 2.f * s.radius);
  return s;
}

}  // namespace sh
