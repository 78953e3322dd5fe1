#pragma once
// A renderer that keeps what each frame asked of it, so tests can check what the RenderSystem gathers
// (culling, lights per object, ambient light, order, batching) without a GPU.

#include <vector>

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/screen_overlay.h"

namespace sh::test {

class RecordingRenderer final : public Renderer {
 public:
  struct View {
    ViewParams params;
    FrameLists lists;
  };
  std::vector<View> views;  // since the last BeginFrame
  int overlayDraws = 0;
  std::size_t overlayQuads = 0;

  std::string Description() const override { return "recording"; }
  void BeginFrame(glm::ivec2) override {
    views.clear();
    overlayDraws = 0;
  }
  void DrawView(const ViewParams& view, const FrameLists& lists) override { views.push_back({view, lists}); }
  void DrawScreenQuads(const ScreenDrawList& quads, glm::ivec2) override {
    ++overlayDraws;
    overlayQuads = quads.quads.size();
  }
  Image ReadPixels(const RenderTarget*, glm::ivec4 rect) override { return Image(rect.z, rect.w); }
  void EndFrame() override {}
};

// A runtime whose RenderSystem records instead of drawing.
class RenderLogic : public ::testing::Test {
 protected:
  RenderLogic() {
    auto recorder = std::make_unique<RecordingRenderer>();
    recorder_ = recorder.get();
    RenderSystem::Of(runtime_).SetRenderer(std::move(recorder));
    RenderSystem::Of(runtime_).SetScreenSize({160, 120});
  }

  // One frame; the views it drew.
  const std::vector<RecordingRenderer::View>& Frame() {
    runtime_.Frame(1.f / 60.f);
    return recorder_->views;
  }
  // The single view of a frame with one camera.
  const FrameLists& OnlyView() {
    const auto& views = Frame();
    EXPECT_EQ(views.size(), 1u);
    return views.front().lists;
  }

  Runtime runtime_{"render-logic"};
  RecordingRenderer* recorder_ = nullptr;
  Scene& ActiveScene() { return runtime_.ActiveScene(); }
};

}  // namespace sh::test
