/*
 * Each setter stores its value and moves the revision on, even when the new value equals the old
 * one.
 */
#include "platform/render/texture.h"

namespace sh {

void Texture::SetPixels(Image pixels) {
  pixels_ = std::move(pixels);
  ++revision_;
}

void Texture::SetFilter(TextureFilter filter) {
  filter_ = filter;
  ++revision_;
}

void Texture::SetWrap(TextureWrap wrap) {
  wrap_ = wrap;
  ++revision_;
}

SH_DESCRIBE(Texture) {}

}  // namespace sh
