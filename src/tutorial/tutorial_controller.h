#pragma once
// The tutorial scene's bootstrap and director. It wires the scene's services, spawns the player and
// walks them through the scripted first mission: a queue of twenty stages, each opening, pointing
// at, locking and unlocking what its one task needs. A step advances only when `CompleteStep` names
// its exact type; pauses between steps are sat out by the queue machine in real time.

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/injector.h"
#include "platform/core/math.h"
#include "platform/core/behaviour.h"
#include "tutorial/tutorial_steps.h"

class DashboardController;
class Door;
class EMFReader;
class GameDataCollector;
class Ghost;
class HidingCinematic;
class Inventory;
class LeaveGame;
class LightManager;
class Note;
class PhotoCamera;
class PhraseContainer;
class PlayerBehaviour;
class PlayerUIController;
class RoomManager;
class SaveManager;
class SystemInteractive;
class TakePictureCinematic;
class ToolItem;
class TutorialCursor;
class WindowsManager;
namespace sh {
class Button;
class Collider;
class Material;
class RenderSettings;
}  // namespace sh

class TutorialController : public sh::Behaviour {
  SH_CLASS(TutorialController, sh::Behaviour)

  static constexpr int kLastStage = 19;

  TutorialController();
  ~TutorialController() override;

  // Authored.
  sh::Ref<sh::Material> highlightedMaterial;
  sh::Ref<Ghost> ghost;
  sh::Ref<sh::GameObject> playerPrefab;  // its name is the spawn path under "Prefabs/"
  sh::Ref<sh::GameObject> wardrobe;      // the closet, a Door among its children
  sh::Ref<Door> toiletDoor;
  sh::Ref<RoomManager> roomManager;
  sh::Ref<WindowsManager> windowsManager;
  sh::Ref<GameDataCollector> gameDataCollector;
  sh::Ref<SystemInteractive> systemInteractive;
  sh::Ref<LightManager> lightManager;
  sh::Ref<HidingCinematic> hidingCinematic;
  sh::Ref<TakePictureCinematic> takePictureCinematic;
  sh::Ref<sh::Transform> playerPosition;
  std::vector<sh::Ref<ToolItem>> toolItems;
  sh::Ref<sh::Collider> toolsTableBounds;
  sh::Ref<sh::Collider> dropNoteBounds;
  sh::Ref<sh::Collider> comeOutOfCloset;
  sh::Ref<sh::Collider> toiletRoomBlock;

  // Made with the controller.
  Injection::Injector injector;
  std::unique_ptr<SaveManager> saveManager;

  // Found at run time.
  sh::Ref<PlayerUIController> playerUIController;
  sh::Ref<PlayerBehaviour> player;
  sh::Ref<Inventory> playerInventory;
  sh::Ref<PhraseContainer> phraseContainer;
  sh::Ref<EMFReader> emfReader;
  sh::Ref<Note> note;
  sh::Ref<PhotoCamera> photoCamera;
  sh::Ref<LeaveGame> leaveGamePanel;  // the truck's door panel
  sh::Ref<TutorialCursor> tutorialCursor;
  sh::Ref<DashboardController> dashboardController;

  // Completes the current step when it is exactly of type T; anything else is a stray and ignored.
  template <typename T>
  void CompleteStep() {
    CompleteStep(std::type_index(typeid(T)));
  }
  void CompleteStep(std::type_index stepType);
  // Highlight on or off: the renderer's materials become [its first, highlightedMaterial] or [its
  // first]. The renderer is the first one in the children with `isMeshChildren`, else the object's.
  void SetObjectBlinding(sh::GameObject* targetObject, bool isMeshChildren, bool isBlinding);
  // The journal's first opening: the guide takes the open journal through the evidence.
  void FirstDashboardOpen();
  // A revived player sees and stands as the living do again: the scene's fog as it began, the
  // player's layer (death left the spectator's).
  void RestoreLivingView(PlayerBehaviour& revived);

  // The queue as it stands: the stage last run (-1 before the first), its item, whether it ended.
  int Stage() const { return stage_; }
  const TutorialQueueItem* Current() const { return hasCurrent_ ? &current_ : nullptr; }
  bool QueueEnded() const { return ended_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  sh::Routine IStart();
  sh::Routine IQueueMachine();
  // Runs the next stage's actions and takes what it yields.
  void AdvanceQueue();
  TutorialQueueItem RunStage(int stage);
  TutorialQueueItem StagesToTheHunt(int stage);
  TutorialQueueItem StagesFromTheHunt(int stage);

  // The waiting routines.
  sh::Routine IWaitForEMFTaken();
  sh::Routine IWaitForFindingGhost();
  sh::Routine IWaitForPlayerIsNearToolTable();
  sh::Routine IWaitForPlayerWithNoteInGhostRoom();
  sh::Routine IFirstPhraseSaid();
  sh::Routine IWaitForSeeTheNoteEvidence();
  sh::Routine IWaitForComeOutOfCloset();
  sh::Routine IWaitForTakingCamera();
  sh::Routine IWaitForCallingGhostWithCamera();
  sh::Routine IWaitForStartLastAttack();
  void FirstPhraseSaid();
  void StartFirstPhrase();
  void SwitchPressedForLastAttack();
  void StartLastAttack();
  void OnEmfEnabled();
  void OnTruckDoorsOpened();
  void OnGoneHome();
  void OnEvidenceMarked();

  // Small shared acts of the stages.
  void ReportMissingParts();
  void Wire();
  void PrepareTools();
  void OpenWelcome();
  void SpawnPlayer();
  void FindTools();
  void PointAt(const sh::Button* button, int secondsDelay);
  void StopCursor();
  void ShowButton(sh::Button* button, bool shown);
  void SetZoneActive(sh::Collider* zone, bool active);
  bool PlayerInside(const sh::Collider* zone) const;
  bool PlayerAndGhostInOneRoom() const;
  ToolItem* CurrentTool() const;
  void Prompt(const std::string& text);
  void GhostOperatesFirstLightSwitch();
  void SetMainDoorsGhostLock(bool locked);
  void SetTruckPanel(bool highlighted);
  void TuneTheCamera();
  void ClearTruckPanelListeners();
  sh::Button* SwitchButton() const;
  sh::Button* PhraseButton(int index) const;

  struct Fog {
    sh::Ref<sh::RenderSettings> settings;
    sh::Color color;
    float endDistance = 0.f;
    float density = 0.f;
  };
  std::vector<Fog> livingFog_;
  TutorialQueueItem current_;
  bool hasCurrent_ = false;
  bool queueCreated_ = false;  // once the welcome window closed
  bool ended_ = false;
  int stage_ = -1;
};
