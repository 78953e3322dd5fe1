#pragma once
// The room server's logic in-process, with transports that reach it without sockets. Deterministic:
// a session's packets reach the room logic when it flushes (its NetworkSend), the answers reach a
// session when it polls (its DeliverMessages). Several sessions stepped frame by frame in lockstep
// see the same order every run. Single-threaded; the network must outlive its transports' use.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/net/net_transport.h"
#include "platform/net/room_service.h"

namespace sh {

class InMemoryNetwork {
 public:
  explicit InMemoryNetwork(Log& log, RoomLimits limits = {});
  ~InMemoryNetwork();
  InMemoryNetwork(const InMemoryNetwork&) = delete;
  InMemoryNetwork& operator=(const InMemoryNetwork&) = delete;

  // `label` names the link in the room logic's logs and for Cut ("peer1").
  std::unique_ptr<NetTransport> MakeTransport(std::string label);

  // The room logic's clock (rate limits); starts at 0 and moves only here.
  void AdvanceTime(double seconds);
  double Now() const;

  // The link vanishes as if the peer's machine died: the room logic forgets it now, the session
  // learns at its next poll. Packets still on their way to it are lost. False if no open link has
  // that label.
  bool Cut(std::string_view label);

  const RoomService& Service() const;

  struct Hub;  // shared by the network and its transports (in the .cpp)

 private:
  std::shared_ptr<Hub> hub_;
};

}  // namespace sh
