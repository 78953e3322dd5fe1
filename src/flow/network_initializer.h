#pragma once
// The start screen's and the lobby's connection to the multiplayer service: connect (to the room
// server the settings name, within a time limit), disconnect, and single play's offline room of one.

#include "flow/subscriptions.h"
#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/random.h"

namespace sh {
class NetSession;
}

class NetworkInitializer : public sh::Behaviour {
  SH_CLASS(NetworkInitializer, sh::Behaviour)

  // Seconds the service has to answer, after the 2 s pause before asking.
  static constexpr int timeOut = 20;

  sh::Event<> OnConnectedToServer;
  sh::Event<> OnConnectingFailed;

  // Raises OnConnectedToServer at once when connected; otherwise leaves offline mode, waits 2 s,
  // asks the service to connect, and raises OnConnectingFailed when it has not within timeOut.
  void Connect();
  void Disconnect();
  // Offline mode and a local room named by RoomNames::MakeOfflineRoomName; true when accepted.
  bool Offline();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  sh::Routine IConnect();
  sh::NetSession* Session();
  void Connected();

  sh::Random names_{0};
  Subscriptions subscriptions_;
};
