/*
 * Sets up the scene's services, registers them with the injector and opens character creation.
 * Registration comes before Inject, and Inject before Open, so the manager has its dependencies
 * when it opens the window.
 */
#include "flow/character_menu_initer.h"

#include "platform/core/runtime.h"

SH_DESCRIBE(CharacterMenuIniter) { SH_FIELD(windowsManager); }

void CharacterMenuIniter::Start() {
  canvas = GetComponent<sh::Canvas>();
  saveManager_ = std::make_unique<SaveManager>(GetRuntime());
  skinDataBase_ = std::make_unique<SkinDataBase>(GetRuntime());
  injector_.Add(&injector_);
  injector_.Add(canvas.Get());
  injector_.Add(windowsManager.Get());
  injector_.Add(skinDataBase_.get());
  injector_.Add(saveManager_.get());
  injector_.Inject(windowsManager.Get());
  windowsManager->Open(WindowType::CreateCharacter);
}
