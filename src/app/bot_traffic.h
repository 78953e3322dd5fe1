/*
 * Wraps another transport, passes each call on to it and adds the packet sizes to a tally shared
 * with whoever reads the totals.
 */
#pragma once
// Counts the game's own bytes through a transport (ENet's and UDP's headers not included), both
// ways, for the bot's report.

#include <cstdint>
#include <memory>

#include "platform/net/net_transport.h"

namespace sh::app {

struct TrafficTally {
  std::uint64_t up = 0;
  std::uint64_t down = 0;
};

class TalliedTransport : public NetTransport {
 public:
  TalliedTransport(std::unique_ptr<NetTransport> inner, std::shared_ptr<TrafficTally> tally)
      : inner_(std::move(inner)), tally_(std::move(tally)) {}
  bool Open(std::string_view address, std::string& error) override { return inner_->Open(address, error); }
  void Close() override { inner_->Close(); }
  void Send(NetChannel channel, Bytes packet) override {
    // Counted before the move, since the packet's size cannot be relied on afterwards.
    tally_->up += packet.size();
    inner_->Send(channel, std::move(packet));
  }
  void Flush() override { inner_->Flush(); }
  void Poll(std::vector<TransportEvent>& out) override {
    // The caller's list may already hold events, so counting starts where this poll began to add.
    // With 3 events before and 5 after, only indexes 3 and 4 are looked at.
    const std::size_t before = out.size();
    inner_->Poll(out);
    for (std::size_t i = before; i < out.size(); ++i)
      if (out[i].kind == TransportEvent::Kind::Received) tally_->down += out[i].packet.size();
  }

 private:
  std::unique_ptr<NetTransport> inner_;
  std::shared_ptr<TrafficTally> tally_;
};

}  // namespace sh::app
