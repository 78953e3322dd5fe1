#pragma once
// The start screen: the player's experience, level and coins, single play (an offline room of one
// and the mission), the multiplayer lobby (after connecting), the settings and the game's store
// page. Initialised once per visit, by GameIniter or, when a loading panel is authored, by its own
// first-load path.

#include <memory>
#include <string>
#include <vector>

#include "core/injector.h"
#include "core/windows_manager.h"
#include "flow/mission_scene.h"
#include "flow/network_initializer.h"
#include "persistence/save_manager.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

class StartScreenIniter : public sh::Behaviour {
  SH_CLASS(StartScreenIniter, sh::Behaviour)

  static constexpr float firstLoadSeconds = 8.f;

  // Authored.
  sh::Ref<sh::Canvas> canvas;
  sh::Ref<WindowsManager> windowsManager;
  sh::Ref<sh::GameObject> loadingPanel;
  sh::Ref<sh::Button> settingsButton;
  sh::Ref<sh::Button> multiplayerPlayButton;
  sh::Ref<sh::Button> singlePlayButton;
  sh::Ref<sh::Button> feedbackButton;
  sh::Ref<sh::Text> experienceText;
  sh::Ref<sh::Text> levelText;
  sh::Ref<sh::Text> coinsText;
  // Authored, optional: says so when the room server does not answer.
  sh::Ref<sh::Text> connectionText;
  // Authored, optional: the tutorial's replay button, and the offer a new player sees once.
  sh::Ref<sh::Button> tutorialButton;
  sh::Ref<sh::GameObject> tutorialOffer;
  sh::Ref<sh::Button> tutorialOfferButton;
  sh::Ref<sh::Button> skipTutorialButton;
  // The mission scenes of single play.
  std::vector<std::string> scenes{std::string(kMissionScene)};

  // From the behaviour's own object, at Init.
  sh::Ref<NetworkInitializer> multiplayer;
  bool firstLoad = true;

  // Wires the scene, disconnects from the multiplayer service, attaches the buttons, marks the
  // player as out of a mission and shows the statistics. Once per visit.
  void Init();

  void SinglePlay();
  // The tutorial, in an offline room of one as single play.
  void PlayTutorial();
  // A player fresh from making their character who has not been offered the tutorial yet.
  bool ShouldOfferTutorial();
  void MultiplayerStart();
  void OpenStorePage();
  SaveManager& saveManager();

 protected:
  void Start() override;

 private:
  sh::Routine IFirstLoad();
  sh::Routine ILoadMission(std::string scene);
  void CloseTutorialOffer();
  void ShowStatistics();
  void ConnectingFailed();

  Injection::Injector injector_;
  std::unique_ptr<SaveManager> saveManager_;
  sh::Ref<Window> loading_;
  bool initialised_ = false;
  bool waitingForLobby_ = false;
};
