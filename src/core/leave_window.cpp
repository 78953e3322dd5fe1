/*
 * Takes the player out of the team when the dialogue's button is clicked. Show looks up the
 * presenter and wires the button, so LeaveTeam depends on it having run. LeaveTeam then works
 * through the room, the windows, the background and a new camera; a missing collaborator only
 * skips its own step, and the later ones still run.
 */
#include "core/leave_window.h"

#include "core/windows_manager.h"
#include "flow/multiplayer_start_screen_initer.h"
#include "flow/players_room.h"
#include "flow/team_hub_presenter.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"

SH_DESCRIBE(LeaveWindow) {
  SH_INJECT(multiplayerIniter);
  SH_FIELD(leaveTeam);
}

void LeaveWindow::Show(const std::any& data) {
  Window::Show(data);
  teamHubPresenter = GetScene().FindObjectOfType<TeamHubPresenter>();
  if (leaveTeam) leaveTeam->onClick.Add(this, [this] { LeaveTeam(); });
}

void LeaveWindow::LeaveTeam() {
  sh::Log& log = GetRuntime().Log();
  if (teamHubPresenter) {
    teamHubPresenter->LeaveTeam();
  } else {
    log.Warning("LeaveWindow: no TeamHubPresenter in the scene");
  }
  if (PlayersRoom* room = GetScene().FindObjectOfType<PlayersRoom>()) GetScene().Destroy(room->GetGameObject());
  if (windowsManager) {
    // Closing comes before opening: the teams window would otherwise already be on the manager's
    // list and be destroyed with the rest.
    windowsManager->CLoseAll();
    windowsManager->Open(WindowType::MultiplayerTeamsManager);
  } else {
    log.Error("WindowsManager is not assigned.");
  }
  if (multiplayerIniter) {
    multiplayerIniter->SetBackgroundActive(true);
  } else {
    log.Warning("LeaveWindow: no MultiplayerStartScreenIniter was injected");
  }
  // The lobby's camera belonged to the players' room that just went.
  sh::GameObject& camera = GetScene().CreateGameObject("Main camera");
  camera.AddComponent<sh::Camera>();
  camera.AddComponent<sh::AudioListener>();
}
