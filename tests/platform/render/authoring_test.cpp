// The render components and assets as data files: a prefab with every component, materials, a mesh,
// a render target and a PNG texture load with their fields, copy with Instantiate, and draw; bad
// values are refused with the field named.

#include <gtest/gtest.h>

#include "platform/assets/asset_store.h"
#include "platform/core/game_object.h"
#include "platform/media/png_codec.h"
#include "platform/prefs/temp_folder.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_process.h"
#include "platform/render/recording_renderer.h"
#include "platform/render/render_fixture.h"
#include "platform/render/render_classes.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"
#include "platform/render/texture_patterns.h"

namespace sh::test {
namespace {

// Sets fields away from the usual values, so a field the loader skipped would show up in the
// checks. The texture is named by its path without the extension.
constexpr const char* kGhostMaterial = R"({"kind": "record", "class": "Material", "fields": {
  "color": [0.8, 0.85, 0.9, 0.35], "texture": "Textures/Checker", "tiling": [2, 2], "renderMode": "Transparent",
  "emission": [0.2, 0.25, 0.3, 1], "keywords": ["_EMISSION"], "smoothness": 0.6, "doubleSided": true,
  "floats": {"amplitude": 0.5, "frequency": 12}, "colors": {"rim": [1, 0, 0, 1]}}})";

// Additive, so it is drawn with the transparent items, which matters for the count of draws
// further down.
constexpr const char* kHighlight = R"({"kind": "record", "class": "Material", "fields": {
  "color": [0, 0, 0, 1], "renderMode": "Additive", "emission": [0.6, 0.1, 0, 1], "keywords": ["_EMISSION"]}})";

// Four corners and two triangles, (0, 1, 2) and (0, 2, 3), that share the edge from corner 0 to
// corner 2.
constexpr const char* kWedge = R"({"kind": "record", "class": "Mesh", "fields": {
  "positions": [[0, 0, 0], [0, 1, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 1, 2, 0, 2, 3]}})";

constexpr const char* kLens = R"({"kind": "record", "class": "RenderTarget", "fields": {"width": 800, "height": 600, "depthBits": 16}})";

// Assets are referred to by path without extension, either as a bare string or, for the wedge's
// mesh, as an object with an "asset" key. The culling masks are bit sets: 3 is bits 0 and 1, 5 is
// bits 0 and 2. The Look and Wedge children are looked up or recognised by the tests, so their
// contents are tied to the checks below.
constexpr const char* kLamp = R"({"kind": "prefab", "root": {
  "name": "Lamp",
  "components": [
    {"class": "MeshFilter", "fields": {"primitive": "Sphere"}},
    {"class": "MeshRenderer", "fields": {"materials": ["Materials/Ghost", "Materials/Highlight"],
      "lightmapIndex": 2, "lightmapScaleOffset": [0.5, 0.5, 0, 0.5], "useLightProbes": false}},
    {"class": "Light", "fields": {"type": "Spot", "mode": "Realtime", "color": [1, 0.8, 0.6, 1], "intensity": 2,
      "range": 6, "spotAngle": 40, "innerSpotAngle": 20, "cullingMask": 3}},
    {"class": "ParticleSystem", "fields": {"playOnAwake": false, "burstCount": 4, "material": "Materials/Ghost",
      "startColor": [1, 1, 1, 1], "gravity": 0.5, "seed": 9}}
  ],
  "children": [
    {"name": "Lens", "transform": {"position": [0, 0, 0.2]}, "components": [
      {"class": "Camera", "fields": {"fieldOfView": 45, "depth": 2, "clearFlags": "DepthOnly",
        "targetTexture": "RenderTargets/Lens", "rect": [0, 0, 1, 1], "cullingMask": 5, "postProcessing": false,
        "nearClipPlane": 0.05, "farClipPlane": 40, "backgroundColor": [0, 0, 0, 1]}}]},
    {"name": "Look", "components": [
      {"class": "PostProcessVolume", "fields": {"priority": 1, "depthOfField": {"active": false, "focusDistance": 1.5}}},
      {"class": "RenderSettings", "fields": {"fog": true, "fogMode": "ExponentialSquared", "fogDensity": 0.2,
        "fogColor": [0.1, 0.1, 0.2, 1], "ambientLight": [0.05, 0.05, 0.05, 1]}},
      {"class": "LightProbeGroup", "fields": {"positions": [[0, 1, 0], [2, 1, 0]]}}]},
    {"name": "Wedge", "components": [
      {"class": "MeshFilter", "fields": {"mesh": {"asset": "Meshes/Wedge"}}},
      {"class": "MeshRenderer", "fields": {"materials": ["Materials/Highlight"], "isStatic": true}}]}
  ]}})";

// Writes the assets to a temporary folder and opens a store on it, so the tests go through real
// files and the same loading path as authored data.
class RenderAuthoring : public RenderLogic {
 protected:
  // Order matters: the classes are registered before data can name them, and the files are written
  // before the store is built on the folder. The asset kinds are registered last because that call
  // needs the store.
  RenderAuthoring() {
    RegisterRenderClasses(runtime_.Classes());
    Write("Textures/Checker.png", EncodePng(patterns::Checker(8, 2, {0.f, 0.f, 0.f, 1.f}, {1.f, 1.f, 1.f, 1.f})));
    Write("Materials/Ghost.json", kGhostMaterial);
    Write("Materials/Highlight.json", kHighlight);
    Write("Meshes/Wedge.json", kWedge);
    Write("RenderTargets/Lens.json", kLens);
    Write("Prefabs/Lamp.json", kLamp);
    store_ = std::make_unique<AssetStore>(runtime_, folder_.Path());
    RegisterRenderAssets(*store_);
  }
  // Ends the store while the runtime and folder it was built on still exist.
  ~RenderAuthoring() override { store_.reset(); }

  void Write(const std::string& path, const std::string& text) { WriteFile(folder_ / path, text); }
  void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The string serves as a byte container: built from a range, it keeps the zero bytes that PNG
    // data contains.
    WriteFile(folder_ / path, std::string(bytes.begin(), bytes.end()));
  }

  // Declared before `store_`, which reads from it, so it is also destroyed after it.
  TempFolder folder_;
  std::unique_ptr<AssetStore> store_;
};

TEST_F(RenderAuthoring, AssetsLoadWithEveryField) {
  // The pointer is not deleted here, and loading the same path again is expected to return the
  // same object, as the texture check shows.
  const Material* ghost = store_->Load<Material>("Materials/Ghost");
  ASSERT_TRUE(ghost);
  EXPECT_EQ(ghost->color, Color(0.8f, 0.85f, 0.9f, 0.35f));
  EXPECT_EQ(ghost->renderMode, RenderMode::Transparent);
  EXPECT_TRUE(ghost->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(ghost->GetFloat("frequency"), 12.f);
  EXPECT_EQ(ghost->GetColor("rim"), Color(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(ghost->tiling, glm::vec2(2.f));
  EXPECT_TRUE(ghost->doubleSided);
  ASSERT_TRUE(ghost->texture);
  EXPECT_EQ(ghost->texture.Get(), store_->Load<Texture>("Textures/Checker")) << "the texture is the PNG asset";
  EXPECT_EQ(ghost->texture->Width(), 8);
  // The last pixel of the first row lies in a white square, so its first channel is 255. A picture
  // decoded as all black would fail here.
  EXPECT_EQ(ghost->texture->Pixels().Pixel(7, 0)[0], 255);

  const Mesh* wedge = store_->Load<Mesh>("Meshes/Wedge");
  ASSERT_TRUE(wedge);
  EXPECT_EQ(wedge->VertexCount(), 4);
  // An empty string means that the mesh has no fault to report, such as a bad index.
  EXPECT_EQ(wedge->Problem(), "");
  const RenderTarget* lens = store_->Load<RenderTarget>("RenderTargets/Lens");
  ASSERT_TRUE(lens);
  EXPECT_EQ(lens->width, 800);
  EXPECT_EQ(lens->depthBits, 16);
}

TEST_F(RenderAuthoring, APrefabOfEveryComponentCopiesAndDraws) {
  GameObject* lamp = store_->Instantiate("Prefabs/Lamp");
  ASSERT_TRUE(lamp);
  const MeshRenderer& renderer = *lamp->GetComponent<MeshRenderer>();
  ASSERT_EQ(renderer.materials.size(), 2u);
  EXPECT_EQ(renderer.materials[1].Get(), store_->Load<Material>("Materials/Highlight"));
  EXPECT_EQ(renderer.lightmapScaleOffset, glm::vec4(0.5f, 0.5f, 0.f, 0.5f));
  // The sphere is shared: the filter leads to the render system's own primitive and not to a mesh
  // made for this object.
  EXPECT_EQ(renderer.SharedMesh(), RenderSystem::Of(runtime_).Primitive(PrimitiveType::Sphere));
  const Light& light = *lamp->GetComponent<Light>();
  EXPECT_EQ(light.type, LightType::Spot);
  EXPECT_EQ(light.innerSpotAngle, 20.f);
  EXPECT_EQ(light.cullingMask, 3);
  const ParticleSystem& sparks = *lamp->GetComponent<ParticleSystem>();
  EXPECT_FALSE(sparks.IsPlaying()) << "playOnAwake false";
  EXPECT_EQ(sparks.burstCount, 4);
  const Camera& camera = *lamp->GetTransform().Find("Lens")->GetGameObject().GetComponent<Camera>();
  EXPECT_EQ(camera.clearFlags, ClearMode::DepthOnly);
  // The copy points at the same target asset as the store, so the texture is not duplicated for
  // each instance.
  EXPECT_EQ(camera.TargetTexture(), store_->Load<RenderTarget>("RenderTargets/Lens"));
  EXPECT_EQ(camera.cullingMask, 5);
  EXPECT_FALSE(camera.postProcessing);
  GameObject& look = lamp->GetTransform().Find("Look")->GetGameObject();
  PostProcessVolume& volume = *look.GetComponent<PostProcessVolume>();
  ASSERT_NE(volume.GetDepthOfField(), nullptr);
  // Present but switched off: an inactive effect still keeps its authored values, such as the
  // focus distance.
  EXPECT_FALSE(volume.GetDepthOfField()->active);
  EXPECT_EQ(volume.GetDepthOfField()->focusDistance, 1.5f);
  EXPECT_EQ(look.GetComponent<RenderSettings>()->fogMode, FogMode::ExponentialSquared);
  EXPECT_EQ(look.GetComponent<LightProbeGroup>()->positions.size(), 2u);

  // A second copy of the copy keeps every value.
  GameObject& twin = runtime_.ActiveScene().Instantiate(*lamp);
  EXPECT_EQ(twin.GetComponent<Light>()->spotAngle, 40.f);
  EXPECT_EQ(twin.GetTransform().Find("Lens")->GetGameObject().GetComponent<Camera>()->fieldOfView, 45.f);
  // The twin has to go before the frame is drawn. Its own lens camera, light and meshes would
  // otherwise add to the counts of two views, one light and three transparent items.
  runtime_.ActiveScene().DestroyImmediate(twin);

  // A camera on the screen to draw them (the lens draws into its own target).
  AddCamera(runtime_.ActiveScene(), {0.f, 0.f, -4.f}, {0.f, 0.f, 0.f}).cullingMask = -1;
  const auto& views = Frame();
  // The view with a target is expected first and the screen second, and the indices below depend
  // on it.
  ASSERT_EQ(views.size(), 2u) << "the lens into its target, the screen camera";
  EXPECT_EQ(views[0].params.target, camera.TargetTexture());
  const FrameLists& screen = views[1].lists;
  // The sphere has two materials and yields two items, Ghost and Highlight. The wedge adds one
  // with Highlight, which makes three. The particle system is not playing and adds none.
  EXPECT_EQ(screen.transparent.size(), 3u) << "ghost, highlight, and the wedge";
  EXPECT_EQ(screen.lights.size(), 1u);
  EXPECT_TRUE(views[1].params.fog.enabled);
  const Mesh* wedge = store_->Load<Mesh>("Meshes/Wedge");
  // Recognises the wedge by its four vertices, so no other mesh in this scene should have that
  // number.
  const bool wedgeDrawn = std::any_of(screen.transparent.begin(), screen.transparent.end(),
                                      [&](const DrawItem& i) { return i.mesh && i.mesh->VertexCount() == wedge->VertexCount(); });
  EXPECT_TRUE(wedgeDrawn);
}

TEST_F(RenderAuthoring, BadValuesAreRefusedNamingTheField) {
  struct Case {
    const char* name;
    const char* file;
    const char* needle;
  };
  // The needle is a piece of the error that points at the mistake: the field's name or what was
  // expected there. The cases cover single records as well as components nested in a prefab.
  const Case cases[] = {
      {"unknown render mode",
       R"({"kind": "record", "class": "Material", "fields": {"renderMode": "Glowing"}})", "renderMode"},
      {"floats as a list", R"({"kind": "record", "class": "Material", "fields": {"floats": [1, 2]}})",
       "an object of named values"},
      {"a float that is text", R"({"kind": "record", "class": "Material", "fields": {"floats": {"amplitude": "big"}}})",
       "expected a number"},
      {"a colour of two numbers", R"({"kind": "record", "class": "Material", "fields": {"color": [1, 0]}})", "color"},
      {"a misspelt field", R"({"kind": "record", "class": "Material", "fields": {"colour": [1, 0, 0, 1]}})", "colour"},
      {"a primitive there is not",
       R"({"kind": "prefab", "root": {"name": "X", "components": [{"class": "MeshFilter", "fields": {"primitive": "Cube"}}]}})",
       "primitive"},
      {"a depth of field with a field it has not",
       R"({"kind": "prefab", "root": {"name": "X", "components": [{"class": "PostProcessVolume", "fields": {"depthOfField": {"blur": 1}}}]}})",
       "blur"},
      {"a light type there is not",
       R"({"kind": "prefab", "root": {"name": "X", "components": [{"class": "Light", "fields": {"type": "Area"}}]}})",
       "type"},
  };
  // The index in the file name ties each file to its case, so the loop below can find it again.
  for (std::size_t i = 0; i < std::size(cases); ++i) Write("Broken/Case" + std::to_string(i) + ".json", cases[i].file);
  store_.reset();  // a store that knows the new files
  store_ = std::make_unique<AssetStore>(runtime_, folder_.Path());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::string error;
    // Only the load is tried: the mistake must already be refused there, with a null result and a
    // reason, before anything is instantiated.
    EXPECT_EQ(store_->Load("Broken/Case" + std::to_string(i), &error), nullptr) << cases[i].name;
    EXPECT_NE(error.find(cases[i].needle), std::string::npos) << cases[i].name << ": " << error;
  }
}

}  // namespace
}  // namespace sh::test
