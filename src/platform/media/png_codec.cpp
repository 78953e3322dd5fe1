/*
 * Converts between RGBA images and PNG bytes in memory by way of stb. Encoding collects stb's
 * output in a vector through a write callback. Decoding checks signature, length and header
 * dimensions first, and then has stb expand the pixels and copies them into an Image. Failure
 * shows as an empty result, with a text in `error` if the caller passed one.
 */
#include "platform/media/png_codec.h"

#include <climits>
#include <cstring>
#include <memory>

#include <stb_image.h>
#include <stb_image_write.h>

namespace sh {
namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

struct StbFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& image, std::string* error) {
  std::vector<std::uint8_t> out;
  // The row stride below is width * 4 in an int, so a width above 536870911 would overflow it.
  if (!image.Valid() || image.width > INT_MAX / 4) {
    SetError(error, "PNG encode: the image has no valid size or pixel buffer");
    return out;
  }
  int ok = stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 4, image.rgba.data(),
                                  image.width * 4);
  if (!ok) {
    SetError(error, "PNG encode failed");
    // An empty vector is how callers recognise failure, so no partial output may stay behind.
    out.clear();
  }
  return out;
}

std::optional<Image> DecodePng(std::span<const std::uint8_t> data, std::string* error, std::size_t maxPixels) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (data.size() < sizeof kSignature || std::memcmp(data.data(), kSignature, sizeof kSignature) != 0) {
    SetError(error, "PNG decode: not PNG data");
    return std::nullopt;
  }
  if (data.size() > static_cast<std::size_t>(INT_MAX)) {
    SetError(error, "PNG decode: data too large");
    return std::nullopt;
  }
  const int length = static_cast<int>(data.size());
  int w = 0, h = 0, channels = 0;
  // This reads the header without decoding, so the size limit applies before stb allocates the
  // picture.
  if (!stbi_info_from_memory(data.data(), length, &w, &h, &channels)) {
    SetError(error, std::string("PNG decode: ") + stbi_failure_reason());
    return std::nullopt;
  }
  // The sides are widened before multiplying, since 65536 x 65536 does not fit an int. With the
  // default limit 8192 x 8192 is just accepted.
  if (w <= 0 || h <= 0 || static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > maxPixels) {
    SetError(error, "PNG decode: picture size out of range");
    return std::nullopt;
  }
  std::unique_ptr<stbi_uc, StbFree> pixels(stbi_load_from_memory(data.data(), length, &w, &h, &channels, 4));
  if (!pixels) {
    SetError(error, std::string("PNG decode: ") + stbi_failure_reason());
    return std::nullopt;
  }
  Image image(w, h);
  // The length comes from the destination, which must not be larger than the w * h * 4 bytes stb
  // returned.
  std::memcpy(image.rgba.data(), pixels.get(), image.rgba.size());
  return image;
}

}  // namespace sh
