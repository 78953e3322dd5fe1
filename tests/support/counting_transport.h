#pragma once
// A transport wrapper that counts what goes through it, per channel: packets and bytes of the game's
// own wire form (ENet and UDP headers not included).

#include <array>
#include <cstdint>
#include <memory>

#include "platform/net/net_transport.h"

namespace sh::test {

struct ChannelCounts {
  std::uint64_t packets = 0;
  std::uint64_t bytes = 0;
};

struct TrafficCounts {
  std::array<ChannelCounts, 2> sent{};      // by NetChannel
  std::array<ChannelCounts, 2> received{};  // by NetChannel
  const ChannelCounts& Sent(NetChannel c) const { return sent[static_cast<std::size_t>(c)]; }
  const ChannelCounts& Received(NetChannel c) const { return received[static_cast<std::size_t>(c)]; }
  std::uint64_t BytesSent() const { return sent[0].bytes + sent[1].bytes; }
  std::uint64_t BytesReceived() const { return received[0].bytes + received[1].bytes; }
};

class CountingTransport : public NetTransport {
 public:
  explicit CountingTransport(std::unique_ptr<NetTransport> inner) : inner_(std::move(inner)) {}

  bool Open(std::string_view address, std::string& error) override { return inner_->Open(address, error); }
  void Close() override { inner_->Close(); }
  void Send(NetChannel channel, Bytes packet) override;
  void Flush() override { inner_->Flush(); }
  void Poll(std::vector<TransportEvent>& out) override;

  const TrafficCounts& Counts() const { return counts_; }
  void ResetCounts() { counts_ = {}; }

 private:
  std::unique_ptr<NetTransport> inner_;
  TrafficCounts counts_;
};

}  // namespace sh::test
