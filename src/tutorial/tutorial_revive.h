#pragma once
// The tutorial's answer to dying: the world stops behind this window, and its button brings the
// player back to life at the start of the last confrontation, holding the camera again.

#include "core/window.h"

class Ghost;
class Inventory;
class PlayerController;
class PlayerUIController;
class TakePictureCinematic;

class TutorialRevive : public Window {
  SH_CLASS(TutorialRevive, Window)

  // Injected.
  sh::Ref<Inventory> inventory;
  sh::Ref<PlayerUIController> playerUIController;
  sh::Ref<Ghost> ghost;

  // Found on show.
  sh::Ref<PlayerController> playerController;
  sh::Ref<TakePictureCinematic> takePictureCinematic;

  void Show(const std::any& data) override;
  sh::Button* _closeButton() const { return closeButton.Get(); }
  void Close() override;

 private:
  void RevivePlayer();
};
