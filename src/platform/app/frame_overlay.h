#pragma once
// The frame-time overlay the hosts show with F3: milliseconds per frame (mean and worst of the last
// second), frames per second, draw calls and the renderer, in the top-left corner.

#include <array>
#include <string>

#include "platform/app/bitmap_font.h"
#include "platform/render/renderer.h"
#include "platform/render/screen_overlay.h"

namespace sh::app {

class FrameTimeOverlay final : public ScreenOverlaySource {
 public:
  explicit FrameTimeOverlay(std::string rendererName);

  void SetVisible(bool visible) { visible_ = visible; }
  bool Visible() const { return visible_; }
  void Toggle() { visible_ = !visible_; }

  // One finished frame: its real duration and what the renderer did.
  void Record(float seconds, const RenderStats& stats);
  float MeanMilliseconds() const;
  float WorstMilliseconds() const;

  void CollectScreenQuads(glm::vec2 windowPixels, ScreenDrawList& out) override;

 private:
  static constexpr std::size_t kSamples = 60;
  BitmapFont font_;
  std::string rendererName_;
  std::array<float, kSamples> samples_{};
  std::size_t count_ = 0;
  std::size_t next_ = 0;
  RenderStats last_;
  bool visible_ = false;
  std::string line_;
};

}  // namespace sh::app
