#pragma once
// PNG for the ghost photographs kept in the save data and for screenshots.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/media/image.h"

namespace sh {

// Empty result (and `error` filled when given) for an invalid image.
std::vector<std::uint8_t> EncodePng(const Image& image, std::string* error = nullptr);

// Any PNG colour type is converted to RGBA. Refuses damaged data and pictures larger than
// `maxPixels`, so a bad save cannot make the game allocate without bound.
std::optional<Image> DecodePng(std::span<const std::uint8_t> data, std::string* error = nullptr,
                               std::size_t maxPixels = 64u * 1024u * 1024u);

}  // namespace sh
