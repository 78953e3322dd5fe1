#pragma once
// The real transport: ENet over UDP, two channels (reliable ordered, unreliable sequenced).

#include <memory>

#include "platform/net/net_transport.h"

namespace sh {

// Addresses are "host:port" or "host" (port 27960).
std::unique_ptr<NetTransport> MakeEnetTransport();

// Splits "host:port"; false when the port is not a number from 1 to 65535.
bool ParseNetAddress(std::string_view address, std::string& host, std::uint16_t& port);

}  // namespace sh
