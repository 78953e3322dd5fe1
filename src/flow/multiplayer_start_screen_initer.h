#pragma once
// The "MultiplayerHub" scene's bootstrap: wires the lobby's services, then opens the teams window,
// or, for a player back from a mission who is still in the team's room, the team's hub straight
// away. It also makes the players' room and the hub window for the teams window, and takes them
// down again (the leave dialogue, the leader leaving).

#include <memory>
#include <string>

#include "core/injector.h"
#include "core/windows_manager.h"
#include "persistence/save_manager.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

class MultiplayerStartScreenIniter : public sh::Behaviour {
  SH_CLASS(MultiplayerStartScreenIniter, sh::Behaviour)

  static constexpr std::string_view sceneCameraName = "Main camera";

  // Authored.
  sh::Ref<WindowsManager> windowsManager;
  sh::Ref<sh::GameObject> background;
  // The UI canvas on its own object.
  sh::Ref<sh::Canvas> canvas;

  void SetBackgroundActive(bool isActive);
  // Replaces the scene's camera with a copy of "Prefabs/PlayersRoom", hides the background and opens
  // the hub window on it for the team `teamCode`. Null (logged) when something is missing.
  Window* OpenHub(const std::string& teamCode);
  // Back to the teams window: the players' room goes, every window closes, the background and a
  // plain "Main camera" come back.
  void BackToTeams();

  SaveManager& saveManager();

 protected:
  void Start() override;

 private:
  Injection::Injector injector_;
  std::unique_ptr<SaveManager> saveManager_;
};
