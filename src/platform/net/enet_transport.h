#pragma once
// The real transport: ENet over UDP, two channels (reliable ordered, unreliable sequenced).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/net_transport.h"

namespace sh {

struct EnetTransportOptions {
  // How long the server may stay silent (a connect unanswered, or a link gone quiet) before the
  // session is told; 0 keeps ENet's own timing, which gives up on a connect after about 30 s.
  std::uint32_t timeoutMs = 10000;
};

// Addresses are "host:port" or "host" (port 27960).
std::unique_ptr<NetTransport> MakeEnetTransport(EnetTransportOptions options = {});

// Splits "host:port"; false when the port is not a number from 1 to 65535.
bool ParseNetAddress(std::string_view address, std::string& host, std::uint16_t& port);

}  // namespace sh
