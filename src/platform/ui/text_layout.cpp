/*
 * Breaks a text into lines, then places its glyphs. Measuring and placing are done in pixels with
 * y down from the box's top, and each glyph is turned into box units with y up at the end. The
 * measuring and the placing loop must add the same kerning, advance and spacing, or aligned lines
 * would sit off their mark. The lines are views into the caller's text, but the returned layout
 * keeps none of them.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace sh {
namespace {

struct Line {
  std::u32string_view text;
  float width = 0.f;  // in pixels
};

class Measure {
 public:
  Measure(Font& font, int px, float spacingPx) : font_(font), px_(px), spacing_(spacingPx) {}
  // The pen's advance over `c` coming after `previous` (0: none).
  float Advance(char32_t previous, char32_t c) {
    return (previous ? font_.Kerning(px_, previous, c) : 0.f) + font_.GlyphAt(px_, c).advance + spacing_;
  }
  float Width(std::u32string_view s) {
    float w = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) w += Advance(i ? s[i - 1] : 0, s[i]);
    return w;
  }

 private:
  Font& font_;
  int px_;
  float spacing_;
};

// Trailing spaces would count in the width and push centred and right-aligned lines to the left.
std::u32string_view TrimEnd(std::u32string_view s) {
  while (!s.empty() && s.back() == U' ') s.remove_suffix(1);
  return s;
}

// Greedy breaking: as many words as fit; a word wider than the line is split between letters.
void BreakParagraph(std::u32string_view paragraph, float maxWidth, Measure& measure, std::vector<Line>& out) {
  // An empty paragraph still makes a line, so blank lines take up height and the list of lines is
  // never empty, even for an empty text.
  if (paragraph.empty()) {
    out.push_back({paragraph, 0.f});
    return;
  }
  std::size_t start = 0;
  while (start < paragraph.size()) {
    std::size_t end = start, lastBreak = std::u32string_view::npos;
    float width = 0.f;
    while (end < paragraph.size()) {
      const float advance = measure.Advance(end > start ? paragraph[end - 1] : 0, paragraph[end]);
      // Spaces may run past the edge, as they are trimmed later. The end > start test lets at
      // least one letter onto each line, so a box narrower than a letter cannot stall the loop.
      if (width + advance > maxWidth && end > start && paragraph[end] != U' ') break;
      if (paragraph[end] == U' ') lastBreak = end;
      width += advance;
      ++end;
    }
    // Goes back to the last space unless the rest fitted. With letters one unit wide and room for
    // 11, "hello big world" stops inside "world", and the line becomes "hello big".
    if (end < paragraph.size() && lastBreak != std::u32string_view::npos && lastBreak > start) end = lastBreak;
    const std::u32string_view line = TrimEnd(paragraph.substr(start, end - start));
    out.push_back({line, measure.Width(line)});
    start = end;
    while (start < paragraph.size() && paragraph[start] == U' ') ++start;  // spaces at a break vanish
  }
}

}  // namespace

TextLayout LayOutText(Font& font, std::u32string_view text, const UiRect& box, const TextStyle& style) {
  TextLayout layout;
  // Keeps the divisions by ppu below from dividing by zero.
  const float ppu = style.pixelsPerUnit > 0.f ? style.pixelsPerUnit : 1.f;
  const int px = std::max(1, static_cast<int>(std::lround(style.size * ppu)));
  layout.pixelSize = px;
  Measure measure(font, px, style.characterSpacing * ppu);
  const float maxWidth = style.wrap ? box.Size().x * ppu : INFINITY;

  std::vector<Line> lines;
  std::size_t from = 0;
  while (true) {
    const std::size_t newline = text.find(U'\n', from);
    BreakParagraph(text.substr(from, newline == std::u32string_view::npos ? text.size() - from : newline - from),
                   maxWidth, measure, lines);
    if (newline == std::u32string_view::npos) break;
    from = newline + 1;
  }

  const Font::Metrics m = font.MetricsAt(px);
  const float lineHeight = (m.ascent + m.descent + m.lineGap) * style.lineSpacing;
  const float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) + m.ascent + m.descent;
  const glm::vec2 anchor = AnchorFraction(style.alignment);
  const glm::vec2 boxPx = box.Size() * ppu;
  // Pixels from the box's top-left, y down, then into box units with y up.
  const float top = (boxPx.y - blockHeight) * (1.f - anchor.y);
  float widest = 0.f;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    widest = std::max(widest, line.width);
    float pen = (boxPx.x - line.width) * anchor.x;
    const float baseline = top + m.ascent + lineHeight * static_cast<float>(li);
    for (std::size_t i = 0; i < line.text.size(); ++i) {
      const char32_t c = line.text[i];
      if (i) pen += font.Kerning(px, line.text[i - 1], c);
      const Font::Glyph g = font.GlyphAt(px, c);
      // Glyphs without width, such as spaces, move the pen but add no quad.
      if (g.size.x > 0.f) {
        const glm::vec2 tl(pen + g.offset.x, baseline + g.offset.y);
        const glm::vec2 br = tl + g.size;
        PlacedGlyph placed;
        // The flip makes the glyph's lower edge the minimum: with box.max.y 100 and ppu 2, pixel
        // rows 10 to 30 become y 85 to 95.
        placed.rect.min = {box.min.x + tl.x / ppu, box.max.y - br.y / ppu};
        placed.rect.max = {box.min.x + br.x / ppu, box.max.y - tl.y / ppu};
        placed.uv = g.uv;
        layout.glyphs.push_back(placed);
      }
      pen += g.advance + style.characterSpacing * ppu;
    }
  }
  layout.lines = static_cast<int>(lines.size());
  layout.extent = {widest / ppu, blockHeight / ppu};
  return layout;
}

}  // namespace sh
