/*
 * Stops game time while the death window is up and undoes the death when the window closes. Show
 * looks up the cinematic that the revival later runs again, and Close finishes the whole revival
 * before handing over to the base window. Both ways out of the revival, with a player or without
 * one, set the time scale back to 1, so closing does not leave the world frozen.
 */
#include "tutorial/tutorial_revive.h"

#include "ghost/ghost.h"
#include "ghost/ghost_sync.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "player/player_behaviour.h"
#include "player/player_controller.h"
#include "player/player_ui.h"
#include "player/player_ui_controller.h"
#include "tools/inventory.h"
#include "tools/photo_camera.h"
#include "tutorial/take_picture_cinematic.h"
#include "tutorial/tutorial_controller.h"

SH_DESCRIBE(TutorialRevive) {
  SH_INJECT(inventory);
  SH_INJECT(playerUIController);
  SH_INJECT(ghost);
}

void TutorialRevive::Show(const std::any& data) {
  Window::Show(data);
  playerController = GetScene().FindObjectOfType<PlayerController>(true);
  takePictureCinematic = GetScene().FindObjectOfType<TakePictureCinematic>(true);
  if (ghost && ghost->ghostSync) ghost->ghostSync->StopSound();
  GetRuntime().Time().SetTimeScale(0.f);
}

void TutorialRevive::Close() {
  RevivePlayer();
  Window::Close();
}

void TutorialRevive::RevivePlayer() {
  sh::Scene& scene = GetScene();
  // The player is reached through the inventory's own object, so a missing inventory and a missing
  // component end in the same error branch.
  PlayerBehaviour* player = inventory ? inventory->GetComponent<PlayerBehaviour>() : nullptr;
  if (!player) {
    GetRuntime().Log().Error("TutorialRevive: there is no player to bring back");
    GetRuntime().Time().SetTimeScale(1.f);
    return;
  }
  player->isDead = false;
  if (player->playerDeadSkin) scene.Destroy(*player->playerDeadSkin);
  if (TutorialController* tutorial = scene.FindObjectOfType<TutorialController>()) tutorial->RestoreLivingView(*player);
  inventory->SetEnabled(true);
  if (PhotoCamera* camera = scene.FindObjectOfType<PhotoCamera>()) inventory->TryPickUp(camera);
  // The earlier run's routines stop here, before Activate(true) below, so they cannot carry on
  // beside the new run.
  if (takePictureCinematic) takePictureCinematic->StopAllRoutines();
  GetRuntime().Time().SetTimeScale(1.f);
  PlayerUI* ui = playerUIController ? playerUIController->playerUI.Get() : nullptr;
  if (ui && ui->useButton) ui->useButton->GetGameObject().SetActive(false);
  if (takePictureCinematic && takePictureCinematic->GetSpawnPoint())
    player->GetTransform().SetPosition(takePictureCinematic->GetSpawnPoint()->Position());
  // The list is reached through the runtime, so it is emptied even when no camera was found above.
  PhotoCamera::photos(GetRuntime()).clear();
  if (takePictureCinematic) takePictureCinematic->Activate(true);
  player->SetFlashLight();
}
