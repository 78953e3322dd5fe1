/*
 * Keeps the latest frame times in a ring buffer and draws their mean and worst, with the last
 * frame's draw count, as two lines of text on a dark panel. Record fills the buffer whether or not
 * the overlay is visible, so the figures are already there when it is switched on.
 */
#include "platform/app/frame_overlay.h"

#include <algorithm>
#include <cstdio>

namespace sh::app {

FrameTimeOverlay::FrameTimeOverlay(std::string rendererName) : rendererName_(std::move(rendererName)) {
  line_.reserve(96);
}

void FrameTimeOverlay::Record(float seconds, const RenderStats& stats) {
  samples_[next_] = seconds;
  next_ = (next_ + 1) % kSamples;
  // Stops at kSamples. Until then just the first count_ slots hold frames, and afterwards all do,
  // so the sums can run from 0 to count_ whatever next_ is.
  count_ = std::min(count_ + 1, kSamples);
  last_ = stats;
}

float FrameTimeOverlay::MeanMilliseconds() const {
  if (count_ == 0) return 0.f;
  float sum = 0.f;
  for (std::size_t i = 0; i < count_; ++i) sum += samples_[i];
  return sum / static_cast<float>(count_) * 1000.f;
}

float FrameTimeOverlay::WorstMilliseconds() const {
  float worst = 0.f;
  for (std::size_t i = 0; i < count_; ++i) worst = std::max(worst, samples_[i]);
  return worst * 1000.f;
}

void FrameTimeOverlay::CollectScreenQuads(glm::vec2 windowPixels, ScreenDrawList& out) {
  if (!visible_) return;
  // Scaled with the window, so it reads the same on a phone-shaped window and a 1080p one.
  const float pixel = std::max(2.f, std::floor(std::min(windowPixels.x, windowPixels.y) / 270.f));
  const float mean = MeanMilliseconds();
  char text[96];
  // The rate comes from the mean time, not from a mean of rates: 20 ms gives 50 FPS. Before the
  // first sample the mean is 0, and the rate shows 0 instead of dividing by it.
  std::snprintf(text, sizeof text, "%.1f MS (MAX %.1f)  %.0f FPS  %d DRAWS", mean, WorstMilliseconds(),
                mean > 0.f ? 1000.f / mean : 0.f, last_.drawCalls);
  line_.assign(text);
  const glm::vec2 origin(pixel * 3.f);
  const float lineHeight = static_cast<float>(BitmapFont::kGlyphHeight + 3) * pixel;
  const float width = std::max(font_.Width(line_, pixel), font_.Width(rendererName_, pixel));
  ScreenQuad panel;
  // At 1920 x 1080 a font pixel is 4, so the text starts at 12, the panel at 4, and its bottom
  // edge lies at 12 + 2 * 40 = 92.
  const glm::vec2 a = origin - glm::vec2(pixel * 2.f), b = origin + glm::vec2(width + pixel * 2.f, lineHeight * 2.f);
  panel.corners = {a, glm::vec2(b.x, a.y), b, glm::vec2(a.x, b.y)};
  panel.color = {0.f, 0.f, 0.f, 0.75f};
  out.quads.push_back(panel);
  font_.Append(out, line_, origin, pixel, {0.92f, 0.92f, 0.88f, 1.f});
  font_.Append(out, rendererName_, origin + glm::vec2(0.f, lineHeight), pixel, {0.6f, 0.6f, 0.58f, 1.f});
}

}  // namespace sh::app
