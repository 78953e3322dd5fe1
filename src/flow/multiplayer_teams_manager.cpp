/*
 * Turns the lobby's buttons into requests to the team connecter and its answers into the next
 * window. Each request puts up a loading screen first; success arrives as an event carrying the
 * team code and leads to OpenHub, while failure leads to Failed, which leaves this window open for
 * another try. loading_ tracks the one loading screen that belongs to a request.
 */
#include "flow/multiplayer_teams_manager.h"

#include "core/scene_loader.h"
#include "core/windows_manager.h"
#include "flow/multiplayer_start_screen_initer.h"
#include "flow/room_names.h"
#include "flow/team_connecter.h"
#include "platform/core/runtime.h"

SH_DESCRIBE(MultiplayerTeamsManager) {
  SH_INJECT(multiplayerIniter);
  SH_FIELD(createTeam);
  SH_FIELD(joinRandomTeam);
  SH_FIELD(joinByCode);
  SH_FIELD(inputField);
  SH_FIELD(visibilityTicker);
  SH_FIELD(errorText);
}

void MultiplayerTeamsManager::Show(const std::any& data) {
  Window::Show(data);
  teamConnecter = GetComponent<TeamConnecter>();
  if (createTeam) createTeam->onClick.Add(this, [this] { CreateTeam(); });
  if (joinRandomTeam) joinRandomTeam->onClick.Add(this, [this] { JoinRandomTeam(); });
  if (joinByCode) joinByCode->onClick.Add(this, [this] { JoinByCode(); });
  if (teamConnecter) {
    teamConnecter->OnTeamCreated.Add(this, [this](const std::string& code) { OpenHub(code); });
    teamConnecter->OnJoinToTeam.Add(this, [this](const std::string& code) { OpenHub(code); });
    teamConnecter->OnJoinToTeamFailed.Add(this, [this](std::int16_t c, const std::string& m) { Failed(c, m); });
    teamConnecter->OnTeamCreatingFailed.Add(this, [this](std::int16_t c, const std::string& m) { Failed(c, m); });
  } else {
    GetRuntime().Log().Error("MultiplayerTeamsManager '{0}': no TeamConnecter on its object", Name());
  }
  if (visibilityTicker) visibilityTicker->Init();
  if (errorText) errorText->SetText("");
}

void MultiplayerTeamsManager::CreateTeam() {
  if (!teamConnecter) return;
  Loading("Creating team");
  // Without a visibility ticker the team is created as not visible.
  teamConnecter->CreateTeam(visibilityTicker && visibilityTicker->isVisible());
}

void MultiplayerTeamsManager::JoinRandomTeam() {
  if (!teamConnecter) return;
  Loading("Connecting to random team");
  teamConnecter->Connect();
}

void MultiplayerTeamsManager::JoinByCode() {
  if (!teamConnecter || !inputField) return;
  const std::string code = RoomNames::TeamCodeFromInput(inputField->GetText());
  // Input that yields no code is ignored before the loading screen opens, since no answer would
  // come to close it.
  if (code.empty()) return;
  Loading("Joining to the team");
  teamConnecter->ConnectByCode(code);
}

void MultiplayerTeamsManager::Loading(const char* message) {
  if (errorText) errorText->SetText("");
  // Closes the previous screen before loading_ is overwritten; otherwise that screen would stay
  // open with nothing here left to close it.
  CloseLoading();
  if (windowsManager) loading_ = windowsManager->Open(WindowType::LoadingScreen, std::string(message));
}

// Harmless to repeat: once the reference is reset, a second call finds no window and does nothing.
void MultiplayerTeamsManager::CloseLoading() {
  if (Window* window = loading_.Get()) window->Close();
  loading_.Reset();
}

// The creator hears of the new room twice (created, then joined): one hub is enough.
void MultiplayerTeamsManager::OpenHub(const std::string& teamCode) {
  if (hubOpened_) return;
  hubOpened_ = true;
  CloseLoading();
  if (!multiplayerIniter || !multiplayerIniter->OpenHub(teamCode)) {
    GetRuntime().Log().Error("MultiplayerTeamsManager: the hub of team {0} did not open", teamCode);
    return;
  }
  // Calls the base version on purpose: this class's own Close would load the start screen and take
  // the player out of the lobby.
  Window::Close();
}

void MultiplayerTeamsManager::Failed(std::int16_t code, const std::string& message) {
  GetRuntime().Log().Warning("MultiplayerTeamsManager: {0} ({1})", message, code);
  CloseLoading();
  if (errorText) errorText->SetText(message);
}

// The loading screen opened here is not kept in loading_, so CloseLoading does not touch it while
// the start screen loads.
void MultiplayerTeamsManager::Close() {
  Window::Close();
  if (windowsManager) windowsManager->Open(WindowType::LoadingScreen, std::string("Leaving multiplayer"));
  SceneLoader::LoadScene(GetRuntime(), "StartScreen");
}
