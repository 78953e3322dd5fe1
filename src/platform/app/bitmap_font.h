#pragma once
// A tiny built-in pixel font (5 x 7 glyphs: digits, capital letters and a little punctuation) for the
// host's own text, such as the frame-time overlay, which must show before any UI or font asset is
// loaded. Lower-case letters draw as capitals; other characters as blanks.

#include <string_view>

#include <glm/vec2.hpp>

#include "platform/core/math.h"
#include "platform/render/screen_overlay.h"
#include "platform/render/texture.h"

namespace sh::app {

class BitmapFont {
 public:
  static constexpr int kGlyphWidth = 5;
  static constexpr int kGlyphHeight = 7;

  BitmapFont();

  // Appends one quad per visible character; `pixelSize` is the size of one font pixel on screen.
  // Returns the width the text takes.
  float Append(ScreenDrawList& list, std::string_view text, glm::vec2 topLeft, float pixelSize,
               const Color& color) const;
  float Width(std::string_view text, float pixelSize) const;

 private:
  Texture atlas_;
};

}  // namespace sh::app
