// The haunted room that `make play` shows: lit, haunted, and drawn at once.

#include <gtest/gtest.h>

#include "app/haunted_room.h"
#include "platform/app/headless_host.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_classes.h"
#include "platform/render/render_system.h"

namespace sh::app {
namespace {

// Averages brightness on the 0 to 255 scale of the bytes, using the Rec. 709 weights, which add up
// to 1: a pure red pixel counts as 0.2126 * 255, about 54. Each step of 4 skips the alpha byte.
// The image must hold at least one pixel, as the sum is divided by their number.
float MeanLuminance(const Image& image) {
  double sum = 0.0;
  for (std::size_t i = 0; i < image.rgba.size(); i += 4)
    sum += 0.2126 * image.rgba[i] + 0.7152 * image.rgba[i + 1] + 0.0722 * image.rgba[i + 2];
  return static_cast<float>(sum / (image.rgba.size() / 4));
}

TEST(HauntedRoom, IsALitRoomAtNightWithAGhostWalkingIt) {
  Runtime runtime("room", 3);
  RegisterRenderClasses(runtime.Classes());
  // Listening starts before the room is built, so messages from the building are caught too.
  LogCapture log(runtime.Log());
  BuildHauntedRoom(runtime);
  HeadlessHost host(runtime, HeadlessOptions{{320, 180}, true});
  Camera* eye = Camera::Main(runtime);
  ASSERT_NE(eye, nullptr);
  GameObject* ghost = runtime.ActiveScene().Find("Ghost");
  ASSERT_NE(ghost, nullptr);
  const glm::vec3 start = ghost->GetTransform().Position();

  HostRun run;
  run.frames = 240;  // four seconds
  host.Run(run);
  EXPECT_GT(glm::distance(ghost->GetTransform().Position(), start), 0.5f) << "the ghost walks";
  EXPECT_TRUE(log.ContainsFragment("ghost reached")) << "and reaches its first place";
  EXPECT_GE(runtime.ActiveScene().FindObjectsOfType<Light>().size(), 3u) << "two lamps and the moon";
  const RenderStats& stats = RenderSystem::Of(runtime).LastFrameStats();
  EXPECT_LT(stats.drawCalls, 40) << "its static shell is merged";
  // The skip leaves the test here, so the checks above still run on a machine that cannot draw.
  if (!host.Drawing()) GTEST_SKIP() << "no headless OpenGL to look at the room with";
  const float brightness = MeanLuminance(RenderSystem::Of(runtime).ReadScreen());
  EXPECT_GT(brightness, 15.f) << "lit enough to see";
  EXPECT_LT(brightness, 120.f) << "and still a room at night";
}

}  // namespace
}  // namespace sh::app
