/*
 * Gives GoogleTest a PrintTo overload for room traffic, so a failed comparison shows a message's
 * kind and key fields instead of raw bytes.
 */
#pragma once
// Readable test failures for protocol messages.

#include <ostream>

#include "platform/core/format.h"
#include "platform/net/protocol.h"

namespace sh {

inline void PrintTo(const RoomTraffic& t, std::ostream* os) {
  std::visit(
      [os](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        // Branches are chosen at compile time, so each reads only fields its type has. The last
        // one takes whatever is left and needs viewId and payload.
        if constexpr (std::is_same_v<T, RpcMessage>) {
          *os << "Rpc{view " << m.viewId << ", " << m.methodName << ", " << ToString(m.target) << ", "
              << m.args.size() << " args}";
        } else if constexpr (std::is_same_v<T, SpawnMessage>) {
          *os << "Spawn{view " << m.viewId << ", " << m.prefabPath << "}";
        } else if constexpr (std::is_same_v<T, DestroyMessage>) {
          *os << "Destroy{view " << m.viewId << "}";
        } else if constexpr (std::is_same_v<T, OwnershipMessage>) {
          *os << "Ownership{view " << m.viewId << " -> " << m.newOwnerActor << "}";
        } else {
          *os << "Stream{view " << m.viewId << ", " << m.payload.size() << " bytes}";
        }
      },
      t);
}

inline void PrintTo(const IncomingTraffic& t, std::ostream* os) {
  *os << "from " << t.senderActor << ": ";
  // Hands the inner message to the overload above.
  PrintTo(t.message, os);
}

}  // namespace sh
