/*
 * Tallies packets and bytes per channel on their way to and from the transport it wraps, and
 * passes both on unchanged.
 */
#include "support/counting_transport.h"

namespace sh::test {

void CountingTransport::Send(NetChannel channel, Bytes packet) {
  ChannelCounts& c = counts_.sent[static_cast<std::size_t>(channel)];
  ++c.packets;
  // The size has to be read before the packet is moved away below.
  c.bytes += packet.size();
  inner_->Send(channel, std::move(packet));
}

void CountingTransport::Poll(std::vector<TransportEvent>& out) {
  // The caller's vector may already hold events; only those the inner transport appends are
  // counted.
  const std::size_t before = out.size();
  inner_->Poll(out);
  for (std::size_t i = before; i < out.size(); ++i) {
    if (out[i].kind != TransportEvent::Kind::Received) continue;
    ChannelCounts& c = counts_.received[static_cast<std::size_t>(out[i].channel)];
    ++c.packets;
    c.bytes += out[i].packet.size();
  }
}

}  // namespace sh::test
