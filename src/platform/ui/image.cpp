/*
 * Turns an image's rectangle into quads: first the picture, cut down when the image is filled,
 * then four border strips if the border has a width. A fill trims the rectangle and the texture
 * coordinates by the same fraction, so the picture is uncovered rather than squeezed. The border
 * follows the whole rectangle whatever the fill amount.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/ui/quad_sink.h"

namespace sh {

const ClassDescription& UiImage::StaticClass() {
  static const ClassDescription description = BuildClass<UiImage>("Image");
  return description;
}

void UiImage::Describe(ClassBuilder<UiImage>& d) {
  d.Field("sprite", &UiImage::sprite_);
  d.Field("type", &UiImage::type_);
  d.Field("fillMethod", &UiImage::fillMethod_);
  d.Field("fillOrigin", &UiImage::fillOrigin_);
  d.Field("fillAmount", &UiImage::fillAmount_);
  d.Field("borderWidth", &UiImage::borderWidth_);
  d.Field("borderColor", &UiImage::borderColor_);
}

void UiImage::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.f, 1.f); }

void UiImage::Populate(UiQuadSink& sink, const UiRect& rect) {
  UiRect shown = rect;
  glm::vec4 uv(0.f, 0.f, 1.f, 1.f);  // u0, v0 at the top-left; v grows downwards
  if (type_ == ImageType::Filled) {
    // Clamped here too, since the described field is the member itself and does not go through
    // SetFillAmount.
    const float amount = std::clamp(fillAmount_, 0.f, 1.f);
    const glm::vec2 size = rect.Size();
    if (fillMethod_ == FillMethod::Horizontal) {
      if (fillOrigin_ == 0) {
        shown.max.x = rect.min.x + size.x * amount;
        uv.z = amount;
      } else {
        shown.min.x = rect.max.x - size.x * amount;
        uv.x = 1.f - amount;
      }
    } else if (fillOrigin_ == 0) {
      shown.max.y = rect.min.y + size.y * amount;
      // v grows downwards, so a fill from the bottom keeps the end of the range: amount 0.25 shows
      // v 0.75 to 1.
      uv.y = 1.f - amount;
    } else {
      shown.min.y = rect.max.y - size.y * amount;
      uv.w = amount;
    }
  }
  sink.AddRect(shown, uv, color_, sprite_.Get());
  if (borderWidth_ <= 0.f) return;
  // At most half of either side, so opposite strips can meet but not overlap.
  const float w = std::min({borderWidth_, rect.Size().x * 0.5f, rect.Size().y * 0.5f});
  const glm::vec4 none(0.f, 0.f, 1.f, 1.f);
  sink.AddRect({{rect.min.x, rect.max.y - w}, rect.max}, none, borderColor_, nullptr);  // top
  sink.AddRect({rect.min, {rect.max.x, rect.min.y + w}}, none, borderColor_, nullptr);  // bottom
  // The side strips stop at the top and bottom ones, so a translucent border is not blended twice
  // in the corners.
  sink.AddRect({{rect.min.x, rect.min.y + w}, {rect.min.x + w, rect.max.y - w}}, none, borderColor_, nullptr);
  sink.AddRect({{rect.max.x - w, rect.min.y + w}, {rect.max.x, rect.max.y - w}}, none, borderColor_, nullptr);
}

}  // namespace sh
