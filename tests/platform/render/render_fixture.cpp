/*
 * Builds small scenes in code, steps them through the real OpenGL renderer and reduces the
 * pictures to numbers a test can compare. The builders hand back references: materials belong to a
 * store kept with the runtime, objects and components to their scene. SetUp has to make the
 * context before the runtime and renderer, Frame steps once and reads the screen back, and
 * TearDown takes things down in reverse. The measurements do no clipping of their own, so a region
 * should lie within its picture.
 */
#include "platform/render/render_fixture.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/media/png_codec.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/headless_gl_context.h"

namespace sh::test {

namespace {
// The weights add up to 1, so the result keeps the 0 to 255 scale of the bytes: pure green gives
// about 182.4.
float Luminance(const std::uint8_t* p) { return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]; }

// Materials made by the tests live as long as the runtime.
struct TestMaterials {
  // Held by pointer so that growing the vector does not move the materials, whose references the
  // tests keep.
  std::vector<std::unique_ptr<Material>> made;
};
}  // namespace

glm::vec3 MeanColor(const Image& image, Region r) {
  glm::dvec3 sum(0.0);
  int count = 0;
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) {
      const std::uint8_t* p = image.Pixel(x, y);
      sum += glm::dvec3(p[0], p[1], p[2]);
      ++count;
    }
  // An empty region gives black instead of dividing by zero.
  return count ? glm::vec3(sum / static_cast<double>(count)) : glm::vec3(0.f);
}

float MeanLuminance(const Image& image, Region r) {
  // Weighting the mean colour equals averaging each pixel's luminance, apart from rounding,
  // because the weighting is linear.
  const glm::vec3 c = MeanColor(image, r);
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

float EdgeContrast(const Image& image, Region r) {
  const int y = r.y + r.height / 2;
  float best = 0.f;
  // Stops one pixel short because each step also reads the right-hand neighbour. A region one
  // pixel wide has no pairs and gives 0.
  for (int x = r.x; x + 1 < r.x + r.width; ++x)
    best = std::max(best, std::abs(Luminance(image.Pixel(x + 1, y)) - Luminance(image.Pixel(x, y))));
  return best;
}

void Keep(const Image& image, const std::string& name) {
  const char* folder = std::getenv("SH_RENDER_TEST_OUT");
  // An unset or empty variable ends here, before any encoding. The folder must already exist,
  // since opening a stream creates none.
  if (!folder || !*folder) return;
  const std::vector<std::uint8_t> png = EncodePng(image);
  std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

Material& MakeMaterial(Runtime& runtime, const Color& color) {
  auto& made = runtime.Global<TestMaterials>().made;
  made.push_back(std::make_unique<Material>());
  made.back()->color = color;
  return *made.back();
}

Material& MakeGlow(Runtime& runtime, const Color& emission) {
  Material& m = MakeMaterial(runtime, {0.f, 0.f, 0.f, 1.f});
  m.emission = emission;
  m.EnableKeyword("_EMISSION");
  return m;
}

GameObject& AddShape(Scene& scene, PrimitiveType shape, const glm::vec3& position, const glm::vec3& scale,
                     Material* material, std::string name) {
  GameObject& g = scene.CreateGameObject(std::move(name));
  g.GetTransform().SetPosition(position);
  g.GetTransform().SetLocalScale(scale);
  g.AddComponent<MeshFilter>().primitive = shape;
  MeshRenderer& r = g.AddComponent<MeshRenderer>();
  // Without a material the renderer keeps what it was created with.
  if (material) r.SetMaterials({material});
  return g;
}

Camera& AddCamera(Scene& scene, const glm::vec3& position, const glm::vec3& lookAt, std::string name) {
  GameObject& g = scene.CreateGameObject(std::move(name));
  g.GetTransform().SetPosition(position);
  // Comes after the position, since the direction to the target depends on where the camera
  // stands.
  g.GetTransform().LookAt(lookAt);
  return g.AddComponent<Camera>();
}

Light& AddLight(Scene& scene, LightType type, const glm::vec3& position, const glm::vec3& direction, float intensity,
                float range, std::string name) {
  GameObject& g = scene.CreateGameObject(std::move(name));
  g.GetTransform().SetPosition(position);
  g.GetTransform().SetForward(direction);
  Light& light = g.AddComponent<Light>();
  light.type = type;
  light.intensity = intensity;
  light.range = range;
  return light;
}

HeadlessRender::HeadlessRender() = default;
// Defined here because the header only declares the context class, and deleting it through the
// unique_ptr needs the full type.
HeadlessRender::~HeadlessRender() = default;

void HeadlessRender::SetUp() {
  std::string error;
  context_ = gl::HeadlessGlContext::Create(error);
  // Skipping returns from SetUp and the test body does not run, but TearDown still does, with both
  // pointers null.
  if (!context_) GTEST_SKIP() << "no headless OpenGL here: " << error;
  runtime_ = std::make_unique<Runtime>("render-test");
  auto renderer = gl::GlRenderer::Create(runtime_->Log(), gl::Screen::Offscreen, error);
  ASSERT_TRUE(renderer) << error;
  RenderSystem::Of(*runtime_).SetRenderer(std::move(renderer));
  RenderSystem::Of(*runtime_).SetScreenSize({kWidth, kHeight});
}

void HeadlessRender::TearDown() {
  // The GL renderer goes with the runtime, while the context is still current.
  runtime_.reset();
  context_.reset();
}

Image HeadlessRender::Frame() {
  runtime_->Frame(1.f / 60.f);
  return Render().ReadScreen();
}

}  // namespace sh::test
