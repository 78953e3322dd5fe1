// Collider shapes: world bounds and point containment on moved, turned and scaled objects, the
// triangles navigation reads from them, and authored meshes with bad triangles.

#include <gtest/gtest.h>

#include <limits>

#include <glm/geometric.hpp>

#include "physics_test_support.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"

namespace sh::test {
namespace {

// Checks collider geometry against values worked out by hand: world bounds, point containment,
// surface triangles and what a mesh keeps of its input. Make<T>() builds each shape on a new
// object with a given pose, and the test then adjusts it through setters and queries it directly
// or by raycast. Most answers are read without running a frame, so colliders have to follow their
// transform and setters at once. Vectors are compared here component by component, with a label
// that names the failing case.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class ColliderTest : public ::testing::Test {
 protected:
  // Poses the object before adding the collider, so the shape starts out in place. The object is
  // always named "shape", which the log checks below look for.
  template <typename T>
  T& Make(const glm::vec3& position, const glm::vec3& euler = {0, 0, 0}, const glm::vec3& scale = {1, 1, 1}) {
    GameObject& object = world.GetScene().CreateGameObject("shape");
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles(euler);
    object.GetTransform().SetLocalScale(scale);
    return object.AddComponent<T>();
  }
  FixtureWorld world;
};

TEST_F(ColliderTest, WorldBoundsFollowTheTransformAndTheShape) {
  struct Case {
    const char* name;
    Collider* collider;
    glm::vec3 center;
    glm::vec3 extents;
  };
  auto& box = Make<BoxCollider>({1, 2, 3});
  box.SetSize({2, 1, 4});
  // A quarter turn about y swaps the x and z extents, from (1, 0.5, 2) to (2, 0.5, 1).
  auto& turnedBox = Make<BoxCollider>({0, 0, 0}, {0, 90, 0});
  turnedBox.SetSize({2, 1, 4});
  auto& offsetBox = Make<BoxCollider>({0, 0, 0}, {0, 0, 0}, {2, 2, 2});
  // The centre is in local space, so the scale of 2 moves it to y = 2 and doubles the default half
  // size of 0.5 to 1.
  offsetBox.SetCenter({0, 1, 0});
  // A sphere cannot be stretched on one axis, so the largest scale applies to all of them: 0.5 * 3
  // = 1.5.
  auto& sphere = Make<SphereCollider>({0, 1, 0}, {0, 0, 0}, {1, 3, 1});
  auto& capsule = Make<CapsuleCollider>({0, 0, 0});
  capsule.SetHeight(3.f);
  // Direction 2 is the z axis. The height of 3 includes the round ends, so the extent along the
  // axis is 1.5 and not 1.5 plus the radius.
  capsule.SetDirection(2);
  auto& rolled = Make<CapsuleCollider>({0, 0, 0}, {0, 0, 90});
  rolled.SetHeight(3.f);
  const Case cases[] = {
      {"box", &box, {1, 2, 3}, {1, 0.5f, 2}},
      {"box turned a quarter", &turnedBox, {0, 0, 0}, {2, 0.5f, 1}},
      {"box with a centre, scaled", &offsetBox, {0, 2, 0}, {1, 1, 1}},
      {"sphere takes the largest scale", &sphere, {0, 1, 0}, {1.5f, 1.5f, 1.5f}},
      {"capsule along Z", &capsule, {0, 0, 0}, {0.5f, 0.5f, 1.5f}},
      {"upright capsule rolled onto X", &rolled, {0, 0, 0}, {1.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    const Bounds b = c.collider->GetBounds();
    ExpectNear(b.center, c.center, c.name);
    ExpectNear(b.extents, c.extents, c.name);
  }
}

TEST_F(ColliderTest, PointContainmentIsTheShapeItselfNotItsBounds) {
  // Turned by 45 degrees, the unit box reaches 0.707 along x and z and holds points with |x| + |z|
  // up to that. So (0.7, 0) is just inside, while (0.65, 0.65) adds up to 1.3 and is out.
  auto& diamond = Make<BoxCollider>({0, 0, 0}, {0, 45, 0});
  auto& sphere = Make<SphereCollider>({5, 0, 0});
  // The upper cap is centred at y = 0.5. A point at 0.95 on the axis is 0.45 from it and inside;
  // moved 0.45 sideways it is 0.64 away and outside.
  auto& capsule = Make<CapsuleCollider>({10, 0, 0});  // upright, 2 high, radius 0.5
  struct Case {
    const char* name;
    Collider* collider;
    glm::vec3 point;
    bool inside;
  };
  const Case cases[] = {
      {"box centre", &diamond, {0, 0, 0}, true},
      {"box, a corner of its bounds", &diamond, {0.65f, 0, 0.65f}, false},
      {"box, on its turned face", &diamond, {0.7f, 0, 0}, true},
      {"sphere, just inside", &sphere, {5.49f, 0, 0}, true},
      {"sphere, a corner of its bounds", &sphere, {5.4f, 0.4f, 0}, false},
      {"capsule, near its top", &capsule, {10, 0.95f, 0}, true},
      {"capsule, beside its top", &capsule, {10.45f, 0.95f, 0}, false},
      {"capsule, beside its middle", &capsule, {10.45f, 0, 0}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.collider->ContainsPoint(c.point), c.inside) << c.name;
    // With every point inside the bounds, a false answer can only come from the test of the shape
    // itself.
    EXPECT_TRUE(c.collider->GetBounds().Contains(c.point)) << c.name << ": the point lies within the bounds";
  }
}

TEST_F(ColliderTest, SurfaceTrianglesFaceOutwardAndSpanTheBounds) {
  auto& box = Make<BoxCollider>({1, 2, 3}, {10, 20, 30});
  box.SetSize({1, 2, 3});
  auto& sphere = Make<SphereCollider>({-2, 0, 0});
  auto& capsule = Make<CapsuleCollider>({0, 0, 4}, {90, 0, 0});
  // Naming the list type lets three different collider classes be walked through their common base
  // pointer.
  for (Collider* collider : std::initializer_list<Collider*>{&box, &sphere, &capsule}) {
    // A new soup for each collider, since triangles are appended to whatever it already holds.
    TriangleSoup soup;
    collider->AppendWorldTriangles(soup);
    ASSERT_GT(soup.TriangleCount(), 0);
    const Bounds bounds = collider->GetBounds();
    // Starts at the first vertex rather than at the origin, which would otherwise be counted in
    // and stretch the result for shapes that lie away from it.
    Bounds spanned{soup.vertices[0], glm::vec3(0.f)};
    for (int t = 0; t < soup.TriangleCount(); ++t) {
      const glm::vec3& a = soup.vertices[soup.indices[3 * t]];
      const glm::vec3& b = soup.vertices[soup.indices[3 * t + 1]];
      const glm::vec3& c = soup.vertices[soup.indices[3 * t + 2]];
      // Points from the middle of the shape to the middle of the triangle. As these shapes are
      // convex, every outward face must agree with it.
      const glm::vec3 outward = (a + b + c) / 3.f - bounds.center;
      // Strictly greater than zero, so a triangle with no area fails as well as one wound the
      // wrong way round.
      EXPECT_GT(glm::dot(glm::cross(b - a, c - a), outward), 0.f) << collider->GetClass().Name() << " triangle " << t;
      for (const glm::vec3& v : {a, b, c}) spanned.Encapsulate(v);
    }
    // Looser than the default tolerance, and checked at both ends so that triangles reaching too
    // far fail as surely as those falling short.
    ExpectNear(spanned.Min(), bounds.Min(), collider->GetClass().Name().c_str(), 2e-3f);
    ExpectNear(spanned.Max(), bounds.Max(), collider->GetClass().Name().c_str(), 2e-3f);
  }
  // Six faces of two triangles each, gathered into a soup of its own.
  EXPECT_EQ([&] {
    TriangleSoup soup;
    box.AppendWorldTriangles(soup);
    return soup.TriangleCount();
  }(), 12);
}

TEST_F(ColliderTest, SettersRefuseValuesThatAreNotFinite) {
  auto& box = Make<BoxCollider>({0, 0, 0});
  LogCapture log(world.runtime.Log());
  box.SetSize({1, std::numeric_limits<float>::infinity(), 1});
  box.SetCenter({std::numeric_limits<float>::quiet_NaN(), 0, 0});
  // One bad component refuses the whole vector, so the size keeps its previous value on every
  // axis.
  EXPECT_EQ(box.Size(), glm::vec3(1, 1, 1));
  EXPECT_EQ(box.Center(), glm::vec3(0, 0, 0));
  EXPECT_EQ(log.Messages().size(), 2u);
  EXPECT_TRUE(log.ContainsFragment("BoxCollider 'shape': size must be finite"));
}

TEST_F(ColliderTest, AMeshDropsBadTrianglesAndCollidesWithTheRest) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto& mesh = Make<MeshCollider>({0, 0, 0});
  LogCapture log(world.runtime.Log());
  // Of the 17 indices, only the first three form a usable triangle. The last vertex is finite but
  // no good triangle uses it, which the ray and bounds checks below depend on.
  mesh.SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {nan, 0, 0}, {2, 0, 2}},
               {
                   0, 1, 2,  // a floor triangle
                   0, 1, 9,  // an index out of range
                   0, -1, 2,  // a negative index
                   0, 1, 3,  // a corner that is not a number
                   0, 0, 1,  // no area
                   0, 1,     // a partial triangle at the end
               });
  EXPECT_EQ(mesh.UsableTriangleCount(), 1);
  // Four whole triangles are dropped, and the two indices left over at the end count as a fifth.
  EXPECT_TRUE(log.ContainsFragment("MeshCollider 'shape': 5 of its triangles"));
  Physics& physics = Physics::Of(world.runtime);
  EXPECT_TRUE(physics.Raycast({-0.5f, 1, -0.5f}, {0, -1, 0}, 5.f)) << "the good triangle is solid";
  EXPECT_FALSE(physics.Raycast({1.5f, 1, 1.5f}, {0, -1, 0}, 5.f)) << "outside it nothing is";
  // The point lies on the triangle itself, yet a mesh is a surface with no inside, so it contains
  // nothing.
  EXPECT_FALSE(mesh.ContainsPoint({-0.5f, 0, -0.5f}));
  const Bounds b = mesh.GetBounds();
  ExpectNear(b.Min(), {-1, 0, -1}, "mesh bounds");
  // The unused vertex at (2, 0, 2) would have pushed the maximum to 2, so the bounds come from the
  // kept triangle alone.
  ExpectNear(b.Max(), {1, 0, 1}, "mesh bounds");
}

TEST_F(ColliderTest, AMeshWithNoUsableTriangleCollidesWithNothing) {
  auto& mesh = Make<MeshCollider>({0, 0, 0});
  LogCapture log(world.runtime.Log());
  mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2});  // all on one line
  EXPECT_TRUE(log.ContainsFragment("no usable triangles; it collides with nothing"));
  EXPECT_EQ(mesh.UsableTriangleCount(), 0);
  // The ray is aimed straight at the line the three vertices lie on, so a sliver kept by mistake
  // could be hit.
  EXPECT_FALSE(Physics::Of(world.runtime).Raycast({0.5f, 1, 0}, {0, -1, 0}, 5.f));
  world.Run(2);  // a step with a shapeless collider is harmless
  // With no geometry the extents must be exactly zero, not infinite or inverted.
  EXPECT_EQ(mesh.GetBounds().extents, glm::vec3(0.f));
}

}  // namespace
}  // namespace sh::test
