#pragma once
// What a player record may hold: the room server refuses a change that breaks these, and the
// client session refuses it first, so the record it keeps and re-sends after a reconnect is always
// one the server takes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/protocol.h"

namespace sh {

inline constexpr std::size_t kMaxNicknameBytes = 64;
inline constexpr std::size_t kMaxPropertyKeyBytes = 32;
inline constexpr std::size_t kMaxPropertyStringBytes = 256;
inline constexpr std::size_t kMaxPropertiesPerPlayer = 16;

struct PlayerLimits {
  std::size_t maxPropertyKeyBytes = kMaxPropertyKeyBytes;
  std::size_t maxPropertyStringBytes = kMaxPropertyStringBytes;
  std::size_t maxPropertiesPerPlayer = kMaxPropertiesPerPlayer;
};

bool IsValidUtf8(std::string_view text);

// Why `text` is not an acceptable name (empty, too long, control characters, not UTF-8), or nullopt.
// `what` names it in the reason ("room name").
std::optional<std::string> CheckText(std::string_view text, std::size_t maxBytes, std::string_view what,
                                     bool mayBeEmpty);

// Why merging `changes` into `current` breaks the limits, or nullopt. The change is taken or
// refused whole.
std::optional<std::string> CheckPropertyChange(const PropertyMap& current, const PropertyMap& changes,
                                               const PlayerLimits& limits = {});

}  // namespace sh
