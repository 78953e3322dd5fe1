/*
 * Runs a connection attempt as a routine that ends in one of two events. Connect starts the
 * routine, which asks for the connection and then waits; the session's onConnected cuts that wait
 * short through Connected, and if it runs out the attempt is reported as failed.
 */
#include "flow/network_initializer.h"

#include "flow/game_network.h"
#include "flow/game_settings.h"
#include "flow/room_names.h"
#include "platform/core/runtime.h"

SH_DESCRIBE(NetworkInitializer) {}

void NetworkInitializer::Awake() {
  names_.InitState(RoomNames::FreshSeed());
  sh::NetSession* session = Session();
  if (!session) return;
  subscriptions_.Add(session->onConnected, this, [this] { Connected(); }, GameNetwork::StillBound(GetRuntime(), *session));
}

void NetworkInitializer::OnDestroy() { subscriptions_.Clear(); }

sh::NetSession* NetworkInitializer::Session() {
  sh::NetSession* session = GameNetwork::SessionOf(GetRuntime());
  if (!session) GetRuntime().Log().Error("NetworkInitializer: no multiplayer session in this game");
  return session;
}

void NetworkInitializer::Connect() {
  sh::NetSession* session = Session();
  if (!session) return;
  if (session->IsConnected()) {
    OnConnectedToServer.Raise();
    return;
  }
  if (session->IsOffline()) session->Disconnect();
  StartRoutine(IConnect());
}

sh::Routine NetworkInitializer::IConnect() {
  co_await sh::WaitSeconds(2.f);
  const std::string address = GameSettings(GetRuntime()).ServerAddress();
  GetRuntime().Log().Info("NetworkInitializer: connecting to {0}", address);
  // Goes through GameNetwork when there is one and asks the session directly otherwise.
  if (GameNetwork* network = GameNetwork::Of(GetRuntime())) {
    network->Connect(address);
  } else if (sh::NetSession* session = Session()) {
    session->Connect(address);
  }
  // Connected and Disconnect stop this routine, so the lines after the wait run only if neither
  // came in time: 2 + 20 = 22 s after Connect.
  co_await sh::WaitSeconds(static_cast<float>(timeOut));
  GetRuntime().Log().Warning("NetworkInitializer: no answer from {0} within {1} s", address, timeOut);
  OnConnectingFailed.Raise();
}

void NetworkInitializer::Connected() {
  StopAllRoutines();
  OnConnectedToServer.Raise();
}

// Stopping the routines also drops a pending attempt, so no failure is raised for it later.
void NetworkInitializer::Disconnect() {
  StopAllRoutines();
  if (sh::NetSession* session = GameNetwork::SessionOf(GetRuntime())) session->Disconnect();
}

bool NetworkInitializer::Offline() {
  sh::NetSession* session = Session();
  if (!session) return false;
  session->StartOffline();
  return session->CreateRoom(RoomNames::MakeOfflineRoomName(names_));
}
