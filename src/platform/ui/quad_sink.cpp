/*
 * Converts rectangles from a graphic's own space to tinted quads in window pixels, each carrying
 * the sink's clip settings, and appends them in call order.
 */
#include "platform/ui/quad_sink.h"

#include <glm/geometric.hpp>

namespace sh {

// The first matrix column is where one unit along x lands, so its length is the scale even when
// rotated.
float UiQuadSink::PixelsPerUnit() const { return glm::length(glm::vec3(toPixels_[0])); }

void UiQuadSink::AddRect(const UiRect& r, glm::vec4 uv, Color color, const Texture* texture) {
  const Color c = color * tint_;
  // Fully transparent, empty or inverted rectangles add no quad.
  if (c.a <= 0.f || r.max.x <= r.min.x || r.max.y <= r.min.y) return;
  auto pixel = [this](float x, float y) { return glm::vec2(toPixels_ * glm::vec4(x, y, 0.f, 1.f)); };
  ScreenQuad q;
  // Own space has y up: its top edge is max.y.
  q.corners = {pixel(r.min.x, r.max.y), pixel(r.max.x, r.max.y), pixel(r.max.x, r.min.y), pixel(r.min.x, r.min.y)};
  q.uv = uv;
  q.color = c;
  q.texture = texture;
  q.clipRect = clip_.clipRect;
  q.clipped = clip_.clipped;
  out_.quads.push_back(q);
}

}  // namespace sh
