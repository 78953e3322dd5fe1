/*
 * Draws four lit primitives through the headless renderer and keeps the picture under the name
 * "scratch". It asks only that a 20 by 20 patch starting at pixel (70, 50) has a mean luminance
 * above 20, so an unlit or empty frame fails.
 */
#include "platform/render/render_fixture.h"

namespace sh::test {
namespace {
TEST_F(HeadlessRender, Scratch) {
  Material& red = MakeMaterial(GetRuntime(), {0.8f, 0.3f, 0.2f, 1.f});
  AddShape(GetScene(), PrimitiveType::Box, {0, 0, 0}, glm::vec3(1.f), &red);
  AddShape(GetScene(), PrimitiveType::Sphere, {1.5f, 0, 0.5f}, glm::vec3(1.f), &red);
  AddShape(GetScene(), PrimitiveType::Capsule, {-1.5f, 0, 0.5f}, glm::vec3(0.5f), &red);
  AddShape(GetScene(), PrimitiveType::Plane, {0, -0.5f, 0}, glm::vec3(10.f), &MakeMaterial(GetRuntime(), {0.5f,0.5f,0.5f,1}));
  AddCamera(GetScene(), {0, 1.5f, -4}, {0, 0, 0});
  AddLight(GetScene(), LightType::Point, {1, 2, -2}, {0, -1, 0}, 3.f, 8.f);
  Image image = Frame();
  Keep(image, "scratch");
  EXPECT_GT(MeanLuminance(image, {70, 50, 20, 20}), 20.f);
}
}  // namespace
}  // namespace sh::test
