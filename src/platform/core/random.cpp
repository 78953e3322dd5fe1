/*
 * Draws repeatable pseudo-random numbers: InitState spreads a 32-bit seed over four words, and
 * NextUInt steps them and supplies the raw bits for the other draws. The same seed and the same
 * sequence of calls give the same results, so an added or removed call shifts all that follow.
 */
#include "platform/core/random.h"

#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace sh {

namespace {
// k must lie between 1 and 31; with 0 the right shift would be by 32, which is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
  std::uint64_t x = seed;
  for (int i = 0; i < 4; i += 2) {
    // SplitMix maps distinct inputs to distinct outputs, so its two results cannot both be zero.
    // An all-zero state would make NextUInt return 0 for ever.
    std::uint64_t v = SplitMix(x);
    state_[i] = static_cast<std::uint32_t>(v);
    state_[i + 1] = static_cast<std::uint32_t>(v >> 32);
  }
}

std::uint32_t Random::NextUInt() {
  const std::uint32_t result = Rotl(state_[1] * 5, 7) * 9;
  const std::uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 11);
  return result;
}

int Random::RangeInclusive(int min, int max) {
  if (min > max) std::swap(min, max);
  // The 64-bit sum avoids overflow: the full int range has 2^32 values, for which a raw draw is
  // returned below.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
  if (span > 0xffffffffull) return static_cast<int>(NextUInt());
  // Rejection keeps every value equally likely.
  const std::uint32_t range = static_cast<std::uint32_t>(span);
  // This is 2^32 mod range. For a range of 6 it is 4, so draws 0 to 3 are rejected and the
  // remaining count divides evenly by 6.
  const std::uint32_t limit = static_cast<std::uint32_t>(-range) % range;
  std::uint32_t draw = NextUInt();
  while (draw < limit) draw = NextUInt();
  return static_cast<int>(static_cast<std::int64_t>(min) + draw % range);
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps reach both 0 and 1.
  return static_cast<float>(NextUInt() >> 8) / static_cast<float>(0xffffff);
}

float Random::RangeInclusive(float min, float max) {
  const float v = min + (max - min) * Value();
  const float lo = std::fmin(min, max);
  const float hi = std::fmax(min, max);
  // Rounding in the interpolation can step just past an end, so the result is held within the
  // bounds.
  return std::fmin(std::fmax(v, lo), hi);
}

glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    glm::vec3 p(RangeInclusive(-1.f, 1.f), RangeInclusive(-1.f, 1.f), RangeInclusive(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

glm::vec2 Random::InsideUnitCircle() {
  for (;;) {
    glm::vec2 p(RangeInclusive(-1.f, 1.f), RangeInclusive(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

glm::vec3 Random::OnUnitSphere() {
  for (;;) {
    glm::vec3 p = InsideUnitSphere();
    const float len = glm::length(p);
    // Very short vectors are drawn again, as dividing by a length near zero gives no reliable
    // direction.
    if (len > 1e-4f) return p / len;
  }
}

}  // namespace sh
