/*
 * Converts between RGBA images and JPEG data through TurboJPEG. Both directions check their input,
 * open a codec handle, run it, and report failure as an empty result plus an optional message.
 * Handles and library buffers sit in unique_ptrs, so early returns release them.
 */
#include "platform/media/jpeg_codec.h"

#include <climits>
#include <memory>

#include <turbojpeg.h>

namespace sh {
namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

struct TjDestroy {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDestroy>;

struct TjFree {
  void operator()(unsigned char* p) const { tjFree(p); }
};

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality, std::string* error) {
  // The row pitch passed below is width * 4 as an int, so wider images would overflow it.
  if (!image.Valid() || image.width > INT_MAX / 4) {
    SetError(error, "JPEG encode: the image has no valid size or pixel buffer");
    return {};
  }
  if (quality < 1 || quality > 100) {
    SetError(error, "JPEG encode: quality must be 1 to 100");
    return {};
  }
  TjHandle handle(tjInitCompress());
  if (!handle) {
    // There is no handle to ask, so null fetches the library's global error text.
    SetError(error, std::string("JPEG encode: ") + tjGetErrorStr2(nullptr));
    return {};
  }
  // A null pointer, without the no-realloc flag, makes TurboJPEG allocate the output itself; that
  // memory has to go back through tjFree.
  unsigned char* raw = nullptr;
  unsigned long size = 0;
  int rc = tjCompress2(handle.get(), image.rgba.data(), image.width, image.width * 4, image.height, TJPF_RGBA,
                       &raw, &size, TJSAMP_420, quality, 0);
  // Ownership is taken before checking rc, so a buffer left by a failed call is freed too.
  std::unique_ptr<unsigned char, TjFree> owned(raw);
  if (rc != 0) {
    SetError(error, std::string("JPEG encode: ") + tjGetErrorStr2(handle.get()));
    return {};
  }
  return std::vector<std::uint8_t>(raw, raw + size);
}

std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> data, std::string* error, std::size_t maxPixels) {
  if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) {
    SetError(error, "JPEG decode: not JPEG data");
    return std::nullopt;
  }
  TjHandle handle(tjInitDecompress());
  if (!handle) {
    SetError(error, std::string("JPEG decode: ") + tjGetErrorStr2(nullptr));
    return std::nullopt;
  }
  int w = 0, h = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(handle.get(), data.data(), data.size(), &w, &h, &subsampling, &colourspace) != 0) {
    SetError(error, std::string("JPEG decode: ") + tjGetErrorStr2(handle.get()));
    return std::nullopt;
  }
  // Checked from the header alone, before the pixel buffer is allocated. The product is taken in
  // size_t because 50000 x 50000 would already overflow an int.
  if (w <= 0 || h <= 0 || static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > maxPixels) {
    SetError(error, "JPEG decode: picture size out of range");
    return std::nullopt;
  }
  Image image(w, h);
  // A warning means damaged data (a truncated file decodes to a partly grey picture): refuse it too.
  if (tjDecompress2(handle.get(), data.data(), data.size(), image.rgba.data(), w, w * 4, h, TJPF_RGBA, 0) != 0) {
    SetError(error, std::string("JPEG decode: ") + tjGetErrorStr2(handle.get()));
    return std::nullopt;
  }
  return image;
}

}  // namespace sh
