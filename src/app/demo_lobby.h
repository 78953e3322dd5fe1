#pragma once
// Meets other copies of the game in one room of a room server, and reports who comes and goes: the
// multiplayer service at work before the game's lobby exists.

#include <string>

#include "platform/core/runtime.h"
#include "platform/net/net_session.h"
#include "server/local_server_fallback.h"

namespace sh::app {

class DemoLobby {
 public:
  // `server` is HOST[:PORT]; 127.0.0.1:27960 is hosted here when nobody answers there.
  DemoLobby(Runtime& runtime, const std::string& server);
  ~DemoLobby();
  DemoLobby(const DemoLobby&) = delete;
  DemoLobby& operator=(const DemoLobby&) = delete;

 private:
  Runtime& runtime_;
  NetSession session_;
  LocalServerFallback fallback_;
};

}  // namespace sh::app
