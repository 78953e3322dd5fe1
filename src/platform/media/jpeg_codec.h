#pragma once
// JPEG through libjpeg-turbo: the photo camera encodes a frame's picture within the frame.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/media/image.h"

namespace sh {

inline constexpr int kDefaultJpegQuality = 75;

// Alpha is dropped. Empty result (and `error` filled when given) for an invalid image or quality.
std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality = kDefaultJpegQuality,
                                     std::string* error = nullptr);

// Decodes to RGBA with alpha 255.
std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> data, std::string* error = nullptr,
                                std::size_t maxPixels = 64u * 1024u * 1024u);

}  // namespace sh
