/*
 * Describes a render target's size and depth bits as named fields.
 */
#include "platform/render/render_target.h"

namespace sh {

SH_DESCRIBE(RenderTarget) {
  d.Field("width", &RenderTarget::width).Field("height", &RenderTarget::height).Field("depthBits", &RenderTarget::depthBits);
}

}  // namespace sh
