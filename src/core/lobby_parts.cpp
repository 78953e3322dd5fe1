/*
 * Leaves the network room through the runtime's session and switches the lobby's background on or
 * off.
 */
#include "core/lobby_parts.h"

#include "platform/core/runtime.h"
#include "platform/netview/net_objects.h"

SH_DESCRIBE(TeamHubPresenter) {}

void TeamHubPresenter::LeaveTeam() {
  sh::NetSession* session = sh::NetObjects::For(GetRuntime()).Session();
  // No session and a refused LeaveRoom end in the same warning; the null test must stay first.
  if (!session || !session->LeaveRoom())
    GetRuntime().Log().Warning("TeamHubPresenter: not in a team's room; nothing to leave");
}

SH_DESCRIBE(MultiplayerStartScreenIniter) { SH_FIELD(background); }

void MultiplayerStartScreenIniter::SetBackgroundActive(bool isActive) {
  if (background) background->SetActive(isActive);
}

SH_DESCRIBE(PlayersRoom) {
  SH_FIELD(positions);
  SH_FIELD(camera);
}
