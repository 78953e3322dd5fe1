/*
 * Turns a string into textured quads: Populate lays it out at the sink's scale, then adds one
 * rectangle per placed glyph. Without a loaded font the layout comes back empty and nothing is
 * drawn.
 */
#include "platform/ui/text.h"

#include "platform/ui/quad_sink.h"
#include "platform/ui/ui_system.h"

namespace sh {

SH_DESCRIBE(Text) {
  d.Field("text", &Text::text_);
  d.Field("font", &Text::font_);
  d.Field("fontSize", &Text::fontSize_);
  d.Field("alignment", &Text::alignment_);
  d.Field("wrap", &Text::wrap_);
  d.Field("lineSpacing", &Text::lineSpacing_);
  d.Field("characterSpacing", &Text::characterSpacing_);
}

Font* Text::FontInUse() const {
  if (Font* own = font_.Get()) return own;
  return UiSystem::Of(GetRuntime()).DefaultFont();
}

TextLayout Text::Layout(const UiRect& rect, float pixelsPerUnit) const {
  Font* font = FontInUse();
  if (!font || !font->Loaded()) return {};
  TextStyle style;
  style.size = fontSize_;
  style.pixelsPerUnit = pixelsPerUnit;
  style.alignment = alignment_;
  style.wrap = wrap_;
  style.lineSpacing = lineSpacing_;
  style.characterSpacing = characterSpacing_;
  return LayOutText(*font, DecodeUtf8(text_), rect, style);
}

void Text::Populate(UiQuadSink& sink, const UiRect& rect) {
  if (text_.empty()) return;
  const TextLayout layout = Layout(rect, sink.PixelsPerUnit());
  // Also guards the next line: a layout with glyphs proves that FontInUse() is not null.
  if (layout.glyphs.empty()) return;
  // The glyphs' uv coordinates belong to the atlas of this pixel size, so another size would show
  // wrong letters.
  const Texture* atlas = FontInUse()->Atlas(layout.pixelSize);
  for (const PlacedGlyph& g : layout.glyphs) sink.AddRect(g.rect, g.uv, color_, atlas);
}

}  // namespace sh
