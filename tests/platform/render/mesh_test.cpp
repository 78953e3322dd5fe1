// Meshes: the authored primitives' shape and winding, what makes a mesh undrawable, and boxes.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/math.h"
#include "platform/render/primitive_mesh.h"

namespace sh {
namespace {

// Runs the same checks over each shape: size from the local bounds, then winding triangle by
// triangle, then the length of each normal. The sizes are for an unscaled mesh, so a capsule or
// cylinder is 1 wide and 2 tall.
TEST(PrimitiveMesh, EachShapeHasItsSizeAndFacesOutwardClockwise) {
  struct Case {
    PrimitiveType type;
    glm::vec3 min, max;
    bool closed;  // every face looks away from the centre
  };
  // The two flat shapes pass through the origin, so the middle of each of their triangles lies in
  // the plane of its face and the outward product would be 0, not above it. That is why they are
  // not marked closed.
  const Case cases[] = {
      {PrimitiveType::Box, glm::vec3(-0.5f), glm::vec3(0.5f), true},
      {PrimitiveType::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f), true},
      {PrimitiveType::Capsule, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}, true},
      {PrimitiveType::Cylinder, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}, true},
      {PrimitiveType::Plane, {-0.5f, 0.f, -0.5f}, {0.5f, 0.f, 0.5f}, false},
      {PrimitiveType::Quad, {-0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}, false},
  };
  for (const Case& c : cases) {
    const std::string name(*EnumName(c.type));
    auto mesh = MakePrimitiveMesh(c.type);
    // An assertion rather than an expectation, because the next lines dereference the mesh.
    ASSERT_TRUE(mesh) << name;
    EXPECT_EQ(mesh->Problem(), "") << name;
    const Bounds& b = mesh->LocalBounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.Min()[axis], c.min[axis], 1e-3f) << name << " axis " << axis;
      EXPECT_NEAR(b.Max()[axis], c.max[axis], 1e-3f) << name << " axis " << axis;
    }
    const auto& p = mesh->Positions();
    const auto& n = mesh->Normals();
    const auto& t = mesh->Triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
      // Clockwise from the front: (b - a) x (c - a) points the way the vertex normals do.
      const glm::vec3 face = glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
      // Only the sign matters, so neither the cross product nor the sum of normals is normalised.
      // On curved shapes the three corner normals differ, and their sum stands for the average. A
      // triangle without area gives 0 and fails as well.
      ASSERT_GT(glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0.f) << name << " triangle " << i / 3;
      if (c.closed) {
        // These shapes are convex and centred on the origin, so the vector to a triangle's middle
        // also points outwards. This catches a shape turned inside out whose normals and winding
        // still agree with each other.
        const glm::vec3 middle = (p[t[i]] + p[t[i + 1]] + p[t[i + 2]]) / 3.f;
        ASSERT_GT(glm::dot(face, middle), 0.f) << name << " triangle " << i / 3 << " faces inwards";
      }
    }
    for (const glm::vec3& normal : n) ASSERT_NEAR(glm::length(normal), 1.f, 1e-4f) << name;
  }
  EXPECT_EQ(MakePrimitiveMesh(PrimitiveType::None), nullptr);
  // The flat ones face where the header says: the plane up, the quad towards -Z.
  EXPECT_EQ(MakePrimitiveMesh(PrimitiveType::Plane)->Normals()[0], glm::vec3(0.f, 1.f, 0.f));
  EXPECT_EQ(MakePrimitiveMesh(PrimitiveType::Quad)->Normals()[0], glm::vec3(0.f, 0.f, -1.f));
}

// An empty string means the mesh can be drawn. Normals may be missing altogether, but once given
// there must be one for each vertex.
TEST(Mesh, SaysWhyItCannotBeDrawn) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> triangles;
    std::vector<glm::vec3> normals;
    const char* problem;
  };
  const std::vector<glm::vec3> three = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  // The case without vertices also has indices past the end, yet expects the message about
  // vertices, so that check has to come first. With 3 vertices the valid indices are 0 to 2, which
  // makes 3 the first bad one.
  const Case cases[] = {
      {"fine", three, {0, 1, 2}, {}, ""},
      {"no vertices", {}, {0, 1, 2}, {}, "the mesh has no vertices"},
      {"no triangles", three, {}, {}, "the triangle list holds 0 indices, not a multiple of 3"},
      {"half a triangle", three, {0, 1}, {}, "the triangle list holds 2 indices, not a multiple of 3"},
      {"index past the end", three, {0, 1, 3}, {}, "triangle index 3 is past the 3 vertices"},
      {"too few normals", three, {0, 1, 2}, {{0, 0, 1}}, "it has 1 normals for 3 vertices"},
  };
  for (const Case& c : cases) {
    Mesh mesh;
    mesh.SetPositions(c.positions);
    mesh.SetTriangles(c.triangles);
    mesh.SetNormals(c.normals);
    EXPECT_EQ(mesh.Problem(), c.problem) << c.name;
  }
}

TEST(Mesh, ComputesNormalsForAMeshWithoutAndCountsItsChanges) {
  Mesh mesh;
  mesh.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh.SetTriangles({0, 1, 2});  // clockwise seen from -Z
  // Read after both setters, so their own changes can't account for the growth expected below.
  const std::uint64_t before = mesh.Revision();
  EXPECT_TRUE(mesh.Normals().empty());
  // Held as a copy, so it can be compared with what RecalculateNormals stores later.
  const std::vector<glm::vec3> computed = mesh.NormalsOrComputed();
  // With a at the origin, b - a is (0, 1, 0) and c - a is (1, 0, 0); their cross product is (0, 0,
  // -1), already of length 1, so exact comparison works.
  for (const glm::vec3& n : computed) EXPECT_EQ(n, glm::vec3(0.f, 0.f, -1.f));
  mesh.RecalculateNormals();
  EXPECT_EQ(mesh.Normals(), computed);
  EXPECT_GT(mesh.Revision(), before);
  EXPECT_EQ(mesh.LocalBounds().Max(), glm::vec3(1.f, 1.f, 0.f));
  // The bounds were already read once with a top of 1, so a box kept from that read would fail
  // here.
  mesh.SetPositions({{0, 0, 0}, {0, 3, 0}, {1, 0, 0}});
  EXPECT_EQ(mesh.LocalBounds().Max().y, 3.f) << "the bounds follow a change";
}

TEST(Bounds, MovedBoxesHoldEveryMovedCorner) {
  const Bounds box = Bounds::FromMinMax({-1.f, -0.5f, -0.25f}, {1.f, 0.5f, 0.25f});
  // A plain move, a turn with a stretch, and a turn with a mirrored y, where the negative scale
  // swaps which corners are lowest and highest.
  const glm::mat4 moves[] = {
      math::TRS({3.f, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f), glm::vec3(1.f)),
      math::TRS({0.f, 1.f, -2.f}, math::EulerToQuat({0.f, 45.f, 0.f}), {2.f, 1.f, 1.f}),
      math::TRS({0.f, 0.f, 0.f}, math::EulerToQuat({30.f, 60.f, 10.f}), {1.f, -1.f, 1.f}),
  };
  for (const glm::mat4& m : moves) {
    const Bounds moved = box.Transformed(m);
    // Each bit of the number picks the high or low side of one axis: corner 5 is binary 101, so it
    // takes high x, low y and high z, giving (1, -0.5, 0.25).
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 local((corner & 1) ? box.Max().x : box.Min().x, (corner & 2) ? box.Max().y : box.Min().y,
                            (corner & 4) ? box.Max().z : box.Min().z);
      const glm::vec3 world(m * glm::vec4(local, 1.f));
      // Moved corners can lie right on the box's faces, so a little slack absorbs rounding.
      const Bounds loose = Bounds::FromMinMax(moved.Min() - 1e-4f, moved.Max() + 1e-4f);
      EXPECT_TRUE(loose.Contains(world)) << corner;
    }
  }
  // The box ends at x = 1, so the point is 2 away and the square is 4. A point inside gives 0.
  EXPECT_FLOAT_EQ(box.SqrDistance({3.f, 0.f, 0.f}), 4.f);
  EXPECT_FLOAT_EQ(box.SqrDistance({0.f, 0.f, 0.f}), 0.f);
}

}  // namespace
}  // namespace sh
