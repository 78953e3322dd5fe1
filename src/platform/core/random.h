#pragma once
// The runtime's seedable uniform generator (xoshiro128**), and the 32-bit FNV-1a string hash that
// every peer computes identically.

#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace sh {

class Random {
 public:
  explicit Random(std::uint32_t seed = 0x5eed5eedu) { InitState(seed); }

  void InitState(std::uint32_t seed);

  std::uint32_t NextUInt();
  // A whole number from `min` to `max`, both included (the bounds may come in either order).
  int RangeInclusive(int min, int max);
  // A real number from `min` to `max`, both included.
  float RangeInclusive(float min, float max);
  // A real number in [0, 1], both included.
  float Value();
  glm::vec3 InsideUnitSphere();
  glm::vec2 InsideUnitCircle();
  glm::vec3 OnUnitSphere();

 private:
  std::uint32_t state_[4] = {};
};

// 32-bit FNV-1a of the bytes of `text`.
constexpr std::uint32_t Fnv1a32(std::string_view text) {
  std::uint32_t hash = 0x811c9dc5u;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x01000193u;
  }
  return hash;
}

}  // namespace sh
