#pragma once
// The truck's door panel, used twice a mission. The first use opens the rear doors so the players
// can take their equipment; the second closes them, starts the motor, puts up the barrier that keeps
// players in the truck and, once the doors are shut, opens the results on every peer. A use arrives
// on every peer as the panel's SyncAction; while the doors move the panel ignores uses.

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "location/interactable_object.h"
#include "platform/core/routine.h"

class WindowsManager;

class LeaveGame : public InteractableObject {
  SH_CLASS(LeaveGame, InteractableObject)

  static constexpr float kOpenAngle = 110.f;
  static constexpr float kPauseSeconds = 3.f;  // real time, after the doors stop

  sh::Event<> onTogled;  // every accepted use

  // Authored.
  sh::Ref<sh::AudioSource> truckAudioSource;
  sh::Ref<sh::GameObject> truckDoor;
  sh::Ref<sh::GameObject> truckDoorMirrored;
  sh::Ref<sh::GameObject> enterBlockCollider;

  sh::Ref<WindowsManager> windowsManager;  // found when the panel starts
  int useCount = 0;
  bool cooldown = false;

  bool isLocked() const override;
  std::string objectName() const override;
  void Action(bool ghost) override;

 protected:
  void Start() override;

 private:
  sh::Routine IDoorSequence();
  void SetDoors(const glm::quat& door, const glm::quat& mirrored);

  sh::RoutineHandle sequence_;
};
