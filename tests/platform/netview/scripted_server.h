#pragma once
// A transport whose "server" is the test: it answers the handshake, puts the session in a room with
// the members the test names, and then delivers whatever traffic the test scripts, stamped with any
// sender. This is how the receiving side is tested against a peer or server that breaks the rules.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/net/net_session.h"
#include "platform/net/net_transport.h"
#include "platform/net/protocol.h"
#include "platform/netview/net_objects.h"
#include "support/prefab_shelf.h"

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

// One peer on a ScriptedServer: a runtime with the networked-object test scene and prefabs, its
// session bound to its NetObjects. Set up `server` (and add to the scene) before Enter.
class ScriptedPeer {
 public:
  ScriptedPeer();
  ~ScriptedPeer();
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

  // Connects and enters the scripted room; true when the session is in it.
  bool Enter();
  NetObjects& Objects() { return NetObjects::For(runtime); }
  // The server hands over `traffic` from `sender`; one frame delivers it.
  void Deliver(std::int32_t sender, RoomTraffic traffic);

  ScriptedServer server;
  Runtime runtime{"receiver"};
  LogCapture log{runtime.Log()};
  PrefabShelf shelf{runtime};
  NetSession session{runtime.Log(), server.MakeTransport()};
};

}  // namespace sh::test
