// Camera geometry: rays through window pixels, where world points show, viewports and targets.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/render/render_fixture.h"
#include "platform/render/render_target.h"

namespace sh::test {
namespace {

// Checks the conversions between window pixels and world space on one camera that stands off the
// axes and looks slightly down. The fixture sets an 800 x 450 screen before it adds the camera,
// and the pixel numbers in the tests rest on that size. The tests go from pixel to ray, from ray
// back to pixel, and then change the viewport or the target to see that both directions follow.
class CameraGeometry : public ::testing::Test {
 protected:
  CameraGeometry() {
    RenderSystem::Of(runtime_).SetScreenSize({800, 450});
    camera_ = &AddCamera(runtime_.ActiveScene(), {1.f, 1.65f, -2.f}, {1.5f, 1.2f, 3.f});
  }
  Runtime runtime_{"camera"};
  Camera* camera_ = nullptr;
};

TEST_F(CameraGeometry, TheRayThroughTheMiddleIsTheCamerasForward) {
  const Ray ray = camera_->ScreenPointToRay({400.f, 225.f});
  EXPECT_NEAR(glm::distance(ray.origin, glm::vec3(1.f, 1.65f, -2.f)), 0.f, 1e-5f);
  EXPECT_NEAR(glm::distance(ray.direction, camera_->GetTransform().Forward()), 0.f, 1e-5f);
  // Window pixels run y down: a pixel above the middle looks up, one to its right looks right.
  const Transform& t = camera_->GetTransform();
  // The dot product is the sine of the angle away from forward, so 0.4 asks for more than about 23
  // degrees.
  EXPECT_GT(glm::dot(camera_->ScreenPointToRay({400.f, 0.f}).direction, t.Up()), 0.4f);
  EXPECT_GT(glm::dot(camera_->ScreenPointToRay({800.f, 225.f}).direction, t.Right()), 0.6f);
}

TEST_F(CameraGeometry, WorldPointsAndPixelsGoBothWays) {
  const glm::vec2 pixels[] = {{400.f, 225.f}, {0.f, 0.f}, {799.f, 449.f}, {123.f, 400.f}, {650.f, 30.f}};
  for (const glm::vec2 pixel : pixels) {
    const Ray ray = camera_->ScreenPointToRay(pixel);
    const glm::vec3 world = ray.GetPoint(7.f);
    const glm::vec3 back = camera_->WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, pixel.x, 0.01f) << pixel.x << ", " << pixel.y;
    EXPECT_NEAR(back.y, pixel.y, 0.01f) << pixel.x << ", " << pixel.y;
    // z is depth along forward, not distance along the ray: it is 7 only for the middle pixel and
    // less towards the edges.
    EXPECT_NEAR(back.z, glm::dot(world - ray.origin, camera_->GetTransform().Forward()), 1e-3f);
  }
  EXPECT_LT(camera_->WorldToScreenPoint(camera_->GetTransform().Position() - camera_->GetTransform().Forward()).z, 0.f)
      << "behind the camera";
}

TEST_F(CameraGeometry, AViewportOrATargetIsWhatThePixelsMeasure) {
  camera_->rect = {0.5f, 0.f, 0.5f, 1.f};  // the right half of the window
  EXPECT_EQ(camera_->PixelRect(), glm::ivec4(400, 0, 400, 450));
  EXPECT_FLOAT_EQ(camera_->Aspect(), 400.f / 450.f);
  // Pixels stay window pixels under a viewport: its middle is 400 + 400 / 2 = 600.
  const Ray middle = camera_->ScreenPointToRay({600.f, 225.f});
  EXPECT_NEAR(glm::distance(middle.direction, camera_->GetTransform().Forward()), 0.f, 1e-5f);

  RenderTarget photo(800, 600, 16);
  camera_->rect = {0.f, 0.f, 1.f, 1.f};
  camera_->SetTargetTexture(&photo);
  EXPECT_EQ(camera_->TargetSize(), glm::ivec2(800, 600));
  EXPECT_FLOAT_EQ(camera_->Aspect(), 800.f / 600.f);
  const glm::vec3 ahead = camera_->GetTransform().Position() + camera_->GetTransform().Forward() * 3.f;
  // Half of the target's 800 x 600, no longer of the window's 800 x 450.
  EXPECT_NEAR(camera_->WorldToScreenPoint(ahead).x, 400.f, 1e-3f);
  EXPECT_NEAR(camera_->WorldToScreenPoint(ahead).y, 300.f, 1e-3f);
}

}  // namespace
}  // namespace sh::test
