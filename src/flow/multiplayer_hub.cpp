/*
 * Fills the team's hub window and keeps it in step with the room's membership. Show takes the
 * slots and the camera from its argument, shows the members already present, and only then
 * subscribes to the presenter's join and leave events, which lead to AddPlayer and RemovePlayer.
 * playerPositions_ records which slots are free and playerPresenters_ which actor stands where, so
 * the two have to change together. The start button runs StartGame, which either hands the
 * mission's name to the presenter or plays the error fade. OnDestroy withdraws the camera that
 * WatchWithRoomCamera gave the UI system.
 */
#include "flow/multiplayer_hub.h"

#include "core/windows_manager.h"
#include "flow/game_network.h"
#include "flow/multiplayer_start_screen_initer.h"
#include "flow/room_visibility_ticker.h"
#include "flow/team_hub_presenter.h"
#include "persistence/save_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/world_text.h"

SH_DESCRIBE(MultiplayerHub) {
  SH_INJECT(saveManager);
  SH_INJECT(multiplayerIniter);
  SH_FIELD(startGame);
  SH_FIELD(leaveTeam);
  SH_FIELD(nicknameLabel);
  SH_FIELD(startGameErrorText);
  SH_FIELD(playersCount);
  SH_FIELD(teamCodeField);
  SH_FIELD(visibilityTicker);
  SH_FIELD(visibilityConfigPanel);
}

namespace {
constexpr float kLabelHeight = 2.f;
constexpr float kErrorHoldSeconds = 3.f;
}  // namespace

// The label hangs under the character, so it goes first, while its parent still stands. Either may
// be null: without a label template there is no label.
void MultiplayerHub::PlayerPresenter::Destroy() {
  if (playerNickname) playerNickname->GetScene().Destroy(*playerNickname);
  if (playerSkin) playerSkin->GetScene().Destroy(*playerSkin);
}

void MultiplayerHub::Show(const std::any& data) {
  const auto* room = std::any_cast<PlayersRoom::Data>(&data);
  if (!room) {
    GetRuntime().Log().Error("MultiplayerHub '{0}' was shown without the players' room", Name());
    return;
  }
  sh::NetSession* session = GameNetwork::SessionOf(GetRuntime());
  const std::optional<sh::NetRoomInfo> info = session ? session->CurrentRoom() : std::nullopt;
  if (session) session->SetRoomOpen(true);  // a start closed it; its members are back
  if (visibilityTicker) {
    visibilityTicker->Init();
    visibilityTicker->onTicked.Add(this, [this](bool isVisible) { SetRoomVisibility(isVisible); });
    visibilityTicker->SetTick(info && info->visible);
  }
  // Only the host keeps the visibility panel; a peer without a session counts as a non-host and
  // loses it too.
  if (visibilityConfigPanel && !(session && session->IsHost())) GetScene().Destroy(*visibilityConfigPanel);

  positions_ = room->positions;
  cam_ = room->camera;
  if (teamCodeField) teamCodeField->SetText(room->teamCode.value_or(""));
  // ShowPlayer uses the skin database without a null check, so it has to be loaded before the
  // first member is shown below.
  skinDataBase_ = std::make_unique<SkinDataBase>(GetRuntime());
  skinDataBase_->LoadSkins();
  teamHubPresenter_ = GetComponent<TeamHubPresenter>();
  playerPositions_.clear();
  for (const sh::Ref<sh::Transform>& slot : positions_) playerPositions_.push_back(Position{true, slot});

  if (startGame) {
    startGame->onClick.Add(this, [this] { StartGame(); });
    startGame->GetGameObject().SetActive(teamHubPresenter_ && teamHubPresenter_->isLeader());
  }
  if (leaveTeam) leaveTeam->onClick.Add(this, [this] {
      if (windowsManager) windowsManager->Open(WindowType::LeaveWindow);
    });

  // Looked up before the members are shown, because ShowPlayer parents each character under it.
  playersRoom_ = GetScene().FindObjectOfType<PlayersRoom>();
  if (teamHubPresenter_) {
    const std::vector<sh::NetPlayer> players = teamHubPresenter_->players();
    // The list index is the slot here: actors 2, 5 and 9, listed in that order, stand in slots 0,
    // 1 and 2.
    for (std::size_t i = 0; i < players.size(); ++i) ShowPlayer(players[i], static_cast<int>(i));
    teamHubPresenter_->OnPlayerConected.Add(this, [this](const sh::NetPlayer& p) { AddPlayer(p); });
    teamHubPresenter_->OnPlayerDisconected.Add(this, [this](const sh::NetPlayer& p) { RemovePlayer(p); });
    teamHubPresenter_->OnRoomClosing.Add(this, [this] {
      if (multiplayerIniter) multiplayerIniter->BackToTeams();
    });
  } else {
    GetRuntime().Log().Error("MultiplayerHub '{0}': no TeamHubPresenter on its object", Name());
  }
  if (saveManager) saveManager->SetInGameStatus(false);
  UpdateCount();
  WatchWithRoomCamera();
}

void MultiplayerHub::OnDestroy() {
  Window::OnDestroy();
  sh::UiSystem::Of(GetRuntime()).SetWorldCamera({});
}

int MultiplayerHub::SlotOf(std::int32_t actorNumber) const {
  for (const PlayerPresenter& presenter : playerPresenters_)
    if (presenter.actorNumber == actorNumber) return presenter.slot;
  return -1;
}

// Takes the lowest free slot, so a gap is filled first: with slots 0 to 2 taken and 1 given back,
// the next member stands in 1. With no free slot the member goes unshown but is still counted.
void MultiplayerHub::AddPlayer(const sh::NetPlayer& player) {
  for (std::size_t slot = 0; slot < playerPositions_.size(); ++slot) {
    if (!playerPositions_[slot].isAvailable) continue;
    ShowPlayer(player, static_cast<int>(slot));
    UpdateCount();
    return;
  }
  GetRuntime().Log().Warning("MultiplayerHub: no free place for {0} (actor {1})", player.nickname, player.actorNumber);
  UpdateCount();
}

// The slot is marked taken and a presenter stored only after both the place and a skin are found,
// so an early return leaves the slot free and no half-made entry.
void MultiplayerHub::ShowPlayer(const sh::NetPlayer& player, int slot) {
  sh::Log& log = GetRuntime().Log();
  if (slot < 0 || slot >= static_cast<int>(playerPositions_.size()) || !playerPositions_[slot].position) {
    log.Warning("MultiplayerHub: the players' room has no place {0} for {1}", slot, player.nickname);
    return;
  }
  // A player without the skin property counts as skin 0, and an unknown id falls back to 0 as
  // well.
  const int skinId = player.GetInt(SaveManager::skinKey).value_or(0);
  const sh::GameObject* skin = skinDataBase_->GetSkinByID(skinId);
  if (!skin) skin = skinDataBase_->GetSkinByID(0);
  if (!skin) return;
  Position& place = playerPositions_[static_cast<std::size_t>(slot)];
  const sh::Transform& at = *place.position;
  sh::GameObject& character = GetScene().Instantiate(*skin, at.Position(), at.Rotation());
  place.isAvailable = false;
  sh::GameObject* label = MakeLabel(player, character);
  if (playersRoom_) character.GetTransform().SetParent(&playersRoom_->GetTransform(), true);
  playerPresenters_.push_back(PlayerPresenter{&character, label, player.actorNumber, slot});
}

sh::GameObject* MultiplayerHub::MakeLabel(const sh::NetPlayer& player, const sh::GameObject& character) {
  if (!nicknameLabel) return nullptr;
  const glm::vec3 above = character.GetTransform().Position() + glm::vec3(0.f, kLabelHeight, 0.f);
  sh::GameObject& label = GetScene().Instantiate(*nicknameLabel, above, glm::quat(1.f, 0.f, 0.f, 0.f));
  label.SetActive(true);
  sh::Transform& t = label.GetTransform();
  if (cam_) t.LookAt(cam_->Position());
  t.Rotate({0.f, 180.f, 0.f});
  if (auto* text = label.GetComponent<sh::WorldText>()) text->SetText(player.nickname);
  t.SetParent(&character.GetTransform(), true);
  return &label;
}

// By actor number, not by the label's text: two members may share a nickname.
void MultiplayerHub::RemovePlayer(const sh::NetPlayer& player) {
  for (auto it = playerPresenters_.begin(); it != playerPresenters_.end(); ++it) {
    if (it->actorNumber != player.actorNumber) continue;
    it->Destroy();
    // The slot number is read from the entry, so the slot is freed before the erase. The erase
    // invalidates the iterator, so the loop must end right after it.
    if (it->slot >= 0 && it->slot < static_cast<int>(playerPositions_.size()))
      playerPositions_[static_cast<std::size_t>(it->slot)].isAvailable = true;
    playerPresenters_.erase(it);
    break;
  }
  UpdateCount();
}

void MultiplayerHub::SetRoomVisibility(bool isVisible) {
  if (sh::NetSession* session = GameNetwork::SessionOf(GetRuntime())) session->SetRoomVisible(isVisible);
}

// The number comes from the session, not from the characters shown, so a member without a place is
// included; outside a room it is 0.
void MultiplayerHub::UpdateCount() {
  if (!playersCount) return;
  const sh::NetSession* session = GameNetwork::SessionOf(GetRuntime());
  const int count = session && session->InRoom() ? static_cast<int>(session->Players().size()) : 0;
  playersCount->SetText("Count of players: " + std::to_string(count));
}

void MultiplayerHub::StartGame() {
  if (!teamHubPresenter_) return;
  for (const sh::NetPlayer& player : teamHubPresenter_->players()) {
    // A member whose property is absent counts as being out of a mission and does not hold up the
    // start.
    if (player.GetBool(SaveManager::isInGameKey).value_or(false)) {
      GetRuntime().Log().Info("MultiplayerHub: {0} is still in a mission; the start waits", player.nickname);
      // Stops a fade still running from an earlier click; otherwise two routines would write the
      // same group's alpha in turn.
      StopRoutine(startError_);
      startError_ = StartRoutine(IStartError());
      return;
    }
  }
  teamHubPresenter_->StartGame(std::string(TeamHubPresenter::missionScene));
}

// Alpha moves by the frame's delta time, so each fade takes about one second: frames of 0.25 s
// give 0.25, 0.5, 0.75 and 1. The clamps make both loops end exactly on 1 and 0. The hold between
// them runs on real time, unlike the fades.
sh::Routine MultiplayerHub::IStartError() {
  sh::CanvasGroup* group = startGameErrorText.Get();
  if (!group) co_return;
  group->SetAlpha(0.f);
  for (float alpha = 0.f; alpha < 1.f;) {
    alpha = std::min(1.f, alpha + GetRuntime().Time().DeltaTime());
    group->SetAlpha(alpha);
    co_await sh::NextFrame();
  }
  co_await sh::WaitRealSeconds(kErrorHoldSeconds);
  for (float alpha = 1.f; alpha > 0.f;) {
    alpha = std::max(0.f, alpha - GetRuntime().Time().DeltaTime());
    group->SetAlpha(alpha);
    co_await sh::NextFrame();
  }
}

// The nickname labels are seen through the players' room's camera.
void MultiplayerHub::WatchWithRoomCamera() {
  if (!cam_) return;
  sh::Ref<sh::Transform> eye = cam_;
  sh::Ref<sh::Camera> lens = cam_->GetComponent<sh::Camera>();
  // The function holds its own references instead of this window and tests the camera at each
  // call, giving no view once it is gone. A camera object without a Camera component gets a field
  // of view of 60.
  sh::UiSystem::Of(GetRuntime()).SetWorldCamera([eye, lens]() -> std::optional<sh::WorldView> {
    if (!eye) return std::nullopt;
    return sh::WorldView::Of(*eye, lens ? lens->fieldOfView : 60.f);
  });
}
