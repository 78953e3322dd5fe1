#pragma once
// MeshCollider: static geometry from authored triangles (the house's walls and floors that no
// primitive fits). Triangles face the side from which their corners run clockwise. A mesh never
// moves a body and answers no point containment (a triangle soup has no inside); it follows its
// transform like any static collider.
//
// Triangles with an index out of range, a corner that is not finite or no area are dropped with a
// warning; a mesh left with none collides with nothing.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/collider.h"

namespace sh {

class MeshCollider : public Collider {
  SH_CLASS(MeshCollider, Collider)

 public:
  const std::vector<glm::vec3>& Vertices() const { return vertices_; }
  const std::vector<int>& Indices() const { return indices_; }
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices);
  // The triangles that make a surface.
  int UsableTriangleCount() const { return static_cast<int>(UsableIndices(nullptr).size() / 3); }

 protected:
  Bounds ShapeBounds(const ShapeFrame& frame) const override;
  bool ShapeContains(const ShapeFrame& frame, const glm::vec3& worldPoint) const override;
  void AppendShapeTriangles(const ShapeFrame& frame, TriangleSoup& out) const override;
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;

 private:
  // Indices of the usable triangles; `dropped` counts the others.
  std::vector<int> UsableIndices(int* dropped) const;

  std::vector<glm::vec3> vertices_;
  std::vector<int> indices_;
};

}  // namespace sh
