// The OpenGL renderer on small scenes, headless (EGL surfaceless): what each feature does to the
// pixels, measured as brightness ratios and colours over regions of 160 x 120 pictures.

#include <glm/gtc/constants.hpp>

#include "platform/core/game_object.h"
#include "platform/render/lighting.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_process.h"
#include "platform/render/render_fixture.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_target.h"
#include "platform/render/screen_overlay.h"
#include "platform/render/texture.h"
#include "platform/render/texture_patterns.h"

namespace sh::test {
namespace {

// Builds small scenes, draws them without a window and judges the result by mean brightness or
// colour over rectangles of the picture. The HeadlessRender fixture supplies the scene, the
// renderer and the runtime, and Frame() draws and hands back the picture. Many tests take a
// baseline frame, change one thing and draw again, so their limits are ratios or differences.
// Regions are x, y, width and height from the top left of a 160 x 120 picture: kCenter spans x 70
// to 90 and y 50 to 70, around the middle at (80, 60).
constexpr Region kCenter{70, 50, 20, 20};
constexpr Region kCorner{0, 0, 12, 12};
constexpr Region kLeftHalf{0, 0, 80, 120};
constexpr Region kRightHalf{80, 0, 80, 120};

// No ambient light at all, so only what a test adds lights anything.
void DarkScene(Scene& scene) {
  RenderSettings& settings = scene.CreateGameObject("Settings").AddComponent<RenderSettings>();
  settings.ambientLight = {0.f, 0.f, 0.f, 1.f};
}

TEST_F(HeadlessRender, ALitBoxShowsWhereTheCameraLooks) {
  Material& white = MakeMaterial(GetRuntime(), {0.9f, 0.9f, 0.9f, 1.f});
  GameObject& box = AddShape(GetScene(), PrimitiveType::Box, {0.f, 0.f, 3.f}, glm::vec3(1.f), &white);
  Camera& camera = AddCamera(GetScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 3.f});
  AddLight(GetScene(), LightType::Point, {0.f, 1.f, 1.f}, {0.f, 0.f, 1.f}, 2.f, 8.f);

  Image image = Frame();
  Keep(image, "lit_box");
  EXPECT_GT(MeanLuminance(image, kCenter), 60.f) << "the box fills the middle";
  EXPECT_LT(MeanLuminance(image, kCorner), 6.f) << "the corners show the background";

  // +X is to the camera's right: the box moved there shows in the right half only.
  box.GetTransform().SetPosition({1.2f, 0.f, 3.f});
  image = Frame();
  // A ratio between the halves also fails if the picture is mirrored, which a plain brightness
  // limit on one half would not show as clearly.
  EXPECT_GT(MeanLuminance(image, kRightHalf), 4.f * MeanLuminance(image, kLeftHalf));

  camera.GetTransform().LookAt({0.f, 0.f, -3.f});  // turned away: nothing but background
  image = Frame();
  EXPECT_LT(MeanLuminance(image, kCenter), 6.f);
}

TEST_F(HeadlessRender, LightsSwitchedOffDarkenTheFrameByAMeasuredRatio) {
  Material& white = MakeMaterial(GetRuntime(), {0.9f, 0.9f, 0.9f, 1.f});
  AddShape(GetScene(), PrimitiveType::Box, {0.f, 0.f, 3.f}, {3.f, 3.f, 1.f}, &white);
  AddCamera(GetScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 3.f});
  Light& lamp = AddLight(GetScene(), LightType::Point, {0.f, 0.f, 1.f}, {0.f, 0.f, 1.f}, 2.f, 6.f);
  // The reference for both cases below, which is why each case must switch the lamp on again
  // before the next one starts.
  const float lit = MeanLuminance(Frame(), kCenter);

  struct Case {
    const char* name;
    std::function<void(bool)> switchOn;
  };
  const Case cases[] = {
      {"light component disabled", [&](bool on) { lamp.SetEnabled(on); }},
      {"light's object deactivated", [&](bool on) { lamp.GetGameObject().SetActive(on); }},
  };
  for (const Case& c : cases) {
    c.switchOn(false);
    const float dark = MeanLuminance(Frame(), kCenter);
    // The floor of 1 keeps the ratio meaningful when the dark frame is fully black: lit must then
    // exceed 5, where 5 times 0 would let almost anything pass.
    EXPECT_GT(lit, 5.f * std::max(dark, 1.f)) << c.name << ": lit " << lit << ", dark " << dark;
    c.switchOn(true);
    EXPECT_NEAR(MeanLuminance(Frame(), kCenter), lit, 0.5f) << c.name << ": back on";
  }
}

TEST_F(HeadlessRender, TheTwoLightingSetsLightStaticAndDynamicObjectsDifferently) {
  DarkScene(GetScene());
  Material& white = MakeMaterial(GetRuntime(), {1.f, 1.f, 1.f, 1.f});
  GameObject& wall = AddShape(GetScene(), PrimitiveType::Box, {-0.8f, 0.f, 3.f}, {1.2f, 1.2f, 0.2f}, &white, "Wall");
  MeshRenderer& wallRenderer = *wall.GetComponent<MeshRenderer>();
  // These two fields put the wall in the lightmapped set, with index 0 naming the first entry of
  // the list given to SetLightmaps. The ball keeps its defaults and so takes its light from the
  // probes.
  wallRenderer.isStatic = true;
  wallRenderer.lightmapIndex = 0;
  AddShape(GetScene(), PrimitiveType::Sphere, {0.8f, 0.f, 3.f}, glm::vec3(1.2f), &white, "Ball");
  // One position for the one probe in each list below; positions and probes are matched by index.
  GetScene().CreateGameObject("Probes").AddComponent<LightProbeGroup>().positions = {{0.8f, 0.f, 2.f}};
  AddCamera(GetScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 3.f});

  Texture brightMap(patterns::Solid(8, {0.5f, 0.5f, 0.5f, 1.f}));  // light 1.0 (half-scale encoding)
  // By the same encoding this is light 0.24, about a quarter of the bright map. The probes differ
  // more, 0.8 against 0.06, so a factor of 2.5 leaves slack for both objects.
  Texture dimMap(patterns::Solid(8, {0.12f, 0.12f, 0.12f, 1.f}));
  const std::vector<ShProbe> brightProbes = {ShProbe::Constant({0.8f, 0.8f, 0.8f})};
  const std::vector<ShProbe> dimProbes = {ShProbe::Constant({0.06f, 0.06f, 0.06f})};
  constexpr Region kWall{22, 50, 16, 20}, kBall{122, 50, 16, 20};

  // Replaces both lighting sets, draws one frame and returns the wall's and the ball's brightness
  // in that order. Passing the sets separately lets the third call mix a dim map with bright
  // probes.
  auto measure = [&](Texture& map, const std::vector<ShProbe>& probes) {
    Render().SetLightmaps({Lightmap{&map, nullptr}});
    Render().SetLightProbes(probes);
    const Image image = Frame();
    return std::pair{MeanLuminance(image, kWall), MeanLuminance(image, kBall)};
  };
  const auto [wallOn, ballOn] = measure(brightMap, brightProbes);
  const auto [wallOff, ballOff] = measure(dimMap, dimProbes);
  EXPECT_GT(wallOn, 2.5f * wallOff) << "lightmapped wall: " << wallOn << " against " << wallOff;
  EXPECT_GT(ballOn, 2.5f * ballOff) << "probe-lit ball: " << ballOn << " against " << ballOff;
  // Each set reaches only its own kind of object.
  const auto [wallProbesOnly, ballProbesOnly] = measure(dimMap, brightProbes);
  // With the dim map and the bright probes the wall must match the all-dim frame and the ball the
  // all-bright one. If either set leaked into the other kind of object, one of these would move.
  EXPECT_NEAR(wallProbesOnly, wallOff, 1.f);
  EXPECT_NEAR(ballProbesOnly, ballOn, 1.f);
}

TEST_F(HeadlessRender, FogDarkensDistantObjectsMoreThanNearOnes) {
  Material& white = MakeGlow(GetRuntime(), {0.7f, 0.7f, 0.7f, 1.f});
  AddShape(GetScene(), PrimitiveType::Box, {-0.6f, 0.f, 2.f}, glm::vec3(0.6f), &white, "Near");
  AddShape(GetScene(), PrimitiveType::Box, {3.5f, 0.f, 14.f}, glm::vec3(3.5f), &white, "Far");
  AddCamera(GetScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
  RenderSettings& settings = GetScene().CreateGameObject("Settings").AddComponent<RenderSettings>();
  // Black fog only takes light away, so foggy brightness divided by clear brightness is the share
  // an object keeps. A coloured fog would add its own light and spoil that ratio.
  settings.fogColor = {0.f, 0.f, 0.f, 1.f};
  constexpr Region kNear{38, 55, 10, 10}, kFar{104, 55, 10, 10};

  settings.fog = false;
  const Image clear = Frame();
  struct Case {
    FogMode mode;
    const char* name;
  };
  for (const Case c : {Case{FogMode::Linear, "linear"}, Case{FogMode::Exponential, "exponential"},
                       Case{FogMode::ExponentialSquared, "exponential squared"}}) {
    settings.fog = true;
    settings.fogMode = c.mode;
    // All the parameters are set for every mode, and each mode uses its own. By the usual
    // formulas, depths 2 and 14 keep about 0.88 and 0.13 of the light in linear fog, 0.84 and 0.28
    // in exponential, and 0.97 and 0.20 in exponential squared.
    settings.fogStartDistance = 0.f;
    settings.fogEndDistance = 16.f;
    settings.fogDensity = 0.09f;
    const Image foggy = Frame();
    Keep(foggy, std::string("fog_") + c.name);
    const float nearKept = MeanLuminance(foggy, kNear) / MeanLuminance(clear, kNear);
    const float farKept = MeanLuminance(foggy, kFar) / MeanLuminance(clear, kFar);
    EXPECT_LT(farKept, 0.6f) << c.name;
    // Needed beside the limit above: fog that dimmed everything alike would pass that one but
    // leave no gap between near and far.
    EXPECT_GT(nearKept, farKept + 0.2f) << c.name << ": near keeps " << nearKept << ", far " << farKept;
  }
}

TEST_F(HeadlessRender, ASecondMaterialHighlightsTheObjectsPixels) {
  Material& grey = MakeMaterial(GetRuntime(), {0.5f, 0.5f, 0.5f, 1.f});
  Material& highlight = MakeMaterial(GetRuntime(), {0.f, 0.f, 0.f, 1.f});
  highlight.renderMode = RenderMode::Additive;
  // The base colour is black, so what this material adds is mainly its emission. With no blue in
  // it, the object's blue should stay as it was, while red rises clearly.
  highlight.emission = {0.6f, 0.1f, 0.f, 1.f};
  highlight.EnableKeyword("_EMISSION");
  GameObject& box = AddShape(GetScene(), PrimitiveType::Box, {0.f, 0.f, 3.f}, glm::vec3(1.f), &grey);
  AddCamera(GetScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 3.f});
  AddLight(GetScene(), LightType::Directional, {0.f, 0.f, 0.f}, {0.2f, -0.3f, 1.f}, 1.f);
  MeshRenderer& renderer = *box.GetComponent<MeshRenderer>();

  const Image plain = Frame();
  // Both materials draw the same mesh, the grey one first and the additive one on top of it. The
  // second pass must therefore survive the depth test against a surface at exactly the same depth.
  renderer.SetMaterials({&grey, &highlight});
  const Image highlighted = Frame();
  Keep(highlighted, "highlight");
  const glm::vec3 before = MeanColor(plain, kCenter), after = MeanColor(highlighted, kCenter);
  EXPECT_GT(after.r, before.r + 60.f) << "red added over the object";
  EXPECT_NEAR(after.b, before.b, 3.f) << "its blue stays";
  EXPECT_EQ(MeanColor(highlighted, kCorner), MeanColor(plain, kCorner)) << "the background is untouched";

  renderer.SetMaterials({&grey});
  // Compares every byte, so it relies on an unchanged scene drawing the same picture twice.
  EXPECT_EQ(Frame().rgba, plain.rgba) << "taking the highlight away restores every pixel";
}

TEST_F(HeadlessRender, ARenderTargetOf800x600ReadsBackWhatItsCameraSaw) {
  Material& red = MakeGlow(GetRuntime(), {1.f, 0.f, 0.f, 1.f});
  Material& blue = MakeGlow(GetRuntime(), {0.f, 0.f, 1.f, 1.f});
  // A red box in front of a big blue one: with a working depth buffer the red one hides the blue.
  AddShape(GetScene(), PrimitiveType::Box, {0.f, 0.f, 10.f}, {0.5f, 0.5f, 0.5f}, &red, "Near");
  AddShape(GetScene(), PrimitiveType::Box, {0.f, 0.f, 14.f}, {2.f, 2.f, 0.5f}, &blue, "Far");
  Camera& screenCamera = AddCamera(GetScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, -1.f}, "Screen");
  screenCamera.backgroundColor = {0.f, 0.f, 0.f, 1.f};
  // The lens: inactive except while it takes a picture, from where it stands (behind the far box's
  // back it would see blue; it stands in front of the red box).
  Camera& lens = AddCamera(GetScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, "Lens");
  lens.backgroundColor = {0.f, 1.f, 0.f, 1.f};
  // The regions below depend on this angle. Taken as vertical, it shows 10 * tan(10°) = 1.76 units
  // above the middle at depth 10, or about 170 pixels per unit in a picture 600 high. The red box
  // then reaches some 43 pixels from the centre and the blue one some 124, so (300, 200) lies on
  // blue alone.
  lens.fieldOfView = 20.f;
  lens.GetGameObject().SetActive(false);

  RenderTarget target(800, 600, 16);
  lens.SetTargetTexture(&target);
  // The lens draws into its own target texture, while ReadPixels with only a rectangle names no
  // target and reads the active one. Both are therefore set to the same target here and both are
  // reset after the read.
  Render().SetActiveRenderTarget(&target);
  lens.GetGameObject().SetActive(true);
  // Draws at once, outside the normal frame, so the picture is ready for the read that follows.
  lens.Render();
  lens.GetGameObject().SetActive(false);
  const Image photo = Render().ReadPixels({0, 0, 800, 600});
  lens.SetTargetTexture(nullptr);
  Render().SetActiveRenderTarget(nullptr);
  Keep(photo, "render_target");

  ASSERT_EQ(photo.width, 800);
  ASSERT_EQ(photo.height, 600);
  const glm::vec3 center = MeanColor(photo, {390, 290, 20, 20});
  EXPECT_GT(center.r, 200.f) << "the near red box hides the blue one behind it";
  EXPECT_LT(center.b, 30.f);
  EXPECT_GT(MeanColor(photo, {300, 200, 10, 10}).b, 200.f) << "the blue box shows around it";
  EXPECT_GT(MeanColor(photo, {0, 0, 20, 20}).g, 250.f) << "the lens's background in the corner";
  EXPECT_LT(MeanLuminance(Frame(), kCenter), 3.f) << "the screen camera, looking away, saw none of it";

  // Rows come back top first: a picture of a box above the middle has it in the upper half.
  AddShape(GetScene(), PrimitiveType::Box, {0.f, 1.2f, 10.f}, glm::vec3(0.4f), &red, "High");
  lens.SetTargetTexture(&target);
  // The lens's object is still inactive here: an explicit Render call draws all the same. The
  // target is handed to ReadPixels directly, so no active target is needed.
  lens.Render();
  const Image high = Render().ReadPixels(target);
  // The box is 1.2 up at depth 10, about 204 pixels above the middle row 300, so near row 96. The
  // second region, near row 505, is its mirror image and would turn red if the rows came back
  // upside down.
  EXPECT_GT(MeanColor(high, {390, 85, 20, 20}).r, 200.f);
  EXPECT_GT(MeanColor(high, {390, 495, 20, 20}).g, 250.f);
}

TEST_F(HeadlessRender, DepthOfFieldBlursWhatIsOutOfFocus) {
  // A black and white checker wall, 6 m away, filling the view.
  Texture checker(patterns::Checker(8, 4, {0.f, 0.f, 0.f, 1.f}, {1.f, 1.f, 1.f, 1.f}));
  // Point filtering keeps the checker's edges hard. Smoothing in the texture lookup would lower
  // the contrast of the sharp frame before depth of field had any part in it.
  checker.SetFilter(TextureFilter::Point);
  Material& wallpaper = MakeMaterial(GetRuntime(), {1.f, 1.f, 1.f, 1.f});
  wallpaper.texture = &checker;
  wallpaper.smoothness = 0.f;
  AddShape(GetScene(), PrimitiveType::Quad, {0.f, 0.f, 6.f}, glm::vec3(16.f), &wallpaper);
  AddLight(GetScene(), LightType::Directional, {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 1.f);
  Camera& camera = AddCamera(GetScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
  camera.backgroundColor = {0.f, 0.f, 0.f, 1.f};
  PostProcessVolume& volume = GetScene().CreateGameObject("PostProcessing").AddComponent<PostProcessVolume>();
  volume.depthOfField.emplace();
  // Focus at 1 with a range of 2 leaves the wall, at 6, well out of focus. The later step moves
  // only this distance to 6 and keeps the range.
  volume.depthOfField->focusDistance = 1.f;
  volume.depthOfField->focusRange = 2.f;
  constexpr Region kEdges{0, 40, 160, 40};

  // The baseline is drawn with the effect present but inactive, so the comparisons further down
  // measure the blur and not the presence of the volume.
  volume.GetDepthOfField()->active = false;
  const Image sharp = Frame();
  volume.GetDepthOfField()->active = true;
  const Image blurred = Frame();
  Keep(sharp, "depth_of_field_off");
  Keep(blurred, "depth_of_field_on");
  const float sharpEdge = EdgeContrast(sharp, kEdges), blurredEdge = EdgeContrast(blurred, kEdges);
  EXPECT_GT(sharpEdge, 200.f);
  EXPECT_LT(blurredEdge, 0.4f * sharpEdge) << "edge contrast " << sharpEdge << " becomes " << blurredEdge;

  camera.postProcessing = false;  // a camera that takes no post-processing stays sharp
  EXPECT_EQ(Frame().rgba, sharp.rgba);
  camera.postProcessing = true;
  volume.depthOfField->focusDistance = 6.f;  // focused on the wall: sharp again
  const Image focused = Frame();
  Keep(focused, "depth_of_field_focused");
  // A share of the sharp contrast rather than equal bytes: the effect still runs here, and only
  // its blur should vanish at the focus distance.
  EXPECT_GT(EdgeContrast(focused, kEdges), 0.9f * sharpEdge);
  volume.GetDepthOfField()->active = false;
  EXPECT_EQ(Frame().rgba, sharp.rgba) << "switched off, the picture is as before";
}

TEST_F(HeadlessRender, EmissionShowsOnlyWhileItsKeywordIsEnabled) {
  DarkScene(GetScene());
  Material& glow = MakeMaterial(GetRuntime(), {0.2f, 0.2f, 0.2f, 1.f});
  glow.emission = {1.f, 0.8f, 0.4f, 1.f};
  AddShape(GetScene(), PrimitiveType::Sphere, {0.f, 0.f, 3.f}, glm::vec3(1.f), &glow);
  AddCamera(GetScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 3.f});

  // The emission colour is already set but its keyword is not, and DarkScene leaves nothing else
  // to light the sphere. The centre must stay almost black until the keyword is enabled.
  const float off = MeanLuminance(Frame(), kCenter);
  glow.EnableKeyword("_EMISSION");
  const float on = MeanLuminance(Frame(), kCenter);
  glow.DisableKeyword("_EMISSION");
  EXPECT_LT(off, 3.f);
  EXPECT_GT(on, 180.f);
  EXPECT_NEAR(MeanLuminance(Frame(), kCenter), off, 0.5f);
}

TEST_F(HeadlessRender, TransparentSurfacesBlendOverWhatIsBehind) {
  DarkScene(GetScene());
  Material& white = MakeGlow(GetRuntime(), {1.f, 1.f, 1.f, 1.f});
  Material& tint = MakeMaterial(GetRuntime(), {0.f, 0.f, 0.f, 0.5f});
  tint.renderMode = RenderMode::Transparent;
  tint.emission = {1.f, 0.f, 0.f, 1.f};
  tint.EnableKeyword("_EMISSION");
  AddShape(GetScene(), PrimitiveType::Box, {0.f, 0.f, 5.f}, {4.f, 4.f, 0.1f}, &white, "Behind");
  AddShape(GetScene(), PrimitiveType::Quad, {0.f, 0.f, 3.f}, glm::vec3(1.f), &tint, "Glass");
  AddCamera(GetScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});

  const glm::vec3 c = MeanColor(Frame(), kCenter);
  // Half of the tint over half of the white: green is 0.5 * 0 + 0.5 * 255 = 127.5, while red is
  // full in both layers and stays near 255.
  EXPECT_GT(c.r, 240.f);
  EXPECT_NEAR(c.g, 128.f, 12.f) << "half of the white behind shows through";
}

// An overlay source that hands over whatever quads the test has put in its list, in that order,
// whenever the renderer collects them.
class QuadSource final : public ScreenOverlaySource {
 public:
  std::vector<ScreenQuad> quads;
  void CollectScreenQuads(glm::vec2, ScreenDrawList& out) override {
    // Appends instead of assigning, because the draw list is passed in from outside and may
    // already hold quads from another source.
    out.quads.insert(out.quads.end(), quads.begin(), quads.end());
  }
};

ScreenQuad Rect(glm::vec2 a, glm::vec2 b, const Color& color) {
  ScreenQuad q;
  // The corners run round the rectangle from its top left, with a as the smallest and b as the
  // largest x and y. For a = (10, 80) and b = (50, 120) they are (10, 80), (50, 80), (50, 120),
  // (10, 120).
  q.corners = {a, glm::vec2(b.x, a.y), b, glm::vec2(a.x, b.y)};
  q.color = color;
  return q;
}

TEST_F(HeadlessRender, ScreenQuadsDrawOverTheFrameInOrderAndInsideTheirClipRectangles) {
  Material& white = MakeGlow(GetRuntime(), {1.f, 1.f, 1.f, 1.f});
  AddShape(GetScene(), PrimitiveType::Box, {0.f, 0.f, 2.f}, glm::vec3(10.f, 10.f, 0.1f), &white);
  AddCamera(GetScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
  Texture checker(patterns::Checker(4, 2, {0.f, 0.f, 0.f, 1.f}, {1.f, 1.f, 1.f, 1.f}));
  checker.SetFilter(TextureFilter::Point);

  QuadSource source;
  source.quads.push_back(Rect({0.f, 0.f}, {160.f, 60.f}, {0.f, 0.f, 0.f, 0.5f}));  // dims the top half
  ScreenQuad red = Rect({0.f, 0.f}, {160.f, 120.f}, {1.f, 0.f, 0.f, 1.f});
  red.clipped = true;
  // Left, top, right and bottom, not a width and height. The red quad covers the whole picture, so
  // only this rectangle limits it: the region at (110, 85) lies inside, and the one at (110, 62)
  // ends at y 72, above the clip's top edge of 80.
  red.clipRect = {100.f, 80.f, 140.f, 110.f};
  source.quads.push_back(red);
  // 40 x 40 pixels with two cells each way, so a cell is 20 pixels wide. The regions checked below
  // are inset by 2 pixels to keep clear of the cell borders.
  ScreenQuad pattern = Rect({10.f, 80.f}, {50.f, 120.f}, {1.f, 1.f, 1.f, 1.f});
  pattern.texture = &checker;
  source.quads.push_back(pattern);
  ScreenOverlays::Of(GetRuntime()).Add(source);

  const Image image = Frame();
  Keep(image, "screen_quads");
  EXPECT_NEAR(MeanLuminance(image, {60, 10, 20, 20}), 128.f, 10.f) << "half-transparent black over white";
  EXPECT_GT(MeanLuminance(image, {60, 70, 20, 20}), 250.f) << "the lower half is not dimmed";
  const glm::vec3 inside = MeanColor(image, {110, 85, 20, 20}), outside = MeanColor(image, {110, 62, 20, 10});
  EXPECT_GT(inside.r, 250.f);
  EXPECT_LT(inside.g, 5.f) << "red inside the clip rectangle";
  EXPECT_GT(outside.g, 250.f) << "and nowhere outside it";
  // The checker's top-left quarter is black, the one right of it white (v runs down the picture).
  EXPECT_LT(MeanLuminance(image, {12, 82, 16, 16}), 5.f);
  EXPECT_GT(MeanLuminance(image, {32, 82, 16, 16}), 250.f);
  // The source was added by reference and is a local of this test, while the runtime belongs to
  // the fixture and lives longer. It must be taken out before it goes out of scope.
  ScreenOverlays::Of(GetRuntime()).Remove(source);
}

TEST_F(HeadlessRender, CamerasDrawByDepthAndOnlyWhileActive) {
  DarkScene(GetScene());
  Material& blue = MakeGlow(GetRuntime(), {0.f, 0.f, 1.f, 1.f});
  Material& red = MakeGlow(GetRuntime(), {1.f, 0.f, 0.f, 1.f});
  AddShape(GetScene(), PrimitiveType::Box, {0.f, 0.f, 5.f}, glm::vec3(8.f, 8.f, 0.1f), &blue, "Room");
  // The face stands 50 units above the room, so the first-person camera cannot see it and the
  // other camera sees only the face. Any red in the picture must come from that second camera.
  AddShape(GetScene(), PrimitiveType::Sphere, {0.f, 50.f, 2.f}, glm::vec3(1.f), &red, "GhostFace");
  AddCamera(GetScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, "FirstPerson");
  // The jump-scare camera draws over the first-person view: depth cleared, picture kept.
  Camera& scare = AddCamera(GetScene(), {0.f, 50.f, 0.f}, {0.f, 50.f, 1.f}, "JumpScare");
  scare.depth = 1.f;
  scare.clearFlags = ClearMode::DepthOnly;
  scare.rect = {0.f, 0.f, 0.5f, 1.f};  // the left half only
  scare.GetGameObject().SetActive(false);

  Image image = Frame();
  EXPECT_GT(MeanColor(image, {20, 50, 20, 20}).b, 240.f);
  scare.GetGameObject().SetActive(true);
  image = Frame();
  Keep(image, "camera_depth");
  // The viewport is x 0 to 80, so its middle, where the face appears, is x 40 and not the window's
  // 80.
  EXPECT_GT(MeanColor(image, {30, 50, 20, 20}).r, 240.f) << "the face over the left half's middle";
  EXPECT_GT(MeanColor(image, {2, 2, 10, 10}).b, 240.f) << "the room still shows around it";
  EXPECT_LT(MeanColor(image, {100, 50, 20, 20}).r, 5.f) << "the right half is the first-person view only";
  scare.depth = -1.f;  // drawn first, it is painted over by the first-person camera
  EXPECT_LT(MeanColor(Frame(), {30, 50, 20, 20}).r, 5.f);
}

TEST_F(HeadlessRender, ParticlesGlowWhilePlayingAndFadeAfterStop) {
  DarkScene(GetScene());
  AddCamera(GetScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
  GameObject& sparks = GetScene().CreateGameObject("Sparks");
  sparks.GetTransform().SetPosition({0.f, 0.f, 2.f});
  ParticleSystem& ps = sparks.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.burstCount = 60;
  ps.emissionRate = 60.f;
  ps.startSize = 0.4f;
  ps.endSize = 0.4f;
  ps.startSpeed = 0.2f;
  ps.startLifetime = 0.5f;
  ps.shapeAngle = 60.f;
  ps.maxParticles = 200;
  // Passing true also clears particles that are already alive, so the baseline frame below shows
  // none of them.
  ps.Stop(true);  // it began playing when it woke, before these settings
  const Region kMiddle{50, 30, 60, 60};

  const float before = MeanLuminance(Frame(), kMiddle);
  ps.Play();
  const Image glowing = Frame();
  Keep(glowing, "particles");
  EXPECT_GT(MeanLuminance(glowing, kMiddle), before + 20.f);
  ps.Stop();
  // Plain Stop ends emission but lets living particles finish. Forty steps of 1/60 s make 0.67 s,
  // longer than the 0.5 s lifetime, so even one born just before the stop is gone.
  for (int i = 0; i < 40; ++i) GetRuntime().Frame(1.f / 60.f);
  EXPECT_NEAR(MeanLuminance(Frame(), kMiddle), before, 0.5f) << "every particle has lived its half second";
}

TEST_F(HeadlessRender, ASpotLightsItsConeAndNothingOutsideIt) {
  DarkScene(GetScene());
  Material& white = MakeMaterial(GetRuntime(), {0.9f, 0.9f, 0.9f, 1.f});
  AddShape(GetScene(), PrimitiveType::Plane, {0.f, 0.f, 0.f}, glm::vec3(40.f), &white, "Floor");
  Camera& camera = AddCamera(GetScene(), {0.f, 6.f, 0.f}, {0.f, 0.f, 0.f});
  camera.fieldOfView = 90.f;
  Light& spot = AddLight(GetScene(), LightType::Spot, {0.f, 3.f, 0.f}, {0.f, -1.f, 0.f}, 3.f, 8.f);
  // Taken as a full angle, 40 degrees from a height of 3 light a circle of radius 3 * tan(20°) =
  // 1.09 on the floor. The camera, 6 up with a 90 degree view, shows 10 pixels per unit, so the
  // circle reaches about 11 pixels from the middle. The dark region lies 65 pixels or more to the
  // left of it.
  spot.spotAngle = 40.f;
  spot.innerSpotAngle = 30.f;

  const Image image = Frame();
  Keep(image, "spot");
  EXPECT_GT(MeanLuminance(image, {75, 55, 10, 10}), 80.f) << "under the lamp";
  EXPECT_LT(MeanLuminance(image, {5, 55, 10, 10}), 1.f) << "outside the cone";
}

TEST_F(HeadlessRender, StaticBatchesDrawTheSamePictureInFewerDraws) {
  Material& wood = MakeMaterial(GetRuntime(), {0.6f, 0.45f, 0.3f, 1.f});
  // Pointers to all 36 boxes, which share one material and differ in height, so that the same
  // objects can be switched to static after the first frame.
  std::vector<MeshRenderer*> boxes;
  for (int x = 0; x < 6; ++x)
    for (int z = 0; z < 6; ++z)
      boxes.push_back(AddShape(GetScene(), PrimitiveType::Box, {x * 0.8f - 2.f, -1.f, 3.f + z * 0.8f},
                               {0.5f, 0.4f + 0.1f * static_cast<float>((x + z) % 3), 0.5f}, &wood)
                          .GetComponent<MeshRenderer>());
  AddCamera(GetScene(), {0.f, 1.f, 0.f}, {0.f, -1.f, 4.f});
  AddLight(GetScene(), LightType::Point, {0.f, 1.f, 4.f}, {0.f, -1.f, 0.f}, 2.f, 6.f);

  const Image separate = Frame();
  const int separateDraws = Render().LastFrameStats().drawCalls;
  for (MeshRenderer* r : boxes) r->isStatic = true;
  const Image batched = Frame();
  const int batchedDraws = Render().LastFrameStats().drawCalls;
  // With one draw per box the separate frame would need at least 36, which puts the limit at 9 or
  // more for the batched one.
  EXPECT_LT(batchedDraws, separateDraws / 4) << batchedDraws << " draws against " << separateDraws;
  // The largest difference in any channel of any pixel. An average would hide a single box that is
  // missing or misplaced; two levels of slack allow for rounding.
  int worst = 0;
  for (std::size_t i = 0; i < separate.rgba.size(); ++i)
    worst = std::max(worst, std::abs(int(separate.rgba[i]) - int(batched.rgba[i])));
  EXPECT_LE(worst, 2) << "the same picture";

  // A merged box that moves leaves its batch and is drawn on its own where it now stands.
  boxes.front()->GetTransform().SetPosition({0.f, 0.3f, 1.5f});
  const Image moved = Frame();
  // One draw more, not a rebuilt batch: the other boxes are still drawn merged, and the moved one
  // adds its own draw.
  EXPECT_EQ(Render().LastFrameStats().drawCalls, batchedDraws + 1);
  EXPECT_GT(std::abs(MeanLuminance(moved, kCenter) - MeanLuminance(batched, kCenter)), 20.f);
}

TEST_F(HeadlessRender, TheSkyClearShowsItsGradient) {
  RenderSettings& settings = GetScene().CreateGameObject("Settings").AddComponent<RenderSettings>();
  settings.skyTopColor = {0.f, 0.f, 0.3f, 1.f};
  settings.skyHorizonColor = {0.3f, 0.3f, 0.3f, 1.f};
  // Aimed about 11 degrees upwards, so the top rows look well into the sky while the bottom rows
  // fall at or below the horizon, where the horizon colour is expected unmixed.
  Camera& camera = AddCamera(GetScene(), {0.f, 0.f, 0.f}, {0.f, 0.2f, 1.f});
  camera.clearFlags = ClearMode::Sky;
  const Image image = Frame();
  const glm::vec3 top = MeanColor(image, {60, 0, 40, 6}), low = MeanColor(image, {60, 110, 40, 10});
  EXPECT_GT(top.b - top.r, 20.f) << "blue above";
  EXPECT_NEAR(low.r, 0.3f * 255.f, 8.f) << "the horizon's grey below";
}

TEST_F(HeadlessRender, TheScreenFollowsTheHostsSize) {
  AddCamera(GetScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}).backgroundColor = {0.f, 0.5f, 0.f, 1.f};
  // Set after the camera exists, so the next frame has to pick up the new size. The shared regions
  // are meant for 160 x 120, which is why the check below uses its own rectangle.
  Render().SetScreenSize({64, 48});
  const Image image = Frame();
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 48);
  EXPECT_NEAR(MeanColor(image, {0, 0, 64, 48}).g, 128.f, 2.f);
}

}  // namespace
}  // namespace sh::test
