/*
 * Sets up the lobby scene and moves it between the teams window and the hub. Start fills the
 * injector, injects the windows manager and then opens the first window. OpenHub and BackToTeams
 * are opposites, exchanging the scene's plain camera and background for the players' room and back
 * again.
 */
#include "flow/multiplayer_start_screen_initer.h"

#include "flow/game_network.h"
#include "flow/players_room.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"

SH_DESCRIBE(MultiplayerStartScreenIniter) {
  SH_FIELD(windowsManager);
  SH_FIELD(background);
}

// Made on the first call, so a caller may ask for it before Start has run; this object owns it.
SaveManager& MultiplayerStartScreenIniter::saveManager() {
  if (!saveManager_) saveManager_ = std::make_unique<SaveManager>(GetRuntime());
  return *saveManager_;
}

void MultiplayerStartScreenIniter::Start() {
  canvas = GetComponent<sh::Canvas>();
  injector_.Add(&injector_);
  injector_.Add(this);
  injector_.Add(windowsManager.Get());
  injector_.Add(canvas.Get());
  injector_.Add(&saveManager());
  // Injection comes after every Add and before the first window is opened, so the windows manager
  // has its services by then.
  injector_.Inject(windowsManager.Get());

  const sh::NetSession* session = GameNetwork::SessionOf(GetRuntime());
  // CurrentRoom is dereferenced below without a check, so being in a room has to be established
  // first.
  if (session && session->InRoom() && session->IsConnected()) {
    OpenHub(session->CurrentRoom()->name);
  } else {
    windowsManager->Open(WindowType::MultiplayerTeamsManager);
  }
}

void MultiplayerStartScreenIniter::SetBackgroundActive(bool isActive) {
  if (background) background->SetActive(isActive);
}

Window* MultiplayerStartScreenIniter::OpenHub(const std::string& teamCode) {
  sh::Scene& scene = GetScene();
  if (sh::GameObject* sceneCamera = scene.Find(sceneCameraName)) scene.Destroy(*sceneCamera);
  sh::AssetStore* assets = sh::AssetStore::Of(GetRuntime());
  sh::GameObject* room = assets ? assets->Instantiate(PlayersRoom::prefabPath, nullptr, &scene) : nullptr;
  PlayersRoom* players = room ? room->GetComponent<PlayersRoom>() : nullptr;
  if (!players) {
    GetRuntime().Log().Error("MultiplayerStartScreenIniter: no {0} with a PlayersRoom", PlayersRoom::prefabPath);
    return nullptr;
  }
  PlayersRoom::Data data = players->GetData();
  data.AddTeamCode(teamCode);
  SetBackgroundActive(false);
  // The data travels as a PlayersRoom::Data, the exact type MultiplayerHub::Show casts to; another
  // type would make it refuse to fill the window.
  return windowsManager ? windowsManager->Open(WindowType::MultiplayerHub, data) : nullptr;
}

void MultiplayerStartScreenIniter::BackToTeams() {
  sh::Scene& scene = GetScene();
  if (PlayersRoom* room = scene.FindObjectOfType<PlayersRoom>()) scene.Destroy(room->GetGameObject());
  if (windowsManager) {
    windowsManager->CLoseAll();
    windowsManager->Open(WindowType::MultiplayerTeamsManager);
  }
  SetBackgroundActive(true);
  // The new camera carries the name OpenHub searches for, so the next hub can find and remove it.
  sh::GameObject& camera = scene.CreateGameObject(std::string(sceneCameraName));
  camera.AddComponent<sh::Camera>();
  camera.AddComponent<sh::AudioListener>();
}
