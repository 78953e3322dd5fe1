#pragma once
// The tutorial's scripted hunt: walked into, it turns the player to face out of the closet, steps
// them inside, shuts and locks the closet's doors, lets the ghost hunt for five seconds and then
// calls it off.

#include <vector>

#include "tutorial/cinematic.h"

class Door;
class Ghost;
class TutorialController;

class HidingCinematic : public Cinematic {
  SH_CLASS(HidingCinematic, Cinematic)

  // Injected.
  sh::Ref<Ghost> ghost;
  sh::Ref<TutorialController> tutorialController;

  // Authored.
  sh::Ref<sh::GameObject> wardrobe;
  sh::Ref<sh::Transform> point;  // where the player ends up inside, and its facing
  float duration = 1.f;          // seconds per movement phase
  std::vector<sh::Ref<Door>> doors;

 protected:
  sh::Routine ITimeLine(sh::Ref<PlayerController> controller) override;
};
