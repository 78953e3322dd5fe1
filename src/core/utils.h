#pragma once
// Small helpers shared by the whole game.

#include <cstddef>
#include <iterator>
#include <ranges>
#include <stdexcept>

#include "platform/core/random.h"

namespace CampUtils {

class Utils {
 public:
  // An element drawn uniformly from `collection` (index 0 to size - 1, both included) with
  // `generator`: the runtime's, which the lobby seeds alike on every peer. An empty collection is a
  // caller's fault: std::invalid_argument.
  template <std::ranges::forward_range C>
  static decltype(auto) Random(C&& collection, sh::Random& generator) {
    const auto size = static_cast<int>(std::ranges::distance(collection));
    if (size == 0) throw std::invalid_argument("Utils.Random: the collection is empty");
    auto it = std::ranges::begin(collection);
    std::advance(it, generator.RangeInclusive(0, size - 1));
    return *it;
  }
};

}  // namespace CampUtils
