#pragma once
// The team's hub: every member's character stands in the players' room with its nickname above it,
// the team code and the player count are shown, the leader starts the mission (refused while a
// member is still in one) and anyone can leave. Slots are places, not actor numbers: actor numbers
// grow as members leave and join, so the characters fill the room's slots in order.

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/window.h"
#include "flow/players_room.h"
#include "flow/skin_data.h"
#include "flow/subscriptions.h"
#include "platform/core/game_object.h"
#include "platform/net/protocol.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

class MultiplayerStartScreenIniter;
class RoomVisibilityTicker;
class SaveManager;
class TeamHubPresenter;

class MultiplayerHub : public Window {
  SH_CLASS(MultiplayerHub, Window)

  static constexpr std::string_view startErrorMessage =
      "Someone in the team is still in a mission. Wait until everyone is back.";

  struct Position {
    bool isAvailable = true;
    sh::Ref<sh::Transform> position;
  };
  struct PlayerPresenter {
    sh::Ref<sh::GameObject> playerSkin;
    sh::Ref<sh::GameObject> playerNickname;
    std::int32_t actorNumber = 0;
    int slot = -1;
    void Destroy();
  };

  // Injected.
  SaveManager* saveManager = nullptr;
  sh::Ref<MultiplayerStartScreenIniter> multiplayerIniter;
  // Authored.
  sh::Ref<sh::Button> startGame;
  sh::Ref<sh::Button> leaveTeam;
  sh::Ref<sh::GameObject> nicknameLabel;  // a template: a WorldText shown above each character
  sh::Ref<sh::CanvasGroup> startGameErrorText;
  sh::Ref<sh::Text> playersCount;
  sh::Ref<sh::Text> teamCodeField;
  sh::Ref<RoomVisibilityTicker> visibilityTicker;
  sh::Ref<sh::GameObject> visibilityConfigPanel;

  // `data` is the players' room's PlayersRoom::Data with the team code. The close button is not wired.
  void Show(const std::any& data) override;

  // The leader's start: refused with the start error while a member is still in a mission.
  void StartGame();
  // The slot each shown player stands in, by actor number (for bots and tests).
  int SlotOf(std::int32_t actorNumber) const;
  const std::vector<Position>& playerPositions() const { return playerPositions_; }
  const std::vector<PlayerPresenter>& playerPresenters() const { return playerPresenters_; }

 protected:
  void OnDestroy() override;

 private:
  void ShowPlayer(const sh::NetPlayer& player, int slot);
  void AddPlayer(const sh::NetPlayer& player);
  void RemovePlayer(const sh::NetPlayer& player);
  sh::GameObject* MakeLabel(const sh::NetPlayer& player, const sh::GameObject& character);
  void SetRoomVisibility(bool isVisible);
  void UpdateCount();
  void WatchWithRoomCamera();
  sh::Routine IStartError();

  std::vector<sh::Ref<sh::Transform>> positions_;
  sh::Ref<sh::Transform> cam_;
  sh::Ref<TeamHubPresenter> teamHubPresenter_;
  std::unique_ptr<SkinDataBase> skinDataBase_;
  std::vector<Position> playerPositions_;
  std::vector<PlayerPresenter> playerPresenters_;
  sh::Ref<PlayersRoom> playersRoom_;
  sh::RoutineHandle startError_;
};
