#pragma once
// The "CharacterMenu" scene's bootstrap (first start only): wires the scene and opens the window in
// which the new player names a character and picks a skin.

#include <memory>

#include "core/injector.h"
#include "core/windows_manager.h"
#include "flow/skin_data.h"
#include "persistence/save_manager.h"
#include "platform/core/behaviour.h"
#include "platform/ui/canvas.h"

class CharacterMenuIniter : public sh::Behaviour {
  SH_CLASS(CharacterMenuIniter, sh::Behaviour)

  // Authored.
  sh::Ref<WindowsManager> windowsManager;
  // The UI canvas on its own object.
  sh::Ref<sh::Canvas> canvas;

 protected:
  void Start() override;

 private:
  Injection::Injector injector_;
  std::unique_ptr<SaveManager> saveManager_;
  std::unique_ptr<SkinDataBase> skinDataBase_;
};
