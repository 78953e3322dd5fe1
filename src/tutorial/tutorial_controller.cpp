/*
 * Brings the tutorial scene up and drives its queue of stages. Start builds the save manager and
 * launches IStart, which checks the required services, fills the injector, prepares the tools,
 * spawns the player and opens the welcome window. Closing that window starts the queue. From then
 * on CompleteStep moves it past steps and IQueueMachine past pauses, both through AdvanceQueue,
 * and they share stage_, current_ and the flags that mark the queue's beginning and end. The
 * remaining methods are acts and lookups shared by the stages.
 */
#include "tutorial/tutorial_controller.h"

#include "core/windows_manager.h"
#include "ending/leave_game.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "location/door.h"
#include "location/light_manager.h"
#include "location/light_switcher.h"
#include "location/room_manager.h"
#include "location/system_interactive.h"
#include "mission/dashboard.h"
#include "mission/dashboard_controller.h"
#include "mission/game_data_collector.h"
#include "persistence/save_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/netview/net_objects.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/canvas.h"
#include "player/phrase_button.h"
#include "player/phrase_container.h"
#include "player/player_behaviour.h"
#include "player/player_ui.h"
#include "player/player_ui_controller.h"
#include "tools/emf_reader.h"
#include "tools/inventory.h"
#include "tools/note.h"
#include "tools/photo_camera.h"
#include "tools/tool_item.h"
#include "tutorial/hiding_cinematic.h"
#include "tutorial/take_picture_cinematic.h"
#include "tutorial/tutorial_cursor.h"
#include "core/window.h"

SH_DESCRIBE(TutorialController) {
  SH_FIELD(highlightedMaterial);
  SH_FIELD(ghost);
  SH_FIELD(playerPrefab);
  SH_FIELD(wardrobe);
  SH_FIELD(toiletDoor);
  SH_FIELD(roomManager);
  SH_FIELD(windowsManager);
  SH_FIELD(gameDataCollector);
  SH_FIELD(systemInteractive);
  SH_FIELD(lightManager);
  SH_FIELD(hidingCinematic);
  SH_FIELD(takePictureCinematic);
  SH_FIELD(playerPosition);
  SH_FIELD(toolItems);
  SH_FIELD(toolsTableBounds);
  SH_FIELD(dropNoteBounds);
  SH_FIELD(comeOutOfCloset);
  SH_FIELD(toiletRoomBlock);
}

namespace {
constexpr std::string_view kPlayerFolder = "Prefabs/";
const sh::Color kPromptColor{1.f, 0.f, 0.f, 1.f};
}  // namespace

TutorialController::TutorialController() = default;
TutorialController::~TutorialController() = default;

void TutorialController::Start() {
  // Built before IStart runs, because Wire hands this object to the injector. The injector gets a
  // bare pointer; ownership stays here.
  saveManager = std::make_unique<SaveManager>(GetRuntime());
  StartRoutine(IStart());
}

void TutorialController::OnDestroy() { ClearTruckPanelListeners(); }

sh::Routine TutorialController::IStart() {
  sh::Log& log = GetRuntime().Log();
  ReportMissingParts();
  // These six are dereferenced without further checks in the steps below, so any one of them
  // missing ends the start-up. The parts named by ReportMissingParts are only logged.
  if (!ghost || !windowsManager || !lightManager || !systemInteractive || !roomManager || !gameDataCollector) {
    log.Error("TutorialController '{0}': a service of the scene is not assigned; the tutorial does not start", Name());
    co_return;
  }
  Wire();
  PrepareTools();
  lightManager->Init();
  systemInteractive->Init();
  // The fog is recorded before the player is spawned, as the state RestoreLivingView later puts
  // back.
  for (sh::RenderSettings* fog : GetScene().FindObjectsOfType<sh::RenderSettings>())
    livingFog_.push_back({fog, fog->fogColor, fog->fogEndDistance, fog->fogDensity});
  SpawnPlayer();
  // Without a player the welcome window is not opened, and so the queue is never created.
  if (!player) co_return;
  co_await sh::NextFrame();

  if (emfReader) SetObjectBlinding(&emfReader->GetGameObject(), true, true);
  leaveGamePanel = GetScene().FindObjectOfType<LeaveGame>();
  if (leaveGamePanel) leaveGamePanel->SetLock(true);
  ghost->Init();
  if (Door* door = wardrobe ? wardrobe->GetComponentInChildren<Door>(true) : nullptr) door->locked = true;
  OpenWelcome();
}

// A part the scene does not name leaves its stage waiting for good: say which, once, at the start.
void TutorialController::ReportMissingParts() {
  const std::pair<const char*, bool> parts[] = {
      {"highlightedMaterial", static_cast<bool>(highlightedMaterial)},
      {"playerPrefab", static_cast<bool>(playerPrefab)},
      {"wardrobe", static_cast<bool>(wardrobe)},
      {"toiletDoor", static_cast<bool>(toiletDoor)},
      {"hidingCinematic", static_cast<bool>(hidingCinematic)},
      {"takePictureCinematic", static_cast<bool>(takePictureCinematic)},
      {"playerPosition", static_cast<bool>(playerPosition)},
      {"toolsTableBounds", static_cast<bool>(toolsTableBounds)},
      {"dropNoteBounds", static_cast<bool>(dropNoteBounds)},
      {"comeOutOfCloset", static_cast<bool>(comeOutOfCloset)},
      {"toiletRoomBlock", static_cast<bool>(toiletRoomBlock)},
  };
  for (const auto& [field, present] : parts)
    if (!present) GetRuntime().Log().Error("TutorialController '{0}': '{1}' is not assigned", Name(), field);
}

// The services are added before the first Inject call, so the four objects injected at the end can
// draw on the whole list. What belongs to the player is added later, in SpawnPlayer.
void TutorialController::Wire() {
  injector.Add(&injector);
  injector.Add(roomManager.Get());
  injector.Add(windowsManager.Get());
  injector.Add(ghost.Get());
  injector.Add(saveManager.get());
  injector.Add(gameDataCollector.Get());
  injector.Add(systemInteractive.Get());
  // The ghost's network side is optional here: without one, the injector goes without that entry.
  if (GhostSync* sync = ghost->GetComponent<GhostSync>()) injector.Add(sync);
  injector.Add(this);
  injector.Add(lightManager.Get());
  injector.Inject(ghost.Get());
  injector.Inject(hidingCinematic.Get());
  injector.Inject(gameDataCollector.Get());
  injector.Inject(lightManager.Get());
}

void TutorialController::PrepareTools() {
  SetZoneActive(toolsTableBounds.Get(), false);
  SetZoneActive(dropNoteBounds.Get(), false);
  for (const sh::Ref<ToolItem>& tool : toolItems) {
    if (!tool) continue;
    injector.Inject(tool.Get());
    // Each listed tool starts locked except an EMF reader, which is left as it was.
    if (!dynamic_cast<EMFReader*>(tool.Get())) tool->SetLock(true);
  }
  // The reader is highlighted before the queue's first stage looks the tools up.
  FindTools();
}

// Closing the welcome window starts the queue and its machine, once.
void TutorialController::OpenWelcome() {
  auto* welcome = dynamic_cast<PromptWindow*>(windowsManager->Open(WindowType::Welcome));
  // A failed cast and a missing button are treated alike, since the queue can be started only by
  // this button's click.
  if (!welcome || !welcome->_closeButton()) {
    GetRuntime().Log().Error("TutorialController: the welcome window has no close button; the tutorial does not start");
    return;
  }
  welcome->_closeButton()->onClick.AddListener([this] {
    if (queueCreated_) return;
    // The flag is set before CompleteStep, which returns at once while it is false. A second click
    // stops at the check above, so there is just one queue machine.
    queueCreated_ = true;
    // No item is current yet, so the type comparison is skipped and this call moves stage_ from -1
    // to 0.
    CompleteStep<TutorialSteps::TutorialStep>();
    StartRoutine(IQueueMachine());
  });
}

// The first tool of each kind in list order wins, and a reference already found is kept, so a
// repeated call fills only the gaps. An empty entry casts to null and matches nothing.
void TutorialController::FindTools() {
  for (const sh::Ref<ToolItem>& tool : toolItems) {
    if (auto* reader = dynamic_cast<EMFReader*>(tool.Get()); reader && !emfReader) emfReader = reader;
    if (auto* book = dynamic_cast<Note*>(tool.Get()); book && !note) note = book;
    if (auto* camera = dynamic_cast<PhotoCamera*>(tool.Get()); camera && !photoCamera) photoCamera = camera;
  }
}

void TutorialController::SpawnPlayer() {
  sh::Log& log = GetRuntime().Log();
  if (!playerPrefab) {
    log.Error("TutorialController: there is no player template to spawn");
    return;
  }
  // Without an authored position the player appears at the controller's own place, with no
  // rotation.
  const glm::vec3 position = playerPosition ? playerPosition->Position() : GetTransform().Position();
  const glm::quat rotation = playerPosition ? playerPosition->Rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
  // The template serves only for its name: one called "Hero" is spawned from "Prefabs/Hero".
  const std::string path = std::string(kPlayerFolder) + playerPrefab->Name();
  sh::GameObject* spawned = sh::NetObjects::For(GetRuntime()).Spawn(path, position, rotation, 0, {});
  if (!spawned) {
    log.Error("TutorialController: the player \"{0}\" could not be spawned", path);
    return;
  }
  player = spawned->GetComponent<PlayerBehaviour>();
  if (!player) {
    log.Error("TutorialController: the player \"{0}\" has no PlayerBehaviour", path);
    return;
  }
  injector.Inject(player.Get());
  if (sh::Canvas* canvas = spawned->GetComponentInChildren<sh::Canvas>(true)) injector.Add(canvas);
  // The windows manager was added to the injector in Wire but is injected only now, once the
  // canvas that comes with the player, if it has one, has been added too.
  injector.Inject(windowsManager.Get());

  PlayerUI* ui = player->playerUI();
  if (!ui) {
    log.Error("TutorialController: the player has no HUD");
    return;
  }
  playerUIController = ui->GetComponent<PlayerUIController>();
  // A HUD without its controller is given one, so the code below can rely on it. The cursor
  // component gets the same treatment.
  if (!playerUIController) playerUIController = &ui->GetGameObject().AddComponent<PlayerUIController>();
  playerUIController->Init();
  if (playerUIController->tutorialCursor) {
    sh::GameObject& cursor = *playerUIController->tutorialCursor;
    cursor.SetActive(true);
    tutorialCursor = cursor.GetComponent<TutorialCursor>();
    if (!tutorialCursor) tutorialCursor = &cursor.AddComponent<TutorialCursor>();
    tutorialCursor->Init();
  }
  playerInventory = player->inventory;
  phraseContainer = player->phraseContainer;
  ShowButton(ui->dashBoardButton.Get(), false);
  if (ui->phraseContainer) ui->phraseContainer->SetActive(false);
  if (playerInventory) injector.Add(playerInventory.Get());
  injector.Add(playerUIController.Get());
  player->SetFlashLight();
}

// ---- the queue

void TutorialController::CompleteStep(std::type_index stepType) {
  // Calls made before the welcome window is closed or after the last stage do nothing, so events
  // may report steps at any time without moving the queue.
  if (!queueCreated_ || ended_) return;
  if (hasCurrent_ && current_.StepType() != stepType) return;
  AdvanceQueue();
  // When the queue has just ended, current_ still holds the previous step, and its task must not
  // be announced again.
  if (ended_) return;
  if (current_.IsStep() && playerUIController) playerUIController->UpdateTask(std::string(current_.step->task()));
}

void TutorialController::AdvanceQueue() {
  // With stage_ starting at -1 and kLastStage at 19, the stages run from 0 to 19. Once the last
  // has run, a further call only confirms the end.
  if (stage_ >= kLastStage) {
    ended_ = true;
    return;
  }
  ++stage_;
  // stage_ is already raised while the stage's actions run, but current_ still holds the previous
  // item until they return.
  TutorialQueueItem item = RunStage(stage_);
  if (stage_ >= kLastStage) {
    // The last stage yields nothing: the queue ends and its last step stays current.
    ended_ = true;
    return;
  }
  current_ = std::move(item);
  hasCurrent_ = true;
}

sh::Routine TutorialController::IQueueMachine() {
  for (;;) {
    // The machine sleeps while a step is current and leaves it to CompleteStep. It wakes for a
    // pause, and pauses that follow one another are waited out in turn.
    co_await sh::WaitWhile([this] { return !hasCurrent_ || current_.IsStep(); });
    co_await sh::WaitRealSeconds(current_.pauseSeconds);
    AdvanceQueue();
  }
}

// ---- small acts the stages share

void TutorialController::SetObjectBlinding(sh::GameObject* targetObject, bool isMeshChildren, bool isBlinding) {
  if (!targetObject) return;
  sh::MeshRenderer* renderer = isMeshChildren ? targetObject->GetComponentInChildren<sh::MeshRenderer>(true)
                                              : targetObject->GetComponent<sh::MeshRenderer>();
  if (!renderer) {
    GetRuntime().Log().Warning("TutorialController: '{0}' has no renderer to highlight", targetObject->Name());
    return;
  }
  // The list is rebuilt from the first material each time, so highlighting twice still gives two
  // materials and does not stack a third. Any other materials the renderer had are dropped.
  std::vector<sh::Material*> list{renderer->GetMaterial()};
  if (isBlinding) list.push_back(highlightedMaterial.Get());
  renderer->SetMaterials(std::move(list));
}

void TutorialController::FirstDashboardOpen() {
  StopCursor();
  Window* journal = nullptr;
  for (const sh::Ref<Window>& window : windowsManager->windows()) {
    // The journal is recognised by its Dashboard component. The search does not stop at a match,
    // so the last such window in the list is taken.
    if (window && window->GetComponent<Dashboard>()) journal = window.Get();
  }
  if (!journal) {
    GetRuntime().Log().Error("TutorialController: the journal did not open");
    return;
  }
  dashboardController = &journal->GetGameObject().AddComponent<DashboardController>();
  // Injection comes before Init, and the listener is attached before FirstOpen, so evidence marked
  // from then on is reported to the queue.
  injector.Inject(dashboardController.Get());
  dashboardController->Init();
  dashboardController->onMarkedTheEvidence.Add(this, &TutorialController::OnEvidenceMarked);
  dashboardController->FirstOpen();
}

void TutorialController::RestoreLivingView(PlayerBehaviour& revived) {
  for (const Fog& fog : livingFog_) {
    // Settings that have gone since the start are skipped and the others are still restored.
    if (!fog.settings) continue;
    fog.settings->fogColor = fog.color;
    fog.settings->fogEndDistance = fog.endDistance;
    fog.settings->fogDensity = fog.density;
  }
  revived.GetGameObject().SetLayer(PlayerBehaviour::kPlayerLayer);
}

// Marking evidence at another moment is harmless to the queue, as CompleteStep ignores a type that
// is not current.
void TutorialController::OnEvidenceMarked() { CompleteStep<TutorialSteps::MarkTheEvidence>(); }

void TutorialController::PointAt(const sh::Button* button, int secondsDelay) {
  // With no cursor or no button, any pointing already under way is left alone.
  if (tutorialCursor && button) tutorialCursor->SetCursorTo(&button->GetGameObject(), secondsDelay);
}

void TutorialController::StopCursor() {
  if (tutorialCursor) tutorialCursor->Stop();
}

void TutorialController::ShowButton(sh::Button* button, bool shown) {
  if (button) button->GetGameObject().SetActive(shown);
}

void TutorialController::SetZoneActive(sh::Collider* zone, bool active) {
  if (zone) zone->GetGameObject().SetActive(active);
}

bool TutorialController::PlayerInside(const sh::Collider* zone) const {
  // Only the player's transform position is tested, against the zone's bounds and not the
  // collider's exact shape. A missing zone or player counts as outside.
  return zone && player && zone->GetBounds().Contains(player->GetTransform().Position());
}

// The ghost's place is taken from its presenter, not from the Ghost object's own transform. Any
// missing part gives false.
bool TutorialController::PlayerAndGhostInOneRoom() const {
  return player && ghost && ghost->presenter && roomManager &&
         roomManager->IsInOneRoom(player->GetTransform().Position(), ghost->presenter->GetTransform().Position());
}

ToolItem* TutorialController::CurrentTool() const {
  // Null means either that there is no inventory or that no tool is current; callers cannot tell
  // the two apart.
  return playerInventory ? playerInventory->currentTool.Get() : nullptr;
}

void TutorialController::Prompt(const std::string& text) {
  if (playerUIController) playerUIController->SetPrompt(text, kPromptColor);
}

void TutorialController::GhostOperatesFirstLightSwitch() {
  if (LightSwitcher* lightSwitch = GetScene().FindObjectOfType<LightSwitcher>()) lightSwitch->Action(true);
}

void TutorialController::SetMainDoorsGhostLock(bool locked) {
  for (Door* door : GetScene().FindObjectsOfType<Door>()) {
    if (door->main()) door->GhostSetLock(locked);
  }
}

void TutorialController::SetTruckPanel(bool highlighted) {
  if (!leaveGamePanel) return;
  SetObjectBlinding(&leaveGamePanel->GetGameObject(), true, highlighted);
}

void TutorialController::ClearTruckPanelListeners() {
  // This empties the panel's whole event, not one subscription. OnDestroy relies on it so that the
  // panel keeps no callback into a destroyed controller.
  if (leaveGamePanel) leaveGamePanel->onTogled.RemoveAll();
}

sh::Button* TutorialController::SwitchButton() const {
  return phraseContainer ? phraseContainer->switchButton.Get() : nullptr;
}

sh::Button* TutorialController::PhraseButton(int index) const {
  // With three buttons, indices 0 to 2 pass while -1 and 3 give null, which PointAt and ShowButton
  // accept. The size is cast to int so that the comparison stays signed.
  if (!phraseContainer || index < 0 || index >= static_cast<int>(phraseContainer->phraseButtons.size())) return nullptr;
  // The leading :: is needed because inside this class the plain name means the member function
  // PhraseButton, not the type.
  const sh::Ref<::PhraseButton>& button = phraseContainer->phraseButtons[static_cast<std::size_t>(index)];
  return button ? button->button() : nullptr;
}
