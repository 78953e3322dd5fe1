// The headless host, the frame-time overlay and the screenshots both hosts save.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/app/frame_overlay.h"
#include "platform/app/headless_host.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/media/png_codec.h"
#include "platform/prefs/temp_folder.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace sh::app {
namespace {

class FrameCounter : public Behaviour {
  SH_CLASS_INLINE(FrameCounter, Behaviour)
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

std::optional<Image> ReadPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  return DecodePng(bytes);
}

struct Scene {
  explicit Scene(Runtime& runtime) {
    GameObject& g = runtime.ActiveScene().CreateGameObject("Eye");
    counter = &g.AddComponent<FrameCounter>();
    Camera& camera = g.AddComponent<Camera>();
    camera.backgroundColor = {0.f, 0.4f, 0.8f, 1.f};
  }
  FrameCounter* counter;
};

TEST(HeadlessHost, RunsItsFramesAndSavesTheLastAsPng) {
  test::TempFolder folder;
  for (const bool useGl : {false, true}) {
    Runtime runtime("headless");
    Scene scene(runtime);
    HeadlessHost host(runtime, HeadlessOptions{{96, 54}, useGl});
    if (useGl && !host.Drawing()) GTEST_SKIP() << "no headless OpenGL here";
    HostRun run;
    run.frames = 12;
    run.screenshot = folder / (useGl ? "gl/last.png" : "null/last.png");
    const HostResult result = host.Run(run);
    EXPECT_EQ(result.frames, 12);
    EXPECT_EQ(scene.counter->updates, 12);
    EXPECT_NEAR(runtime.Time().Time(), 12.0 / 60.0, 1e-6) << "fixed frames of 1/60 s";
    ASSERT_TRUE(result.screenshotSaved);
    const std::optional<Image> saved = ReadPng(run.screenshot);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 96);
    EXPECT_EQ(saved->height, 54);
    // Both renderers give the camera's clear colour: the GL one draws it, the null one reads it back.
    EXPECT_NEAR(saved->Pixel(50, 30)[2], 204, 2) << (useGl ? "GL" : "null");
    EXPECT_EQ(Input::Of(runtime).WindowSize(), glm::vec2(96.f, 54.f));
  }
}

TEST(HeadlessHost, ScreenshotsTakeTheNextFreeNumber) {
  test::TempFolder folder;
  EXPECT_EQ(NextScreenshotPath(folder.Path()), folder / "Screenshots/shadowhill-0001.png");
  test::WriteFile(folder / "Screenshots/shadowhill-0001.png", "x");
  test::WriteFile(folder / "Screenshots/shadowhill-0002.png", "x");
  EXPECT_EQ(NextScreenshotPath(folder.Path()), folder / "Screenshots/shadowhill-0003.png");

  Runtime runtime("unsaved");
  LogCapture log(runtime.Log());
  EXPECT_FALSE(SavePng(Image(4, 4), folder / "Screenshots/shadowhill-0001.png/inside.png", runtime.Log()));
  EXPECT_FALSE(log.Messages().empty()) << "a screenshot that cannot be written says so";
}

TEST(FrameTimeOverlay, ShowsTheLastSecondsFrameTimesWhenVisible) {
  FrameTimeOverlay overlay("test renderer");
  ScreenDrawList list;
  overlay.CollectScreenQuads({1280.f, 720.f}, list);
  EXPECT_TRUE(list.quads.empty()) << "hidden until F3";
  for (int i = 0; i < 59; ++i) overlay.Record(0.016f, RenderStats{1, 42, 1000});
  overlay.Record(0.05f, RenderStats{1, 42, 1000});
  EXPECT_NEAR(overlay.MeanMilliseconds(), (59 * 16.f + 50.f) / 60.f, 1e-3f);
  EXPECT_NEAR(overlay.WorstMilliseconds(), 50.f, 1e-3f);
  overlay.Toggle();
  overlay.CollectScreenQuads({1920.f, 1080.f}, list);
  ASSERT_GT(list.quads.size(), 20u) << "a panel and its letters";
  EXPECT_LT(list.quads[0].color.a, 1.f) << "a dark translucent panel first";
  for (const ScreenQuad& q : list.quads) EXPECT_LT(q.corners[2].x, 1920.f);
  // On a phone-shaped window the letters shrink with it but stay readable.
  ScreenDrawList phone;
  overlay.CollectScreenQuads({360.f, 780.f}, phone);
  const float big = list.quads[1].corners[2].y - list.quads[1].corners[0].y;
  const float small = phone.quads[1].corners[2].y - phone.quads[1].corners[0].y;
  EXPECT_LT(small, big);
  EXPECT_GE(small, 2.f * 7.f);
}

}  // namespace
}  // namespace sh::app
