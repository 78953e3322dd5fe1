#pragma once
// Small scenes for the render tests: a runtime whose RenderSystem draws with the OpenGL renderer into
// a headless EGL context (tests skip, saying why, where the machine has none), builders for cameras,
// lights and primitives, and measurements of the read-back pictures.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/media/image.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"

namespace sh::gl {
class HeadlessGlContext;
}

namespace sh::test {

// Straight RGB means over a rectangle of a picture, 0..255.
struct Region {
  int x, y, width, height;
};
glm::vec3 MeanColor(const Image& image, Region region);
float MeanLuminance(const Image& image, Region region);
// The largest luminance step between neighbouring pixels along the middle row of `region`.
float EdgeContrast(const Image& image, Region region);
// Writes the picture to $SH_RENDER_TEST_OUT/<name>.png when that variable is set (to look at).
void Keep(const Image& image, const std::string& name);

// Builders for scenes in code.
Material& MakeMaterial(Runtime& runtime, const Color& color);
// A black surface that glows `emission` (lit by nothing, so its pixels are known).
Material& MakeGlow(Runtime& runtime, const Color& emission);
GameObject& AddShape(Scene& scene, PrimitiveType shape, const glm::vec3& position, const glm::vec3& scale,
                     Material* material, std::string name = "Shape");
Camera& AddCamera(Scene& scene, const glm::vec3& position, const glm::vec3& lookAt, std::string name = "Camera");
Light& AddLight(Scene& scene, LightType type, const glm::vec3& position, const glm::vec3& direction, float intensity,
                float range = 10.f, std::string name = "Light");

class HeadlessRender : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  HeadlessRender();
  ~HeadlessRender() override;
  void SetUp() override;
  void TearDown() override;

  // One frame of 1/60 s, then the screen read back.
  Image Frame();

  Runtime& GetRuntime() { return *runtime_; }
  Scene& GetScene() { return runtime_->ActiveScene(); }
  RenderSystem& Render() { return RenderSystem::Of(*runtime_); }

 private:
  std::unique_ptr<gl::HeadlessGlContext> context_;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace sh::test
