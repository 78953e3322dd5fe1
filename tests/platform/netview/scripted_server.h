#pragma once
// A transport whose "server" is the test: it answers the handshake, puts the session in a room with
// the members the test names, and then delivers whatever traffic the test scripts, stamped with any
// sender. This is how the receiving side is tested against a peer or server that breaks the rules.

#include <memory>
#include <vector>

#include "platform/net/net_transport.h"
#include "platform/net/protocol.h"

namespace sh::test {

class ScriptedServer {
 public:
  // The room a create or join request enters.
  std::int32_t localActor = 2;
  std::int32_t hostActor = 1;
  std::vector<std::int32_t> members = {1, 2, 3};

  // What the session sent, decoded (the handshake and room requests included).
  std::vector<ClientMessage> sent;

  // Queues a server message for the session's next poll.
  void Push(const ServerMessage& message);
  void PushTraffic(std::int32_t sender, RoomTraffic traffic) {
    Push(IncomingTraffic{sender, std::move(traffic)});
  }

  std::unique_ptr<NetTransport> MakeTransport();

 private:
  friend class ScriptedTransport;
  std::vector<TransportEvent> pending_;
};

}  // namespace sh::test
