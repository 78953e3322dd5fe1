/*
 * Keeps one network session in a fixed room and logs who comes and goes. A connection leads to a
 * join, and a failed join leads to making the room.
 */
#include "app/demo_lobby.h"

#include "platform/net/enet_transport.h"

namespace sh::app {

namespace {
constexpr std::string_view kDemoRoom = "HauntedRoom";
constexpr std::string_view kLocalServer = "127.0.0.1:27960";
}  // namespace

DemoLobby::DemoLobby(Runtime& runtime, const std::string& server)
    : runtime_(runtime),
      session_(runtime.Log(), MakeEnetTransport(EnetTransportOptions{1500})),
      fallback_(session_, runtime.Log(), std::string(kLocalServer)) {
  Log& log = runtime.Log();
  session_.SetNickname("demo");
  session_.onConnected.Add([this] { session_.JoinRoom(kDemoRoom); });
  session_.onJoinRoomFailed.Add([this](NetErrorCode, const std::string&) { session_.CreateRoom(kDemoRoom); });
  session_.onRoomJoined.Add([this, &log](const std::string& room) {
    log.Info("Joined room {0} as actor {1}; {2} here", room, session_.LocalPlayer().actorNumber,
             static_cast<int>(session_.Players().size()));
  });
  session_.onPlayerEntered.Add([&log](const NetPlayer& p) { log.Info("Actor {0} entered the room", p.actorNumber); });
  session_.onPlayerLeft.Add([&log](const NetPlayer& p) { log.Info("Actor {0} left the room", p.actorNumber); });
  runtime.AddSystem(session_);
  runtime.AddSystem(fallback_);
  // Connecting comes last, so the callbacks and both systems are in place before the first event
  // can arrive.
  fallback_.Connect(server);
}

// Both systems leave the runtime before the session disconnects and the members are destroyed, so
// no later frame can reach them.
DemoLobby::~DemoLobby() {
  runtime_.RemoveSystem(fallback_);
  runtime_.RemoveSystem(session_);
  session_.Disconnect();
}

}  // namespace sh::app
