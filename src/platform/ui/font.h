#pragma once
// A TrueType font (DejaVu Sans ships under assets/Fonts/) and the glyph atlases baked from it: one
// texture per pixel size, glyphs rasterised by stb_truetype the first time they are drawn.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/object.h"

namespace sh {

class Texture;

class Font : public Object {
  SH_CLASS(Font, Object)

 public:
  Font();
  ~Font() override;

  // False, with the reason in `error`, when the bytes are not a TrueType font.
  bool LoadFromBytes(std::vector<std::uint8_t> bytes, std::string& error);
  static std::unique_ptr<Font> FromFile(const std::filesystem::path& file, std::string& error);
  bool Loaded() const;

  // A glyph at one pixel size, in pixels with y down from the pen on the baseline.
  struct Glyph {
    glm::vec2 offset{0.f};  // top-left of its bitmap from the pen
    glm::vec2 size{0.f};    // bitmap size (0 for a space)
    float advance = 0.f;
    glm::vec4 uv{0.f};      // in the atlas, u0 v0 u1 v1
  };
  struct Metrics {
    float ascent = 0.f;   // above the baseline
    float descent = 0.f;  // below it (positive)
    float lineGap = 0.f;
  };

  Metrics MetricsAt(int pixelSize) const;
  // Bakes the glyph into the atlas of `pixelSize` on first use.
  Glyph GlyphAt(int pixelSize, char32_t codepoint);
  float Kerning(int pixelSize, char32_t left, char32_t right) const;
  // The atlas of `pixelSize`, its pixels brought up to date with the glyphs baked so far.
  const Texture* Atlas(int pixelSize);

 private:
  struct Face;
  struct AtlasPage;
  AtlasPage& PageFor(int pixelSize);

  std::unique_ptr<Face> face_;
  std::map<int, std::unique_ptr<AtlasPage>> pages_;
};

// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// Removes the last code point of `text` (backspace in a text field).
void PopUtf8(std::string& text);

}  // namespace sh
