/*
 * Draws a line of text standing in the 3D world as flat quads on the window, one for each glyph.
 * An enabled label is registered with the runtime's UiSystem, and Draw is given the camera view
 * and the list to append to. Draw picks a bake size from the label's distance, lays the text out
 * around the label's origin, then projects the four corners of every glyph.
 */
#include "platform/ui/world_text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_system.h"

namespace sh {

SH_DESCRIBE(WorldText) {
  d.Field("text", &WorldText::text_);
  d.Field("font", &WorldText::font_);
  d.Field("height", &WorldText::height_);
  d.Field("color", &WorldText::color_);
  d.Field("alignment", &WorldText::alignment_);
  d.Field("faceCamera", &WorldText::faceCamera_);
}

void WorldText::OnEnable() { UiSystem::Of(GetRuntime()).AddLabel(*this); }
void WorldText::OnDisable() { UiSystem::Of(GetRuntime()).RemoveLabel(*this); }

void WorldText::Draw(const WorldView& view, glm::vec2 window, ScreenDrawList& out) {
  if (text_.empty() || height_ <= 0.f) return;
  Font* font = font_.Get() ? font_.Get() : UiSystem::Of(GetRuntime()).DefaultFont();
  if (!font || !font->Loaded()) return;
  const Transform& t = GetTransform();
  const glm::vec3 origin = t.Position();
  const std::optional<glm::vec3> centre = ProjectToWindow(view, window, origin);
  if (!centre) return;
  // Baked at about the size the line shows on the screen, so it stays sharp near and far.
  const float focal = window.y * 0.5f / std::tan(glm::radians(view.verticalFov) * 0.5f);
  // With height 0.25, scale 1, a 60 degree view and a 1080 pixel window, focal is about 935, so a
  // label 5 units away shows about 47 pixels high.
  const float shownPixels = std::clamp(height_ * t.LossyScale().y * focal / centre->z, 4.f, 256.f);
  TextStyle style;
  style.size = height_;
  // Rounding to whole pixels keeps the value steady through small changes of distance.
  style.pixelsPerUnit = std::round(shownPixels) / height_;
  style.alignment = alignment_;
  style.wrap = false;
  const UiRect box{glm::vec2(0.f), glm::vec2(0.f)};
  const TextLayout layout = LayOutText(*font, DecodeUtf8(text_), box, style);
  if (layout.glyphs.empty()) return;
  const Texture* atlas = font->Atlas(layout.pixelSize);

  // Label space to world: its own pose, or a billboard of the camera's axes at its position.
  glm::vec3 right = t.Right() * t.LossyScale().x, up = t.Up() * t.LossyScale().y;
  if (faceCamera_) {
    right = view.rotation * glm::vec3(1.f, 0.f, 0.f) * t.LossyScale().x;
    up = view.rotation * glm::vec3(0.f, 1.f, 0.f) * t.LossyScale().y;
  }
  for (const PlacedGlyph& g : layout.glyphs) {
    // Upper left, upper right, lower right, lower left: y points up in label space.
    const glm::vec2 local[4] = {{g.rect.min.x, g.rect.max.y}, g.rect.max, {g.rect.max.x, g.rect.min.y}, g.rect.min};
    ScreenQuad q;
    bool visible = true;
    for (int i = 0; i < 4 && visible; ++i) {
      const std::optional<glm::vec3> p = ProjectToWindow(view, window, origin + right * local[i].x + up * local[i].y);
      visible = p.has_value();
      if (p) q.corners[static_cast<std::size_t>(i)] = glm::vec2(*p);
    }
    // One corner behind the near plane drops the whole glyph, since its remaining corners were
    // never projected.
    if (!visible) continue;
    q.uv = g.uv;
    q.color = color_;
    q.texture = atlas;
    out.quads.push_back(q);
  }
}

}  // namespace sh
