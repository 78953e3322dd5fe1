/*
 * Stands in for a real renderer by remembering one colour per target instead of pixels. DrawView
 * records the clear colour and counts draws, and ReadPixels fills a picture with what was
 * recorded. BeginFrame resets the counts but not the colours, so a target can still be read in
 * later frames.
 */
#include "platform/render/null_renderer.h"

#include <algorithm>

#include "platform/render/render_target.h"
#include "platform/render/screen_overlay.h"

namespace sh {

namespace {
// Adding 0.5 rounds to the nearest step instead of down: 0.5 becomes 128. Values outside 0 to 1
// are clamped first, as they would not fit a byte.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

void NullRenderer::BeginFrame(glm::ivec2 screenSize) {
  screenSize_ = screenSize;
  stats_ = RenderStats{};
}

void NullRenderer::DrawView(const ViewParams& view, const FrameLists& lists) {
  ++stats_.views;
  stats_.drawCalls += static_cast<int>(lists.opaque.size() + lists.transparent.size());
  // Other clear modes keep the colour already there, so a camera drawn over another does not
  // change what is read back.
  if (view.clear != ClearMode::SolidColor && view.clear != ClearMode::Sky) return;
  const Color color = view.clear == ClearMode::Sky ? view.skyHorizon : view.clearColor;
  if (!view.target) {
    screenColor_ = color;
    return;
  }
  // The map is keyed by address, which a new target may reuse after the old one is gone. The Ref
  // beside the colour tells the two apart.
  targets_[view.target] = Cleared{const_cast<RenderTarget*>(view.target), color};
}

void NullRenderer::DrawScreenQuads(const ScreenDrawList& quads, glm::ivec2) {
  // However many quads there are, they count as one draw call.
  stats_.drawCalls += quads.quads.empty() ? 0 : 1;
}

Image NullRenderer::ReadPixels(const RenderTarget* target, glm::ivec4 rect) {
  Image image(std::max(rect.z, 0), std::max(rect.w, 0));
  glm::ivec2 size = screenSize_;
  Color color = screenColor_;
  if (target) {
    size = {target->width, target->height};
    auto it = targets_.find(target);
    color = it != targets_.end() && it->second.target ? it->second.color : Color(0.f);
  }
  const std::uint8_t rgba[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const int sx = rect.x + x, sy = rect.y + y;
      // Pixels outside the target are skipped and keep what the new image holds, so the picture
      // has the size asked for even when `rect` hangs over an edge.
      if (sx < 0 || sy < 0 || sx >= size.x || sy >= size.y) continue;
      std::copy(rgba, rgba + 4, image.Pixel(x, y));
    }
  return image;
}

void NullRenderer::EndFrame() {
  std::erase_if(targets_, [](const auto& entry) { return !entry.second.target; });
}

}  // namespace sh
