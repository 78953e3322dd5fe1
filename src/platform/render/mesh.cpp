/*
 * Holds a mesh's vertex data, checks it and derives normals and bounds from it. Every setter
 * raises the revision, which tells LocalBounds that its cached box is out of date. Setters do not
 * validate, because lists are replaced one at a time and may disagree in between; Problem judges
 * the result as a whole. NormalsOrComputed asks Problem before it follows any index.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace sh {

void Mesh::SetPositions(std::vector<glm::vec3> positions) {
  positions_ = std::move(positions);
  Changed();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
  normals_ = std::move(normals);
  Changed();
}

void Mesh::SetUvs(std::vector<glm::vec2> uvs) {
  uvs_ = std::move(uvs);
  Changed();
}

void Mesh::SetUv2s(std::vector<glm::vec2> uvs) {
  uv2s_ = std::move(uvs);
  Changed();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles) {
  triangles_ = std::move(triangles);
  Changed();
}

void Mesh::RecalculateNormals() {
  // Without this, NormalsOrComputed would find the old normals and return them unchanged.
  normals_.clear();  // computed from the triangles, not from the old normals
  SetNormals(NormalsOrComputed());
}

std::vector<glm::vec3> Mesh::NormalsOrComputed() const {
  if (!normals_.empty()) return normals_;
  std::vector<glm::vec3> normals(positions_.size(), glm::vec3(0.f));
  // Indices are used unchecked below, so a mesh with a problem skips the loop and gets the
  // fallback normal for each vertex.
  if (Problem().empty()) {
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
      const std::uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
      // Clockwise from the front: (b - a) x (c - a) points out of the front face.
      const glm::vec3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
      // The cross product is left unnormalised: its length is twice the triangle's area, so larger
      // faces pull harder. Right-angled faces with legs of 1 and 2 add vectors of length 1 and 4.
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
  }
  // A vertex in no triangle, or one whose faces have no area or cancel out, has a zero sum. It
  // gets straight up, since normalising zero would give NaN.
  for (glm::vec3& n : normals) n = glm::length(n) > 0.f ? glm::normalize(n) : glm::vec3(0.f, 1.f, 0.f);
  return normals;
}

std::string Mesh::Problem() const {
  const std::size_t count = positions_.size();
  if (count == 0) return "the mesh has no vertices";
  if (triangles_.empty() || triangles_.size() % 3 != 0)
    return "the triangle list holds " + std::to_string(triangles_.size()) + " indices, not a multiple of 3";
  // One index past the end would read outside the vertex lists, so all of them are checked.
  for (std::uint32_t index : triangles_)
    if (index >= count)
      return "triangle index " + std::to_string(index) + " is past the " + std::to_string(count) + " vertices";
  // The optional lists hold either nothing or one entry per vertex.
  auto sized = [count](std::size_t n) { return n == 0 || n == count; };
  if (!sized(normals_.size())) return "it has " + std::to_string(normals_.size()) + " normals for " + std::to_string(count) + " vertices";
  if (!sized(uvs_.size())) return "it has " + std::to_string(uvs_.size()) + " uvs for " + std::to_string(count) + " vertices";
  if (!sized(uv2s_.size())) return "it has " + std::to_string(uv2s_.size()) + " uv2s for " + std::to_string(count) + " vertices";
  return {};
}

const Bounds& Mesh::LocalBounds() const {
  // The revision starts at 1 and the cached one at 0, so the first call computes the box. Later
  // calls reuse it until a setter runs; the returned reference is to this cache and changes with
  // it.
  if (boundsRevision_ != revision_) {
    bounds_ = Bounds{};
    // Growing from a box of no size at the first vertex keeps the origin out: vertices from x = 5
    // to 6 must not give a box that reaches back to 0.
    if (!positions_.empty()) bounds_ = Bounds{positions_.front(), glm::vec3(0.f)};
    for (const glm::vec3& p : positions_) bounds_.Encapsulate(p);
    boundsRevision_ = revision_;
  }
  return bounds_;
}

SH_DESCRIBE(Mesh) {
  d.Field("positions", &Mesh::positions_)
      .Field("normals", &Mesh::normals_)
      .Field("uvs", &Mesh::uvs_)
      .Field("uv2s", &Mesh::uv2s_)
      .Field("triangles", &Mesh::triangles_);
}

}  // namespace sh
