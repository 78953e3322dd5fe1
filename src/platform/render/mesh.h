#pragma once
// Triangles the renderer draws: positions, normals, two sets of texture coordinates (the second for
// lightmaps) and an index list. Authored meshes are data records ({"kind": "record", "class": "Mesh"});
// the renderer uploads a mesh when it first draws it and again whenever Revision() has moved on.
//
// Winding: a triangle is clockwise when seen from its front (the side its normal points to).

#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/bounds.h"
#include "platform/core/object.h"

namespace sh {

class Mesh : public Object {
  SH_CLASS(Mesh, Object)

 public:
  Mesh() = default;

  const std::vector<glm::vec3>& Positions() const { return positions_; }
  const std::vector<glm::vec3>& Normals() const { return normals_; }
  const std::vector<glm::vec2>& Uvs() const { return uvs_; }
  const std::vector<glm::vec2>& Uv2s() const { return uv2s_; }
  const std::vector<std::uint32_t>& Triangles() const { return triangles_; }
  int VertexCount() const { return static_cast<int>(positions_.size()); }

  // Each setter counts as a change; normals and texture coordinates may be left empty.
  void SetPositions(std::vector<glm::vec3> positions);
  void SetNormals(std::vector<glm::vec3> normals);
  void SetUvs(std::vector<glm::vec2> uvs);
  void SetUv2s(std::vector<glm::vec2> uvs);
  void SetTriangles(std::vector<std::uint32_t> triangles);
  // Smooth normals from the triangles (each vertex the area-weighted mean of its faces).
  void RecalculateNormals();
  // The normals, or smooth ones computed from the triangles when the mesh has none.
  std::vector<glm::vec3> NormalsOrComputed() const;

  // Empty when the mesh can be drawn; otherwise what is wrong with it ("triangle index 9 is past
  // the 8 vertices").
  std::string Problem() const;

  // The box around the positions (cached until the next change).
  const Bounds& LocalBounds() const;
  std::uint64_t Revision() const { return revision_; }

 private:
  void Changed() { ++revision_; }

  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<glm::vec2> uv2s_;
  std::vector<std::uint32_t> triangles_;
  std::uint64_t revision_ = 1;
  mutable std::uint64_t boundsRevision_ = 0;
  mutable Bounds bounds_;
};

}  // namespace sh
