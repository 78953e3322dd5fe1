// Transform hierarchy, world pose and the Z-X-Y Euler convention.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/math.h"
#include "platform/core/runtime.h"

namespace sh {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// q and -q are the same rotation, hence the absolute value. Both must be unit length. The dot
// product is the cosine of half the angle between them, so the limit allows about half a degree.
bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.f - 1e-5f; }

class TransformTest : public ::testing::Test {
 protected:
  Runtime runtime{"transforms"};
  // A null parent makes a root object. The transform stays owned by the scene; the reference is
  // only borrowed.
  Transform& Make(const char* name, Transform* parent = nullptr) {
    return runtime.ActiveScene().CreateGameObject(name, parent).GetTransform();
  }
};

TEST(EulerAngles, RoundTripThroughRotations) {
  const glm::vec3 cases[] = {{0, 0, 0},   {30, 0, 0},     {0, 45, 0},   {0, 0, 60},      {10, 20, 30},
                             {80, 170, 5}, {300, 200, 100}, {45, 315, 270}, {359, 1, 180}};
  for (const glm::vec3& e : cases) {
    const glm::quat q = math::EulerToQuat(e);
    const glm::vec3 back = math::QuatToEuler(q);
    // Compared as rotations because different angles can describe the same one: (100, 0, 0) equals
    // (80, 180, 180).
    EXPECT_TRUE(SameRotation(math::EulerToQuat(back), q)) << e.x << "," << e.y << "," << e.z;
    for (int i = 0; i < 3; ++i) {
      // Angles come back in [0, 360), so a small negative turn is reported as, say, 359 and not as
      // -1.
      EXPECT_GE(back[i], 0.f);
      EXPECT_LT(back[i], 360.f);
    }
  }
  // With a pitch below 90 degrees the original triple itself comes back.
  ExpectNear(math::QuatToEuler(math::EulerToQuat({10, 20, 30})), {10, 20, 30});
}

TEST(EulerAngles, AppliesZThenXThenY) {
  // z first, then x, then y, all about the fixed axes: q = qy * qx * qz.
  const glm::quat qx = glm::angleAxis(glm::radians(30.f), glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(glm::radians(40.f), glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(glm::radians(50.f), glm::vec3(0, 0, 1));
  EXPECT_TRUE(SameRotation(math::EulerToQuat({30, 40, 50}), qy * qx * qz));
  // Yaw 90 turns +Z forward to +X; pitch 90 turns it down to -Y.
  ExpectNear(math::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(math::EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
}

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  Transform& house = Make("house");
  Transform& room = Make("room", &house);
  Transform& lamp = Make("lamp", &room);
  house.SetPosition({10, 0, 0});
  house.SetEulerAngles({0, 90, 0});
  room.SetLocalPosition({0, 0, 2});  // 2 m along the house's forward (+X in the world)
  room.SetLocalScale({2, 2, 2});
  lamp.SetLocalPosition({0, 1, 0});
  // The house's yaw turns the room's local (0, 0, 2) into (2, 0, 0), added to x = 10. The lamp's
  // height of 1 is doubled by the room's scale, giving y = 2 on the next line.
  ExpectNear(room.Position(), {12, 0, 0});
  ExpectNear(lamp.Position(), {12, 2, 0});
  ExpectNear(lamp.Forward(), {1, 0, 0});
  ExpectNear(lamp.Right(), {0, 0, -1});
  ExpectNear(lamp.Up(), {0, 1, 0});
  ExpectNear(lamp.LossyScale(), {2, 2, 2});
  // The round trip passes through a parent chain with offset, rotation and scale, so the inverse
  // has to undo all three.
  ExpectNear(lamp.InverseTransformPoint(lamp.TransformPoint({1, 2, 3})), {1, 2, 3});

  house.SetPosition({0, 0, 0});  // children follow a moved parent
  ExpectNear(lamp.Position(), {2, 2, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  Transform& table = Make("table");
  table.SetPosition({5, 1, 0});
  table.SetEulerAngles({0, 180, 0});
  Transform& cup = Make("cup");
  cup.SetPosition({6, 2, 0});

  cup.SetParent(&table);  // world pose stays
  ExpectNear(cup.Position(), {6, 2, 0});
  // The cup is (1, 1, 0) away from the table in the world; undoing the table's half turn about Y
  // flips x and leaves y.
  ExpectNear(cup.LocalPosition(), {-1, 1, 0});
  EXPECT_EQ(cup.Parent(), &table);

  Transform& plate = Make("plate");
  plate.SetLocalPosition({0, 0.5f, 0});
  plate.SetParent(&table, false);  // local pose stays
  ExpectNear(plate.LocalPosition(), {0, 0.5f, 0});
  // The local offset is added to the table's position, 1 + 0.5 in height; the half turn does not
  // affect a vertical offset.
  ExpectNear(plate.Position(), {5, 1.5f, 0});

  cup.SetParent(nullptr);
  ExpectNear(cup.Position(), {6, 2, 0});
  EXPECT_EQ(cup.Parent(), nullptr);
}

TEST_F(TransformTest, ParentingIntoOwnSubtreeIsRefused) {
  LogCapture capture(runtime.Log());
  Transform& a = Make("a");
  Transform& b = Make("b", &a);
  // b is already below a, so accepting this would close a cycle and no root would remain above
  // them.
  a.SetParent(&b);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(b.Parent(), &a);
  a.SetParent(&a);
  EXPECT_EQ(a.Parent(), nullptr);
  // One match only: the text names both objects, so the attempt to put a under itself does not
  // count here.
  EXPECT_EQ(capture.Count(LogLevel::Error, "Cannot make 'a' a child of 'b', which lies inside it"), 1);

  Transform& gone = Make("gone");
  runtime.ActiveScene().DestroyImmediate(gone.GetGameObject());
  // SetParent must recognise a target that is already destroyed, and a refusal leaves the old
  // parent in place.
  b.SetParent(&gone);
  EXPECT_EQ(b.Parent(), &a) << "a destroyed object takes no children";
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Cannot make 'b' a child of a destroyed object"));
}

TEST_F(TransformTest, SiblingOrderAndPathLookup) {
  Transform& root = Make("House");
  Transform& kitchen = Make("Kitchen", &root);
  Make("Door1", &kitchen);
  Transform& hall = Make("Hall", &root);
  Transform& cellar = Make("Cellar", &root);
  EXPECT_EQ(cellar.SiblingIndex(), 2);
  // The children start as Kitchen, Hall, Cellar. This gives Cellar, Kitchen, Hall; moving Hall to
  // 0 gives Hall, Cellar, Kitchen; and Kitchen's trip to the front and back ends in that same
  // order.
  cellar.SetAsFirstSibling();
  EXPECT_EQ(root.GetChild(0), &cellar);
  EXPECT_EQ(kitchen.SiblingIndex(), 1);
  hall.SetSiblingIndex(0);
  EXPECT_EQ(root.GetChild(0), &hall);
  EXPECT_EQ(root.GetChild(1), &cellar);
  kitchen.SetAsFirstSibling();
  kitchen.SetAsLastSibling();
  EXPECT_EQ(root.GetChild(2), &kitchen);
  // A path from a transform starts below it, while the scene's lookup starts with the root's own
  // name.
  EXPECT_EQ(root.Find("Kitchen/Door1")->Name(), "Door1");
  EXPECT_EQ(root.Find("Kitchen/Door2"), nullptr);
  EXPECT_EQ(runtime.ActiveScene().Find("House/Kitchen/Door1")->Name(), "Door1");
}

TEST_F(TransformTest, LookAtAndRotate) {
  Transform& eye = Make("eye");
  eye.SetPosition({0, 0, 0});
  eye.LookAt({0, 0, -5});
  ExpectNear(eye.Forward(), {0, 0, -1});
  // Resets to the identity (glm takes w first), so the following yaw is not added to the LookAt
  // result.
  eye.SetRotation(glm::quat(1, 0, 0, 0));
  eye.Rotate({0, 90, 0});
  ExpectNear(eye.Forward(), {1, 0, 0});
  eye.Translate({0, 0, 2});  // along its own forward
  ExpectNear(eye.Position(), {2, 0, 0});
}

}  // namespace
}  // namespace sh
