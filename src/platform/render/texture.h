#pragma once
// A picture the renderer can draw: sprites, font atlases, photographs and render-target copies. The
// pixels stay on the CPU side; a renderer uploads them when it first draws the texture and again
// whenever Revision() has moved on.

#include <cstdint>

#include "platform/core/object.h"
#include "platform/media/image.h"

namespace sh {

enum class TextureFilter { Linear, Point };
enum class TextureWrap { Clamp, Repeat };

class Texture : public Object {
  SH_CLASS(Texture, Object)

 public:
  Texture() = default;
  explicit Texture(Image pixels) : pixels_(std::move(pixels)) {}

  int Width() const { return pixels_.width; }
  int Height() const { return pixels_.height; }
  const Image& Pixels() const { return pixels_; }
  // Replaces the pixels; renderers upload them again before the next draw.
  void SetPixels(Image pixels);
  // Counts every change of pixels or sampling.
  std::uint64_t Revision() const { return revision_; }

  TextureFilter Filter() const { return filter_; }
  void SetFilter(TextureFilter filter);
  TextureWrap Wrap() const { return wrap_; }
  void SetWrap(TextureWrap wrap);

 private:
  Image pixels_;
  TextureFilter filter_ = TextureFilter::Linear;
  TextureWrap wrap_ = TextureWrap::Clamp;
  std::uint64_t revision_ = 1;
};

}  // namespace sh
