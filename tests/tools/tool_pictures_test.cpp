// Every shipped tool drawn on its own, switched on where it has a display (the notebook open with a
// sign), as a player sees it in the hand: kept in the build folder (tool-pictures/<tool>.png) to look at.
// Each picture shows an object, not the empty backdrop. Without GL the test skips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/game_classes.h"
#include "platform/app/headless_host.h"
#include "platform/assets/asset_store.h"
#include "platform/core/scene.h"
#include "platform/media/png_codec.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "tools/emf_reader.h"
#include "tools/note.h"
#include "tools/photo_camera.h"
#include "tools/radio.h"
#include "tools/segment_display.h"
#include "tools/termometr.h"
#include "tools/tool_world.h"
#include "tools/uv_lamp.h"

namespace tools_test {
namespace {

struct Shot {
  const char* prefab;
  bool switchedOn;
};

// The prefab name also becomes the name of the test and of the picture, so it must be unique in
// this table and use only letters, digits and underscores.
const Shot kShots[] = {{"EMFReader", true},
                       {"Termometr", true},
                       {"Radio", true},
                       {"UVLamp", true},
                       {"Note", true},
                       {"PhotoCamera", false},
                       {"Def_Cross", false},
                       {"Sedative", false},
                       {"Incense", false},
                       {"ExorcismBook", false},
                       {"DeathButtonTool", false},
                       {"StateButtonChanger", false}};

// The share of pixels that differ clearly from the backdrop's colour.
float Covered(const sh::Image& image, const sh::Color& backdrop) {
  int differing = 0;
  const int pixels = image.width * image.height;
  for (int i = 0; i < pixels; ++i) {
    // Four bytes a pixel: red, green, blue and alpha. The index is widened before it is
    // multiplied.
    const std::uint8_t* p = &image.rgba[static_cast<std::size_t>(i) * 4];
    const float d = std::abs(p[0] / 255.f - backdrop.r) + std::abs(p[1] / 255.f - backdrop.g) +
                    std::abs(p[2] / 255.f - backdrop.b);
    // The three channel differences are added up and alpha is ignored. The limit of 0.08 is about
    // 20 steps of 255 in total, far above the rounding of the backdrop to bytes: 0.16 is stored as
    // 41, which reads back as 0.1608.
    if (d > 0.08f) ++differing;
  }
  return static_cast<float>(differing) / static_cast<float>(pixels);
}

class ToolPicture : public ::testing::TestWithParam<Shot> {};

TEST_P(ToolPicture, ShowsTheTool) {
  const Shot shot = GetParam();
  sh::Runtime runtime("tool-picture");
  RegisterGameClasses(runtime.Classes());
  sh::AssetStore assets(runtime, SourceAssets());
  RegisterGameLoaders(assets);
  sh::app::HeadlessHost host(runtime, sh::app::HeadlessOptions{{480, 360}, true});
  // Comes before anything is loaded or compared, so a machine without OpenGL reports a skip and
  // not an empty picture.
  if (!host.Drawing()) GTEST_SKIP() << "no OpenGL here: nothing is drawn";
  const sh::Color backdrop{0.16f, 0.17f, 0.2f, 1.f};
  {
    sh::Runtime::Scope scope(runtime);
    sh::Scene& scene = runtime.ActiveScene();
    sh::GameObject* tool = assets.Instantiate(std::string("ToolItemsSkins/") + shot.prefab, nullptr, &scene);
    ASSERT_NE(tool, nullptr);
    // A tool with a body would fall out of view during the frames that run before the picture is
    // taken.
    if (auto* body = tool->GetComponent<sh::Rigidbody>()) scene.DestroyImmediate(*body);
    // Seen from behind and a little above, as the hand holds it in front of the eyes.
    sh::GameObject& eye = scene.CreateGameObject("Eye");
    eye.GetTransform().SetPosition({0.12f, 0.12f, -0.34f});
    eye.GetTransform().LookAt({0.f, 0.01f, 0.f});
    sh::Camera& camera = eye.AddComponent<sh::Camera>();
    camera.fieldOfView = 40.f;
    // The eye is only about 0.38 units from the point it looks at, so the near plane must be close
    // or it could cut into the tool.
    camera.nearClipPlane = 0.02f;
    camera.clearFlags = sh::ClearMode::SolidColor;
    // The same colour is later passed to Covered; if the two differed, the empty background would
    // count as the tool.
    camera.backgroundColor = backdrop;
    sh::GameObject& lamp = scene.CreateGameObject("Lamp");
    lamp.GetTransform().SetPosition({0.3f, 0.6f, -0.6f});
    // The reverse of the lamp's position, so it points at the origin where the tool is. For a
    // directional light only this direction matters.
    lamp.GetTransform().SetForward({-0.3f, -0.6f, 0.6f});
    sh::Light& light = lamp.AddComponent<sh::Light>();
    light.type = sh::LightType::Directional;
    light.intensity = 1.2f;
  }
  sh::app::HostRun settle;
  // Two frames run before the tool is switched on, so its components have started by the time they
  // are used.
  settle.frames = 2;
  settle.fixedDelta = 1.f / 30.f;
  host.Run(settle);
  if (shot.switchedOn) {
    sh::Runtime::Scope scope(runtime);
    // The notebook is opened directly, with one sign made visible, because using it would not by
    // itself put writing on the page.
    if (auto* note = runtime.ActiveScene().FindObjectOfType<Note>()) {
      // Lying open with the ghost's writing in it.
      note->SetNoteOpen(true);
      note->signs.at(0)->SetActive(true);
    } else {
      runtime.ActiveScene().FindObjectOfType<ToolItem>()->Use();
    }
    if (auto* thermometer = runtime.ActiveScene().FindObjectOfType<Termometr>())
      thermometer->SyncSetTempValue(-3.4f);
  }
  sh::app::HostRun run = settle;
  run.frames = 10;
  run.screenshot = std::filesystem::path("tool-pictures") / (std::string(shot.prefab) + ".png");
  // The path is relative to the working directory. The folder must exist before the host saves
  // into it, and one left from an earlier run is no error.
  std::filesystem::create_directories("tool-pictures");
  ASSERT_TRUE(host.Run(run).screenshotSaved);
  std::ifstream in(run.screenshot, std::ios::binary);
  // The extra parentheses around the first argument keep this from being read as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  // The saved file itself is read back, so the check covers what was written to disk as well as
  // what was drawn.
  const std::optional<sh::Image> picture = sh::DecodePng(bytes);
  ASSERT_TRUE(picture);
  // Two per cent of 480 by 360 is 3456 pixels, so a few stray dots do not pass for a tool.
  EXPECT_GT(Covered(*picture, backdrop), 0.02f) << shot.prefab << " fills part of the picture";
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolPicture, ::testing::ValuesIn(kShots),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                           // Names each test after its prefab, as in
                           // Tools/ToolPicture.ShowsTheTool/Radio, so one tool can be picked with
                           // a filter.
                           return std::string(info.param.prefab);
                         });

}  // namespace
}  // namespace tools_test
