#pragma once
// What a NetSession talks through: packets in, packets out, link up and down. Implementations:
// ENet (enet_transport.h) and the in-memory hub (in_memory_network.h). Offline play needs none.

#include <string>
#include <string_view>
#include <vector>

#include "platform/net/protocol.h"

namespace sh {

struct TransportEvent {
  enum class Kind { Connected, Received, Disconnected };
  Kind kind = Kind::Received;
  NetChannel channel = NetChannel::Reliable;
  Bytes packet;
  std::string reason;  // Disconnected: why, in words
};

class NetTransport {
 public:
  virtual ~NetTransport() = default;
  // Starts connecting; Connected or Disconnected comes out of Poll later. False, with `error` set,
  // when the address cannot be used at all.
  virtual bool Open(std::string_view address, std::string& error) = 0;
  // Sends what is queued, then ends the link. No event follows. Safe when not open.
  virtual void Close() = 0;
  // Queued until Flush.
  virtual void Send(NetChannel channel, Bytes packet) = 0;
  virtual void Flush() = 0;
  // Appends what happened since the last poll, in order.
  virtual void Poll(std::vector<TransportEvent>& out) = 0;
};

}  // namespace sh
