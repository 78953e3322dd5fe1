// What the RenderSystem gathers for each camera, checked through a recording renderer: culling, the
// lights chosen for each object, ambient light, materials, order, batching, cameras, effects.

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/null_renderer.h"
#include "platform/render/post_process.h"
#include "platform/render/recording_renderer.h"
#include "platform/render/render_fixture.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"

namespace sh::test {
namespace {

// The lights an item took, as positions in the frame's light list, in the order chosen.
std::vector<int> LightsOf(const DrawItem& item) {
  // lightCount says how much of the list is in use; entries past it are not part of the choice.
  return std::vector<int>(item.lights.begin(), item.lights.begin() + item.lightCount);
}

// One box stays in place while a single light is added, adjusted and removed for each case, so the
// box's lightCount alone tells whether that light was accepted.
TEST_F(RenderLogic, EachObjectTakesTheLightsThatReachItStrongestFirst) {
  Material& m = MakeMaterial(runtime_, {1.f, 1.f, 1.f, 1.f});
  AddShape(ActiveScene(), PrimitiveType::Box, {0.f, 0.f, 5.f}, glm::vec3(1.f), &m);
  AddCamera(ActiveScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 5.f});

  struct Case {
    const char* name;
    glm::vec3 at;
    float range;
    bool expected;
    std::function<void(Light&)> adjust;
  };
  // The box is one unit wide, so its top is at y 0.5. From y 2 the gap is 1.5, within range 3;
  // from y 4 it is 3.5, out of range. The light at (2.4, 2.4) is 1.9 off the nearest edge on both
  // axes, about 2.69 away and under its range of 2.8, while the box's centre is about 3.39 away,
  // so measuring to the centre would drop it.
  const Case cases[] = {
      {"in range", {0.f, 2.f, 5.f}, 3.f, true, nullptr},
      {"its range ends short of the box", {0.f, 4.f, 5.f}, 3.f, false, nullptr},
      {"reaching only the box's corner", {2.4f, 2.4f, 5.f}, 2.8f, true, nullptr},
      {"disabled", {0.f, 2.f, 5.f}, 3.f, false, [](Light& l) { l.SetEnabled(false); }},
      {"on an inactive object", {0.f, 2.f, 5.f}, 3.f, false, [](Light& l) { l.GetGameObject().SetActive(false); }},
      {"baked", {0.f, 2.f, 5.f}, 3.f, false, [](Light& l) { l.mode = LightMode::Baked; }},
      {"lights other layers only", {0.f, 2.f, 5.f}, 3.f, false, [](Light& l) { l.cullingMask = 1 << 4; }},
      {"off at intensity 0", {0.f, 2.f, 5.f}, 3.f, false, [](Light& l) { l.intensity = 0.f; }},
  };
  for (const Case& c : cases) {
    Light& light = AddLight(ActiveScene(), LightType::Point, c.at, {0.f, 0.f, 1.f}, 1.f, c.range, c.name);
    // Cases built with nullptr hold an empty function, and calling an empty std::function throws.
    if (c.adjust) c.adjust(light);
    const FrameLists& lists = OnlyView();
    ASSERT_EQ(lists.opaque.size(), 1u) << c.name;
    EXPECT_EQ(lists.opaque[0].lightCount, c.expected ? 1 : 0) << c.name;
    // The light has to be gone before the next case: one left in range would still be counted
    // there and turn an expected 0 into 1.
    ActiveScene().DestroyImmediate(light.GetGameObject());
  }
}

// The bulbs share intensity and range and differ only in distance, so their order by strength is
// their order by nearness. Bulb i hangs at y 4 - 0.3i, from 4 down to 1.3, which makes index 9 the
// strongest.
TEST_F(RenderLogic, AnObjectTakesAtMostEightLightsDirectionalOnesFirst) {
  Material& m = MakeMaterial(runtime_, {1.f, 1.f, 1.f, 1.f});
  AddShape(ActiveScene(), PrimitiveType::Box, {0.f, 0.f, 5.f}, glm::vec3(1.f), &m);
  AddCamera(ActiveScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 5.f});
  // Ten bulbs from far to near (weakest first), then the moon.
  for (int i = 0; i < 10; ++i)
    AddLight(ActiveScene(), LightType::Point, {0.f, 4.f - 0.3f * static_cast<float>(i), 5.f}, {0.f, 0.f, 1.f}, 1.f, 10.f);
  // Added last and at a tenth of a bulb's intensity, the moon gets index 10, so its place at the
  // front of the choice comes neither from its position in the list nor from its intensity.
  AddLight(ActiveScene(), LightType::Directional, {0.f, 0.f, 0.f}, {0.f, -1.f, 0.f}, 0.1f, 10.f, "Moon");

  const FrameLists& lists = OnlyView();
  // The cap of eight belongs to the object: the frame still lists all eleven lights. Bulbs 0, 1
  // and 2, the farthest, are the ones the box leaves out.
  ASSERT_EQ(lists.lights.size(), 11u);
  const std::vector<int> chosen = LightsOf(lists.opaque.at(0));
  EXPECT_EQ(chosen, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3})) << "the moon, then the seven nearest bulbs";
  EXPECT_EQ(lists.lights[10].type, 0);
}

// Each of the last three boxes fails in its own way, so a count of 1 means that just Ahead got
// through. The later steps reuse Ahead and change one thing at a time.
TEST_F(RenderLogic, ObjectsOutsideTheViewOrItsLayersAreNotDrawn) {
  Material& m = MakeMaterial(runtime_, {1.f, 1.f, 1.f, 1.f});
  GameObject& ahead = AddShape(ActiveScene(), PrimitiveType::Box, {0.f, 0.f, 5.f}, glm::vec3(1.f), &m, "Ahead");
  AddShape(ActiveScene(), PrimitiveType::Box, {0.f, 0.f, -5.f}, glm::vec3(1.f), &m, "Behind");
  AddShape(ActiveScene(), PrimitiveType::Box, {0.f, 0.f, 150.f}, glm::vec3(1.f), &m, "BeyondTheFarPlane");
  AddShape(ActiveScene(), PrimitiveType::Box, {40.f, 0.f, 5.f}, glm::vec3(1.f), &m, "FarToTheSide");
  Camera& camera = AddCamera(ActiveScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 5.f});
  EXPECT_EQ(OnlyView().opaque.size(), 1u);

  ahead.SetLayer(3);
  // Bit n of the mask stands for layer n, so this keeps all layers but 3, and 1 << 3 below keeps
  // layer 3 alone.
  camera.cullingMask = ~(1 << 3);
  EXPECT_TRUE(OnlyView().opaque.empty()) << "its layer is not in the camera's mask";
  camera.cullingMask = 1 << 3;
  EXPECT_EQ(OnlyView().opaque.size(), 1u);
  ahead.GetComponent<MeshRenderer>()->SetEnabled(false);
  EXPECT_TRUE(OnlyView().opaque.empty()) << "a disabled renderer draws nothing";
}

// An index with an installed lightmap wins even when probes are there, index -1 lets the probes
// decide, and Flat is left when neither applies. An index with no lightmap behind it gives Flat
// and does not fall back to the probes, as the last case shows.
TEST_F(RenderLogic, AmbientLightComesFromTheLightmapTheProbesOrTheScene) {
  Material& m = MakeMaterial(runtime_, {1.f, 1.f, 1.f, 1.f});
  MeshRenderer& r = *AddShape(ActiveScene(), PrimitiveType::Box, {0.f, 0.f, 5.f}, glm::vec3(1.f), &m).GetComponent<MeshRenderer>();
  AddCamera(ActiveScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 5.f});
  ActiveScene().CreateGameObject("Probes").AddComponent<LightProbeGroup>().positions = {{0.f, 0.f, 5.f}, {0.f, 0.f, 50.f}};
  Texture day, night;
  RenderSystem& render = RenderSystem::Of(runtime_);
  const std::vector<ShProbe> probes = {ShProbe::Constant({0.5f, 0.4f, 0.3f}), ShProbe::Constant({0.f, 0.f, 1.f})};

  struct Case {
    const char* name;
    int lightmapIndex;
    bool useProbes;
    bool installProbes;
    AmbientKind expected;
  };
  const Case cases[] = {
      {"no baked lighting installed", -1, true, false, AmbientKind::Flat},
      {"probes installed", -1, true, true, AmbientKind::Probe},
      {"probes refused by the renderer", -1, false, true, AmbientKind::Flat},
      {"lightmap 1 installed", 1, true, true, AmbientKind::Lightmap},
      {"lightmap 2 is not installed", 2, true, true, AmbientKind::Flat},
  };
  // Both lightmaps stay installed through the loop, so in the first three cases index -1 is what
  // keeps them out. Entry 1 pairs night as the light with day as the direction, so a wrong index
  // or swapped textures would show.
  render.SetLightmaps({Lightmap{&day, nullptr}, Lightmap{&night, &day}});
  for (const Case& c : cases) {
    r.lightmapIndex = c.lightmapIndex;
    r.useLightProbes = c.useProbes;
    render.SetLightProbes(c.installProbes ? probes : std::vector<ShProbe>{});
    const FrameLists& lists = OnlyView();
    const DrawItem& item = lists.opaque.at(0);
    EXPECT_EQ(item.ambient, c.expected) << c.name;
    if (c.expected == AmbientKind::Lightmap) {
      EXPECT_EQ(item.lightmapLight, &night) << c.name;
      EXPECT_EQ(item.lightmapDirection, &day) << c.name;
    }
    if (c.expected == AmbientKind::Probe) {
      // Standing on the first probe, the object takes that probe's light.
      const glm::vec3 light = lists.probes.at(static_cast<std::size_t>(item.probe)).Evaluate({0.f, 1.f, 0.f});
      // A constant probe gives the same light in whatever direction it is evaluated. A share of
      // the second probe, pure blue, would show: an even blend would read red 0.25 and blue 0.65.
      EXPECT_NEAR(light.r, 0.5f, 1e-3f) << c.name;
      EXPECT_NEAR(light.b, 0.3f, 1e-3f) << c.name;
    }
  }
}

// A material's renderMode picks the pass, so one renderer with an opaque and an additive material
// gives one draw in each list.
TEST_F(RenderLogic, EveryMaterialOfARendererIsADrawInItsPass) {
  Material& wood = MakeMaterial(runtime_, {1.f, 1.f, 1.f, 1.f});
  Material& glow = MakeMaterial(runtime_, {1.f, 0.f, 0.f, 1.f});
  glow.renderMode = RenderMode::Additive;
  MeshRenderer& r = *AddShape(ActiveScene(), PrimitiveType::Box, {0.f, 0.f, 5.f}, glm::vec3(1.f), &wood).GetComponent<MeshRenderer>();
  AddCamera(ActiveScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 5.f});

  r.SetMaterials({&wood, &glow});
  const FrameLists& lists = OnlyView();
  ASSERT_EQ(lists.opaque.size(), 1u);
  ASSERT_EQ(lists.transparent.size(), 1u);
  EXPECT_EQ(lists.opaque[0].material, &wood);
  EXPECT_EQ(lists.transparent[0].material, &glow);
  EXPECT_EQ(lists.transparent[0].mesh, lists.opaque[0].mesh) << "the highlight draws the same mesh";

  // The null sits in the first slot, so the count of 1 also shows that the material after a
  // missing one is still drawn.
  r.SetMaterials({nullptr, &wood});
  EXPECT_EQ(OnlyView().opaque.size(), 1u) << "a missing material is skipped";
  r.SetMaterials({});
  EXPECT_TRUE(OnlyView().opaque.empty());
}

// Nearest first lets the depth test reject hidden opaque pixels early; transparent draws go
// farthest first because blending builds on what is already behind them.
TEST_F(RenderLogic, OpaqueDrawsRunFrontToBackAndTransparentOnesBackToFront) {
  Material& solid = MakeMaterial(runtime_, {1.f, 1.f, 1.f, 1.f});
  Material& glass = MakeMaterial(runtime_, {1.f, 1.f, 1.f, 0.5f});
  glass.renderMode = RenderMode::Transparent;
  // The depths are shuffled so that neither sorted order can come from the order of creation.
  for (float z : {6.f, 2.f, 9.f, 4.f}) {
    AddShape(ActiveScene(), PrimitiveType::Box, {0.f, 0.f, z}, glm::vec3(0.5f), &solid);
    AddShape(ActiveScene(), PrimitiveType::Quad, {0.5f, 0.f, z}, glm::vec3(0.5f), &glass);
  }
  AddCamera(ActiveScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
  const FrameLists& lists = OnlyView();
  auto depths = [](const std::vector<DrawItem>& items) {
    std::vector<float> d;
    for (const DrawItem& i : items) d.push_back(i.viewDepth);
    return d;
  };
  const std::vector<float> opaque = depths(lists.opaque), transparent = depths(lists.transparent);
  ASSERT_EQ(opaque.size(), 4u);
  EXPECT_TRUE(std::is_sorted(opaque.begin(), opaque.end()));
  // Walking backwards must find the depths rising, which means they fall from the front of the
  // list: z 9, 6, 4, 2.
  EXPECT_TRUE(std::is_sorted(transparent.rbegin(), transparent.rend()));
}

// A static renderer that changes material or is switched off drops out of the batch while the rest
// stay merged, and once it is back it is drawn by itself.
TEST_F(RenderLogic, StaticRenderersMergeAndLeaveTheirBatchWhenTheyChange) {
  Material& wood = MakeMaterial(runtime_, {1.f, 1.f, 1.f, 1.f});
  Material& paint = MakeMaterial(runtime_, {0.f, 1.f, 0.f, 1.f});
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 6; ++i) {
    MeshRenderer& r = *AddShape(ActiveScene(), PrimitiveType::Box, {0.2f + i * 0.5f, 0.f, 5.f}, glm::vec3(0.4f), &wood)
                           .GetComponent<MeshRenderer>();
    r.isStatic = true;
    boxes.push_back(&r);
  }
  AddCamera(ActiveScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 5.f});
  const int boxVertices = RenderSystem::Of(runtime_).Primitive(PrimitiveType::Box)->VertexCount();

  // Draw counts alone can't show a lost or doubled box. A box drawn both in the batch and on its
  // own would push this sum past six boxes.
  auto vertices = [](const FrameLists& lists) {
    int total = 0;
    for (const DrawItem& i : lists.opaque) total += i.mesh->VertexCount();
    return total;
  };
  const FrameLists& merged = OnlyView();
  ASSERT_EQ(merged.opaque.size(), 1u) << "six boxes in one draw";
  EXPECT_EQ(vertices(merged), 6 * boxVertices);

  boxes[0]->SetMaterials({&paint});
  const FrameLists& repainted = OnlyView();
  EXPECT_EQ(repainted.opaque.size(), 2u) << "the repainted box on its own, the rest still merged";
  EXPECT_EQ(vertices(repainted), 6 * boxVertices);

  boxes[1]->GetGameObject().SetActive(false);
  EXPECT_EQ(vertices(OnlyView()), 5 * boxVertices) << "a switched-off box leaves the batch";
  boxes[1]->GetGameObject().SetActive(true);
  const FrameLists& back = OnlyView();
  // Three draws: the four untouched boxes in the batch, the repainted one and the returned one.
  EXPECT_EQ(back.opaque.size(), 3u) << "and comes back drawn on its own";
  EXPECT_EQ(vertices(back), 6 * boxVertices);
}

// By depth alone the order would be 1, 5, 10, with the lens last. Its target texture moves it to
// the front, so the screen cameras can show the finished picture in the same frame.
TEST_F(RenderLogic, CamerasDrawByDepthTargetsFirstAndOnlyWhileActive) {
  // Each camera stands at its own x, so a view tells which camera it was.
  RenderTarget lensTarget(80, 60, 16);
  Camera& scare = AddCamera(ActiveScene(), {1.f, 0.f, 0.f}, {1.f, 0.f, 1.f}, "JumpScare");
  scare.depth = 5.f;
  Camera& first = AddCamera(ActiveScene(), {2.f, 0.f, 0.f}, {2.f, 0.f, 1.f}, "FirstPerson");
  first.depth = 1.f;
  Camera& lens = AddCamera(ActiveScene(), {3.f, 0.f, 0.f}, {3.f, 0.f, 1.f}, "Lens");
  lens.depth = 10.f;
  lens.SetTargetTexture(&lensTarget);
  auto order = [&] {
    std::vector<float> xs;
    for (const auto& v : Frame()) xs.push_back(v.params.position.x);
    return xs;
  };
  EXPECT_EQ(order(), (std::vector<float>{3.f, 2.f, 1.f})) << "the lens's target first, then the screen by depth";
  scare.GetGameObject().SetActive(false);
  lens.SetEnabled(false);
  EXPECT_EQ(order(), (std::vector<float>{2.f}));

  first.SetEnabled(false);
  const auto& none = Frame();
  ASSERT_EQ(none.size(), 1u) << "with no camera the screen is still cleared";
  EXPECT_EQ(none[0].params.clear, ClearMode::SolidColor);
  EXPECT_EQ(none[0].params.target, nullptr);

  // Render() draws a camera at once, switched off or not, into its target.
  recorder_->views.clear();
  // The lens is still disabled here, yet a direct call draws it, with a viewport covering the
  // whole 80 by 60 target.
  lens.Render();
  ASSERT_EQ(recorder_->views.size(), 1u);
  EXPECT_EQ(recorder_->views[0].params.target, &lensTarget);
  EXPECT_EQ(recorder_->views[0].params.viewport, glm::ivec4(0, 0, 80, 60));
}

// An enabled camera with the tag comes first, then the first enabled screen camera, then null.
// Disabling the tagged one brings the fallback back, so the answer can change between calls.
TEST_F(RenderLogic, TheMainCameraIsTheOneTaggedSo) {
  EXPECT_EQ(Camera::Main(runtime_), nullptr);
  Camera& screen = AddCamera(ActiveScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, "Other");
  EXPECT_EQ(Camera::Main(runtime_), &screen) << "with none tagged, the first screen camera";
  Camera& tagged = AddCamera(ActiveScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, "Player");
  tagged.GetGameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(runtime_), &tagged);
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::Main(runtime_), &screen);
}

// Of the enabled RenderSettings the latest created wins; of the volumes, the one with the highest
// priority. That volume is taken whole, so an effect it lacks or has switched off is not filled in
// from a weaker one.
TEST_F(RenderLogic, TheSceneSettingsAndTheStrongestVolumeShapeEachView) {
  Camera& camera = AddCamera(ActiveScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
  RenderSettings& outside = ActiveScene().CreateGameObject("Outside").AddComponent<RenderSettings>();
  outside.fog = true;
  outside.fogEndDistance = 60.f;
  RenderSettings& inside = ActiveScene().CreateGameObject("Inside").AddComponent<RenderSettings>();
  inside.fog = true;
  inside.fogEndDistance = 12.f;
  PostProcessVolume& weak = ActiveScene().CreateGameObject("Weak").AddComponent<PostProcessVolume>();
  weak.depthOfField.emplace();
  weak.depthOfField->focusDistance = 9.f;
  PostProcessVolume& strong = ActiveScene().CreateGameObject("Strong").AddComponent<PostProcessVolume>();
  strong.priority = 2.f;
  strong.depthOfField.emplace();
  strong.depthOfField->active = false;
  strong.depthOfField->focusDistance = 1.5f;

  // Runs a fresh frame on each call and returns a copy of the first view's parameters, so a check
  // sees the change made just before it.
  auto view = [&] { return Frame().at(0).params; };
  EXPECT_EQ(view().fog.end, 12.f) << "the latest enabled settings";
  EXPECT_FALSE(view().depthOfField.enabled) << "the strongest volume's effect is off";
  strong.depthOfField->active = true;
  EXPECT_TRUE(view().depthOfField.enabled);
  EXPECT_EQ(view().depthOfField.focusDistance, 1.5f);
  camera.postProcessing = false;
  EXPECT_FALSE(view().depthOfField.enabled) << "this camera takes no post-processing";
  // Post-processing is still off for this camera, so the check below also shows that fog does not
  // depend on that switch.
  inside.SetEnabled(false);
  EXPECT_EQ(view().fog.end, 60.f) << "back to the other settings";
  strong.depthOfField.reset();
  // Left off, the camera's switch would explain the missing effect by itself. The weak volume
  // still has a depth of field at 9, and it is not used.
  camera.postProcessing = true;
  EXPECT_FALSE(view().depthOfField.enabled) << "the strongest profile has no depth of field";
}

TEST_F(RenderLogic, ScreenOverlaysDrawAfterTheCameras) {
  struct Source final : ScreenOverlaySource {
    glm::vec2 seen{0.f};
    void CollectScreenQuads(glm::vec2 windowPixels, ScreenDrawList& out) override {
      seen = windowPixels;
      out.quads.emplace_back();
      out.quads.emplace_back();
    }
  } source;
  ScreenOverlays::Of(runtime_).Add(source);
  Frame();
  EXPECT_EQ(recorder_->overlayDraws, 1);
  EXPECT_EQ(recorder_->overlayQuads, 2u);
  EXPECT_EQ(source.seen, glm::vec2(160.f, 120.f));
  // The frame calls back into this local object, so it has to be removed before the test ends and
  // destroys it.
  ScreenOverlays::Of(runtime_).Remove(source);
  Frame();
  EXPECT_EQ(recorder_->overlayDraws, 0);
}

TEST(NullRenderer, ReadsBackClearedPicturesOfTheRightSize) {
  Runtime runtime("null");
  RenderSystem& render = RenderSystem::Of(runtime);
  render.SetScreenSize({64, 32});
  EXPECT_TRUE(render.GetRenderer().IsNull()) << "the renderer until a host installs one";
  RenderTarget photo(800, 600, 16), unused(20, 10, 0);
  Camera& lens = AddCamera(runtime.ActiveScene(), {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
  lens.backgroundColor = {1.f, 0.5f, 0.f, 1.f};
  lens.SetTargetTexture(&photo);
  lens.Render();

  const Image picture = render.ReadPixels(photo);
  ASSERT_EQ(picture.width, 800);
  ASSERT_EQ(picture.height, 600);
  const std::uint8_t* p = picture.Pixel(799, 599);
  // The last pixel of the picture is checked, so the clear has to reach the far corner. Channels
  // go from 0..1 to bytes by rounding: 0.5 x 255 = 127.5 gives 128.
  EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{255, 128, 0, 255}));
  const Image never = render.ReadPixels(unused);
  EXPECT_EQ(never.width, 20);
  EXPECT_TRUE(std::all_of(never.rgba.begin(), never.rgba.end(), [](std::uint8_t b) { return b == 0; }))
      << "a target nothing drew into is transparent black";
  render.SetActiveRenderTarget(&photo);
  // With an active target the region is read from it rather than from the screen. The block starts
  // at (790, 590), so its pixel (5, 5) is (795, 595), inside 800 by 600, and (15, 15) is (805,
  // 605), past both edges.
  const Image part = render.ReadPixels({790, 590, 20, 20});
  EXPECT_EQ(part.Pixel(5, 5)[0], 255);
  EXPECT_EQ(part.Pixel(15, 15)[3], 0) << "outside the target";
  render.SetActiveRenderTarget(nullptr);
  runtime.Frame(1.f / 60.f);
  const Image screen = render.ReadScreen();
  EXPECT_EQ(screen.width, 64);
  EXPECT_EQ(screen.height, 32);
}

}  // namespace
}  // namespace sh::test
