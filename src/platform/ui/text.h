#pragma once
// A text field: a string drawn in a font at a size (in canvas units), coloured, aligned in its
// rectangle and wrapped between words when it is wider. With no font of its own it uses the UI's
// default font (DejaVu Sans).

#include <string>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace sh {

class Text : public Graphic {
  SH_CLASS(Text, Graphic)

 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  Font* GetFont() const { return font_.Get(); }
  void SetFont(Font* font) { font_ = font; }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap) { wrap_ = wrap; }

  // The font drawn with: its own, else the default one (null when there is none).
  Font* FontInUse() const;
  // The text laid out in `rect` as it shows at `pixelsPerUnit`.
  TextLayout Layout(const UiRect& rect, float pixelsPerUnit) const;

  void Populate(UiQuadSink& sink, const UiRect& rect) override;

 private:
  std::string text_;
  Ref<Font> font_;
  float fontSize_ = 36.f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrap_ = true;
  float lineSpacing_ = 1.f;
  float characterSpacing_ = 0.f;
};

}  // namespace sh
