#include "platform/ui/raw_image.h"

#include "platform/ui/quad_sink.h"

namespace sh {

SH_DESCRIBE(RawImage) {
  d.Field("texture", &RawImage::texture_);
  d.Field("uvRect", &RawImage::uvRect_);
}

void RawImage::Populate(UiQuadSink& sink, const UiRect& rect) {
  Texture* texture = texture_.Get();
  if (!texture) return;  // nothing to show yet: draw nothing rather than a white block
  sink.AddRect(rect, {uvRect_.x, uvRect_.y, uvRect_.x + uvRect_.z, uvRect_.y + uvRect_.w}, color_, texture);
}

}  // namespace sh
