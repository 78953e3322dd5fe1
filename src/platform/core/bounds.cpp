#include "platform/core/bounds.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace sh {

Bounds Bounds::Transformed(const glm::mat4& m) const {
  // The box of the eight moved corners, from the centre and the absolute matrix (Arvo's method).
  const glm::vec3 movedCenter = glm::vec3(m * glm::vec4(center, 1.f));
  glm::vec3 movedExtents(0.f);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) movedExtents[row] += std::fabs(m[col][row]) * extents[col];
  return {movedCenter, movedExtents};
}

float Bounds::SqrDistance(const glm::vec3& p) const {
  const glm::vec3 d = glm::max(glm::max(Min() - p, p - Max()), glm::vec3(0.f));
  return glm::dot(d, d);
}

}  // namespace sh
