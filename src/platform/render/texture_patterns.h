#pragma once
// Pictures made from numbers, for a game without artists: wallpaper stripes, floor planks, plaster,
// a checker for tests. Colours are straight RGBA in 0..1; every pattern tiles seamlessly.

#include <cstdint>

#include "platform/core/math.h"
#include "platform/media/image.h"

namespace sh::patterns {

Image Solid(int size, const Color& color);
Image Checker(int size, int cells, const Color& a, const Color& b);
// Vertical stripes: `stripes` pairs of a broad band of `a` and a narrow one of `b`, with a little
// noise, like faded wallpaper.
Image Stripes(int size, int stripes, const Color& a, const Color& b, std::uint32_t seed);
// Horizontal boards of wood, with grain and dark seams.
Image Planks(int size, int boards, const Color& wood, std::uint32_t seed);
// A colour with soft blotches of `stain` (old plaster, a ceiling with damp).
Image Blotches(int size, const Color& base, const Color& stain, std::uint32_t seed);

}  // namespace sh::patterns
