// World labels (nicknames above characters) projected through any camera given by its pose and
// field of view.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/ui/world_text.h"
#include "platform/ui/ui_fixture.h"

namespace sh::test {
namespace {

using WorldLabels = UiFixture;

TEST_F(WorldLabels, ProjectionAgreesWithTheRayThroughThePixel) {
  const WorldView view{{1, 2, -3}, math::EulerToQuat({10, 30, 0}), 60.f, 0.05f};
  const glm::vec2 window(1280, 720);
  for (const glm::vec3 point : {glm::vec3(2, 2, 4), glm::vec3(-1, 3, 5), glm::vec3(4, 0, 1)}) {
    const std::optional<glm::vec3> pixel = ProjectToWindow(view, window, point);
    ASSERT_TRUE(pixel.has_value());
    const Ray ray = math::ScreenPointToRay(view.position, view.rotation, view.verticalFov, window, glm::vec2(*pixel));
    const glm::vec3 toPoint = glm::normalize(point - view.position);
    EXPECT_NEAR(glm::dot(ray.direction, toPoint), 1.f, 1e-5f);
  }
  EXPECT_FALSE(ProjectToWindow(view, window, view.position - view.rotation * glm::vec3(0, 0, 1)).has_value())
      << "behind the camera";
}

TEST_F(WorldLabels, ANicknameTurnedToTheCameraReadsLeftToRightAboveTheCharacter) {
  GameObject& camera = runtime.ActiveScene().CreateGameObject("Camera");
  camera.GetTransform().SetPosition({0, 1.6f, -4});
  ui.SetWorldCamera([&]() -> std::optional<WorldView> { return WorldView::Of(camera.GetTransform(), 60.f); });
  GameObject& label = runtime.ActiveScene().CreateGameObject("Nickname");
  WorldText& text = label.AddComponent<WorldText>();
  text.SetText("Mara");
  label.GetTransform().SetPosition({0, 2, 0});
  // As the lobby does it: look at the camera, then half a turn about the vertical axis.
  label.GetTransform().LookAt(camera.GetTransform().Position());
  label.GetTransform().Rotate({0, 180, 0});
  const std::vector<ScreenQuad> quads = Collect();
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_LT(quads[0].corners[0].x, quads[3].corners[0].x) << "M is left of a: not mirrored";
  for (const ScreenQuad& q : quads) {
    EXPECT_LT(q.corners[0].x, q.corners[1].x) << "each glyph's left edge is on the left";
    EXPECT_LT(q.corners[0].y, q.corners[3].y) << "and its top above its bottom";
    EXPECT_LT(Bounds(q).max.y, 540.f) << "above the eye line";
    EXPECT_NEAR(Bounds(q).Center().x, 960.f, 120.f);
  }
  // Turned the other way it would be mirrored; a billboard label never is.
  label.GetTransform().Rotate({0, 180, 0});
  EXPECT_GT(Collect()[0].corners[0].x, Collect()[3].corners[0].x);
  text.SetFacesCamera(true);
  EXPECT_LT(Collect()[0].corners[0].x, Collect()[3].corners[0].x);
  // Closer is bigger.
  const float far = Bounds(Collect()[0]).Size().y;
  camera.GetTransform().SetPosition({0, 1.6f, -2});
  EXPECT_GT(Bounds(Collect()[0]).Size().y, far * 1.5f);
  ui.SetWorldCamera(nullptr);
  EXPECT_TRUE(Collect().empty()) << "no camera, no labels";
}

}  // namespace
}  // namespace sh::test
