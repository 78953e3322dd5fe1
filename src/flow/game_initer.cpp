/*
 * Handles the step from application start to the first usable screen. InitGame is static because
 * no scene object exists yet; Start then runs on the object inside the loaded scene. The audio
 * manager is made before the profile check, so both branches have it.
 */
#include "flow/game_initer.h"

#include "core/audio_manager.h"
#include "core/scene_loader.h"
#include "flow/start_screen_initer.h"
#include "persistence/save_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(GameIniter) { SH_FIELD(startScreen); }

bool GameIniter::InitGame(sh::Runtime& runtime) { return SceneLoader::LoadScene(runtime, firstScene); }

void GameIniter::Start() {
  EnsureAudioManager();
  SaveManager saveManager(GetRuntime());
  if (!saveManager.playerDataExists()) {
    GetRuntime().Log().Info("GameIniter: no saved profile; a new player creates a character first");
    SceneLoader::LoadScene(GetRuntime(), characterScene);
    return;
  }
  // The profile goes back in just as it was read: the call is made for the publishing.
  saveManager.SetPlayerData(saveManager.GetPlayerData(), false);
  saveManager.LoadGhosts();
  if (startScreen) {
    startScreen->Init();
  } else {
    GetRuntime().Log().Error("GameIniter '{0}': no StartScreenIniter assigned", Name());
  }
}

// One manager for the whole game: it survives scene changes, so only the first visit makes it.
void GameIniter::EnsureAudioManager() {
  // Either check is enough to skip creation.
  if (AudioManager::instance(GetRuntime()) || GetScene().FindObjectOfType<AudioManager>(true)) return;
  GetScene().CreateGameObject("AudioManager").AddComponent<AudioManager>();
}
