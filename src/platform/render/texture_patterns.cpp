/*
 * Computes square pictures pixel by pixel, with no state kept between calls. The noisy patterns
 * sample wrapping value grids at pixel centres, turn the samples into a blend or a brightness, and
 * set alpha back to 1 since the brightness multiplies the whole colour. Put then clamps and rounds
 * the result to bytes. A pattern's randomness comes from its seed alone.
 */
#include "platform/render/texture_patterns.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/random.h"

namespace sh::patterns {
namespace {

// 0 below `edge0`, 1 above `edge1`, a smooth rise between (either edge may be the larger).
float Edge(float edge0, float edge1, float x) {
  // With the larger edge first both differences change sign, so the curve falls instead: Edge(1,
  // 0.96, 0.98) is -0.02 / -0.04 = 0.5. The edges must differ, as their difference is the divisor.
  const float t = math::Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.f - 2.f * t);
}

void Put(Image& image, int x, int y, const Color& c) {
  std::uint8_t* p = image.Pixel(x, y);
  // Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(std::clamp(c[i], 0.f, 1.f) * 255.f + 0.5f);
}

// Smooth value noise on a grid of `cells` x `cells` that wraps around, in [0, 1].
class TilingNoise {
 public:
  // `cells` must be positive, because Value takes remainders by it.
  TilingNoise(int cells, std::uint32_t seed) : cells_(cells), values_(static_cast<std::size_t>(cells * cells)) {
    Random random(seed);
    for (float& v : values_) v = random.Value();
  }
  float At(float u, float v) const {
    const float x = u * static_cast<float>(cells_), y = v * static_cast<float>(cells_);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    // Easing the fractions flattens the slope at grid points, so cell borders do not show as
    // creases.
    const float fx = Edge(0.f, 1.f, x - static_cast<float>(x0));
    const float fy = Edge(0.f, 1.f, y - static_cast<float>(y0));
    const float a = Value(x0, y0), b = Value(x0 + 1, y0), c = Value(x0, y0 + 1), d = Value(x0 + 1, y0 + 1);
    return math::LerpUnclamped(math::LerpUnclamped(a, b, fx), math::LerpUnclamped(c, d, fx), fy);
  }

 private:
  float Value(int x, int y) const {
    // The remainder of a negative number is negative in C++, hence the second step: with 8 cells,
    // -1 gives 7, and 8 gives 0, which joins the right edge to the left.
    x = ((x % cells_) + cells_) % cells_;
    y = ((y % cells_) + cells_) % cells_;
    return values_[static_cast<std::size_t>(y * cells_ + x)];
  }
  int cells_;
  std::vector<float> values_;
};

// Samples the middle of a pixel: for size 4 the results are 0.125, 0.375, 0.625 and 0.875.
float Fraction(int i, int size) { return (static_cast<float>(i) + 0.5f) / static_cast<float>(size); }

}  // namespace

Image Solid(int size, const Color& color) {
  Image image(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) Put(image, x, y, color);
  return image;
}

Image Checker(int size, int cells, const Color& a, const Color& b) {
  Image image(size, size);
  // Cells are whole pixels wide: size 100 with 8 cells gives 12, leaving a ninth, 4-pixel strip at
  // the end. The outer max avoids dividing by zero when there are more cells than pixels.
  const int cell = std::max(size / std::max(cells, 1), 1);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) Put(image, x, y, ((x / cell + y / cell) % 2 == 0) ? a : b);
  return image;
}

Image Stripes(int size, int stripes, const Color& a, const Color& b, std::uint32_t seed) {
  Image image(size, size);
  const TilingNoise noise(8, seed);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = Fraction(x, size), v = Fraction(y, size);
      const float phase = std::fmod(u * static_cast<float>(stripes), 1.f);
      // One period runs from 0 to 1: `b` fades in around 0.70 and out around 0.92, so it covers
      // about 22% of it.
      const float band = Edge(0.68f, 0.72f, phase) * (1.f - Edge(0.9f, 0.94f, phase));
      const float fade = 0.85f + 0.15f * noise.At(u, v);
      Color c = math::Lerp(a, b, band) * fade;
      c.a = 1.f;
      Put(image, x, y, c);
    }
  return image;
}

Image Planks(int size, int boards, const Color& wood, std::uint32_t seed) {
  Image image(size, size);
  const TilingNoise grain(16, seed);
  const TilingNoise tone(4, seed + 1);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = Fraction(x, size), v = Fraction(y, size);
      const float row = v * static_cast<float>(boards);
      const int board = static_cast<int>(row);
      const float across = row - static_cast<float>(board);
      // Zero at both edges of a board and 1 from 0.04 to 0.96 of its height; at 0.02 it is 0.5.
      const float seam = Edge(0.f, 0.04f, across) * Edge(1.f, 0.96f, across);
      // Each board shifted along, so grain and tone do not line up.
      const float along = std::fmod(u + static_cast<float>(board) * 0.37f, 1.f);
      // The jump where `along` returns to 0 does not show, because the noise wraps there too.
      const float g = grain.At(along, v * 0.25f + static_cast<float>(board) * 0.13f);
      // Tone takes one v per board, so it varies only along the board. At a seam the last factor
      // falls to 0.35, which keeps some wood colour in the dark line.
      const float shade = (0.75f + 0.25f * tone.At(along, static_cast<float>(board) / static_cast<float>(boards))) *
                          (0.85f + 0.15f * g) * (0.35f + 0.65f * seam);
      Color c = wood * shade;
      c.a = 1.f;
      Put(image, x, y, c);
    }
  return image;
}

Image Blotches(int size, const Color& base, const Color& stain, std::uint32_t seed) {
  Image image(size, size);
  const TilingNoise coarse(4, seed), fine(16, seed + 7);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = Fraction(x, size), v = Fraction(y, size);
      // The weights add up to 1, so n stays in [0, 1]; below 0.55 the base is untouched, and from
      // 0.8 the stain is full.
      const float n = coarse.At(u, v) * 0.75f + fine.At(u, v) * 0.25f;
      Color c = math::Lerp(base, stain, Edge(0.55f, 0.8f, n));
      c.a = 1.f;
      Put(image, x, y, c);
    }
  return image;
}

}  // namespace sh::patterns
