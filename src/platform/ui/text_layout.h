#pragma once
// Lays a text out in a box: lines broken at newlines and, when wrapping, between words (a word too
// long for the box is broken between letters); lines aligned in the box by a TextAnchor. Positions
// are in the box's units (y up), glyphs baked at the pixel size they are shown at.

#include <string_view>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/ui_types.h"

namespace sh {

struct TextStyle {
  float size = 32.f;            // line height in box units
  float pixelsPerUnit = 1.f;    // the box's scale on the screen
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.f;      // times the font's line height
  float characterSpacing = 0.f; // extra box units after each letter
};

struct PlacedGlyph {
  UiRect rect;     // in box units
  glm::vec4 uv{0.f};
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  int lines = 0;
  glm::vec2 extent{0.f};  // the widest line and the height of all lines
  int pixelSize = 0;      // the atlas the glyphs come from
};

TextLayout LayOutText(Font& font, std::u32string_view text, const UiRect& box, const TextStyle& style);

}  // namespace sh
