#pragma once
// What a pose from the network must be before it moves anything: finite, with a rotation that is a
// unit quaternion (give or take float drift). A huge quaternion would normalise to nothing, and a
// non-finite one poisons every transform below it.

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sh {

// How far the squared length of a rotation may stray from 1.
inline constexpr float kUnitRotationTolerance = 1e-2f;

inline bool IsFinitePosition(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool IsUnitRotation(const glm::quat& q) {
  if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return false;
  // In double: the squares of a large finite float overflow in float.
  const double w = q.w, x = q.x, y = q.y, z = q.z;
  return std::abs(w * w + x * x + y * y + z * z - 1.0) <= kUnitRotationTolerance;
}

}  // namespace sh
