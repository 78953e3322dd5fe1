#pragma once
// Where a graphic puts its quads while the canvas is collected: it takes rectangles in the
// graphic's own space and appends them, in window pixels, to the frame's screen draw list.

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/math.h"
#include "platform/render/screen_overlay.h"
#include "platform/ui/ui_types.h"

namespace sh {

class Texture;

class UiQuadSink {
 public:
  // `toPixels` maps the graphic's space to window pixels (x right, y down); `tint` multiplies every
  // colour (canvas-group alpha, a control's look).
  UiQuadSink(ScreenDrawList& out, const glm::mat4& toPixels, Color tint, const ScreenQuad& clip)
      : out_(out), toPixels_(toPixels), tint_(tint), clip_(clip) {}

  // Window pixels per unit of the graphic's space (text is baked at the size it is shown).
  float PixelsPerUnit() const;
  // `uv` is u0, v0 (top-left) and u1, v1 (bottom-right) of the texture.
  void AddRect(const UiRect& rect, glm::vec4 uv, Color color, const Texture* texture);

 private:
  ScreenDrawList& out_;
  glm::mat4 toPixels_;
  Color tint_;
  const ScreenQuad& clip_;
};

}  // namespace sh
