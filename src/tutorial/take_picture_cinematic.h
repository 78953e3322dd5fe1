#pragma once
// The tutorial's last confrontation: walked into while the ghost hunts, it calls the ghost off,
// staggers the player round to face it, nods the view down and back, asks for the picture and lets
// the ghost come on slowly until the photograph has destroyed it.

#include "platform/core/event.h"
#include "tutorial/cinematic.h"

class Ghost;
class PlayerUIController;
class TutorialController;
class WindowsManager;

class TakePictureCinematic : public Cinematic {
  SH_CLASS(TakePictureCinematic, Cinematic)

  static constexpr float kApproachSpeed = 0.5f;

  // Injected.
  sh::Ref<Ghost> ghost;
  sh::Ref<WindowsManager> windowsManager;
  sh::Ref<PlayerUIController> playerUIController;
  sh::Ref<TutorialController> tutorialController;

  sh::Event<> onStepComplete;

  // Authored.
  sh::Ref<sh::Transform> spawnPoint;  // where a revived player is put
  sh::Ref<sh::Transform> point;       // the first place and facing
  sh::Ref<sh::Transform> point2;      // the second facing
  float duration = 1.f;

  sh::Transform* GetSpawnPoint() const { return spawnPoint.Get(); }

 protected:
  sh::Routine ITimeLine(sh::Ref<PlayerController> controller) override;

 private:
  void OnPictureAsked();
};
