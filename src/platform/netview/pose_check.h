#pragma once
// What numbers from the network must be before they are used. A pose: finite, with a rotation that
// is a unit quaternion (give or take float drift); a huge quaternion would normalise to nothing, and
// a non-finite one poisons every transform below it. A remote call's floats and vectors: finite, or
// a NaN sent to a door's angle or a ghost's speed spreads through everything it touches.

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/reflect/value.h"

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

// The first argument (counted from 1, as the logs count them) that is a NaN or infinite float or a
// vector with such a component; nullopt when every one is finite.
inline std::optional<std::size_t> NonFiniteArgument(std::span<const Value> args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const float* f = std::get_if<float>(&args[i]);
    const glm::vec3* v = std::get_if<glm::vec3>(&args[i]);
    if ((f && !std::isfinite(*f)) || (v && !IsFinitePosition(*v))) return i + 1;
  }
  return std::nullopt;
}

}  // namespace sh
