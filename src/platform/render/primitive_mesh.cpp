/*
 * Builds the primitive shapes in code. A Builder collects vertices in parallel arrays and
 * triangles as indices into them; faces, revolved rings and discs all append to the same arrays,
 * so one shape can combine several, and Finish turns the result into a Mesh. Vertices must be
 * added before the triangles that use them, because the winding is worked out from the stored
 * positions and normals.
 */
#include "platform/render/primitive_mesh.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace sh {
namespace {

struct Builder {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> triangles;

  // The three arrays grow together, so one index addresses a vertex's position, normal and texture
  // coordinate alike.
  std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
  }

  // Keeps every triangle clockwise from the side its vertex normals face, whatever order it came in.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // The cross product's length is twice the area, so this drops triangles under about 5e-8
    // square metres, whose direction is too uncertain to orient.
    if (glm::dot(face, face) < 1e-14f) return;  // degenerate (a pole of a sphere)
    const glm::vec3 outward = normals[a] + normals[b] + normals[c];
    // Swapping two corners reverses the winding, which lets callers list corners in either order
    // as long as the normals are right.
    if (glm::dot(face, outward) < 0.f) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  }

  // A flat face of size 1 x 1 around `center`: `up` is the face's up as seen from its front.
  void Face(const glm::vec3& center, const glm::vec3& normal, const glm::vec3& up) {
    // `normal` and `up` must be perpendicular unit vectors, or the face shrinks or skews. For the
    // quad, normal (0, 0, -1) and up (0, 1, 0) give a half-width vector of (0.5, 0, 0), so its top
    // left corner is (-0.5, 0.5, 0).
    const glm::vec3 right = glm::cross(normal, up) * 0.5f;
    const glm::vec3 u = up * 0.5f;
    const std::uint32_t tl = Vertex(center - right + u, normal, {0.f, 1.f});
    const std::uint32_t tr = Vertex(center + right + u, normal, {1.f, 1.f});
    const std::uint32_t br = Vertex(center + right - u, normal, {1.f, 0.f});
    const std::uint32_t bl = Vertex(center - right - u, normal, {0.f, 0.f});
    Triangle(tl, tr, br);
    Triangle(tl, br, bl);
  }

  // One ring of a shape of revolution around Y.
  struct Ring {
    float radius;
    float y;
    glm::vec2 normal;  // (outward, up) in the profile's plane
    float v;
  };

  // Revolves rings (listed top to bottom) about the Y axis.
  void Revolve(const std::vector<Ring>& rings, int segments) {
    // The builder may already hold vertices, so ring indices are counted from here.
    const std::uint32_t first = static_cast<std::uint32_t>(positions.size());
    for (const Ring& ring : rings) {
      // Runs to `segments` inclusive: the last vertex repeats the first one's place but has u = 1
      // instead of 0. Sharing one vertex would squeeze the whole texture backwards into the last
      // segment.
      for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const float phi = u * glm::two_pi<float>();
        const glm::vec3 around(std::cos(phi), 0.f, std::sin(phi));
        const glm::vec3 n = glm::normalize(around * ring.normal.x + glm::vec3(0.f, ring.normal.y, 0.f));
        Vertex(around * ring.radius + glm::vec3(0.f, ring.y, 0.f), n, {u, ring.v});
      }
    }
    const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r) {
      for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        // Corners of the patch between ring r and the next, with b and c one segment further
        // round. With 24 segments the stride is 25, so the first patch is 0, 1, 26, 25. Where a
        // ring has shrunk to a pole, one of the two triangles has no area and Triangle drops it.
        const std::uint32_t a = first + r * stride + s, b = a + 1, c = a + stride + 1, d = a + stride;
        Triangle(a, b, c);
        Triangle(a, c, d);
      }
    }
  }

  // A flat disc at height `y` facing `up` (+1) or down (-1).
  void Disc(float radius, float y, float facing, int segments) {
    const glm::vec3 n(0.f, facing, 0.f);
    const std::uint32_t center = Vertex({0.f, y, 0.f}, n, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(positions.size());
    // The rim gets vertices of its own even where a side wall already has some there: they need
    // the flat normal, or the edge would be shaded as if rounded.
    for (int s = 0; s <= segments; ++s) {
      const float phi = static_cast<float>(s) / static_cast<float>(segments) * glm::two_pi<float>();
      Vertex({std::cos(phi) * radius, y, std::sin(phi) * radius}, n,
             {0.5f + std::cos(phi) * 0.5f, 0.5f + std::sin(phi) * 0.5f});
    }
    // The same order serves both facings, since Triangle turns the winding to match the normal.
    for (int s = 0; s < segments; ++s) Triangle(center, first + s, first + s + 1);
  }

  // Call it last and once: the arrays are given up to the mesh.
  std::unique_ptr<Mesh> Finish() {
    auto mesh = std::make_unique<Mesh>();
    mesh->SetPositions(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUvs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }
};

constexpr int kSegments = 24;
constexpr int kRings = 16;

// Rings of a half sphere of `radius` from angle `from` to `to` (0 at the top pole), raised by `lift`.
void SphereRings(std::vector<Builder::Ring>& rings, float radius, float from, float to, int steps, float lift,
                 float totalHeight) {
  for (int i = 0; i <= steps; ++i) {
    // The angle grows downwards from the top pole, giving the top-to-bottom order Revolve expects.
    // Both ends are included, so `steps` (above zero) yields steps + 1 rings.
    const float theta = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    const glm::vec2 n(std::sin(theta), std::cos(theta));
    const float y = n.y * radius + lift;
    // v follows height over the whole shape, not the angle. On the capsule, the top pole at y = 1
    // gets 0.5 + 1 / 2 = 1 and the upper half's equator at y = 0.5 gets 0.75.
    rings.push_back({n.x * radius, y, n, 0.5f + y / totalHeight});
  }
}

std::unique_ptr<Mesh> Box() {
  Builder b;
  // Each face has its own four vertices, 24 in all, because corners shared between faces could not
  // keep three different flat normals.
  b.Face({0.f, 0.f, -0.5f}, {0.f, 0.f, -1.f}, {0.f, 1.f, 0.f});
  b.Face({0.f, 0.f, 0.5f}, {0.f, 0.f, 1.f}, {0.f, 1.f, 0.f});
  b.Face({-0.5f, 0.f, 0.f}, {-1.f, 0.f, 0.f}, {0.f, 1.f, 0.f});
  b.Face({0.5f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 1.f, 0.f});
  b.Face({0.f, 0.5f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f});
  b.Face({0.f, -0.5f, 0.f}, {0.f, -1.f, 0.f}, {0.f, 0.f, -1.f});
  return b.Finish();
}

std::unique_ptr<Mesh> Sphere() {
  Builder b;
  std::vector<Builder::Ring> rings;
  SphereRings(rings, 0.5f, 0.f, glm::pi<float>(), kRings, 0.f, 1.f);
  b.Revolve(rings, kSegments);
  return b.Finish();
}

std::unique_ptr<Mesh> Capsule() {
  Builder b;
  std::vector<Builder::Ring> rings;
  SphereRings(rings, 0.5f, 0.f, glm::half_pi<float>(), kRings / 2, 0.5f, 2.f);
  // Both halves include the equator, once at y = 0.5 and once at y = -0.5. Revolve joins those
  // neighbouring rings like any others, and that band is the capsule's straight side.
  SphereRings(rings, 0.5f, glm::half_pi<float>(), glm::pi<float>(), kRings / 2, -0.5f, 2.f);
  b.Revolve(rings, kSegments);
  return b.Finish();
}

std::unique_ptr<Mesh> Cylinder() {
  Builder b;
  // Both normals point straight outwards, so the side is smooth around but keeps a sharp edge
  // against the caps.
  b.Revolve({{0.5f, 1.f, {1.f, 0.f}, 1.f}, {0.5f, -1.f, {1.f, 0.f}, 0.f}}, kSegments);
  b.Disc(0.5f, 1.f, 1.f, kSegments);
  b.Disc(0.5f, -1.f, -1.f, kSegments);
  return b.Finish();
}

}  // namespace

std::unique_ptr<Mesh> MakePrimitiveMesh(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box: return Box();
    case PrimitiveType::Plane: {
      Builder b;
      b.Face({0.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f});
      return b.Finish();
    }
    case PrimitiveType::Quad: {
      Builder b;
      b.Face({0.f, 0.f, 0.f}, {0.f, 0.f, -1.f}, {0.f, 1.f, 0.f});
      return b.Finish();
    }
    case PrimitiveType::Sphere: return Sphere();
    case PrimitiveType::Capsule: return Capsule();
    case PrimitiveType::Cylinder: return Cylinder();
    // With no default label, a compiler that checks enum switches can report a shape added without
    // a case. Unmatched values end in the null return too.
    case PrimitiveType::None: break;
  }
  return nullptr;
}

}  // namespace sh
