/*
 * Starts a scripted moment, either at once or when the player walks into the trigger. Both ways
 * meet in Play, which runs the class's own ITimeLine; the base version, awaited last by a derived
 * one, raises OnComplete.
 */
#include "tutorial/cinematic.h"

#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "player/player_controller.h"

SH_DESCRIBE(Cinematic) {}

void Cinematic::Start() {
  trigger = GetComponent<sh::Collider>();
  if (trigger) trigger->SetEnabled(false);
}

void Cinematic::Activate(bool force) {
  if (force) {
    if (PlayerController* controller = GetScene().FindObjectOfType<PlayerController>()) {
      Play(*controller);
    } else {
      GetRuntime().Log().Error("Cinematic '{0}': no player to play for", Name());
    }
    return;
  }
  if (!trigger) trigger = GetComponent<sh::Collider>();
  if (trigger) {
    trigger->SetEnabled(true);
  } else {
    GetRuntime().Log().Error("Cinematic '{0}' has no trigger zone", Name());
  }
}

void Cinematic::OnTriggerEnter(sh::Collider& other) {
  // The collider's enabled flag doubles as the armed state.
  if (!trigger || !trigger->Enabled()) return;
  PlayerController* controller = other.GetComponent<PlayerController>();
  if (!controller) return;
  // Disarmed before playing, so a second entry cannot start the moment again.
  trigger->SetEnabled(false);
  Play(*controller);
}

void Cinematic::Play(PlayerController& controller) {
  playing_ = StartRoutine(ITimeLine(sh::Ref<PlayerController>(&controller)));
}

sh::Routine Cinematic::ITimeLine(sh::Ref<PlayerController> controller) {
  (void)controller;
  co_await sh::NextFrame();
  OnComplete.Raise();
}

void Cinematic::LookFromHere(PlayerController& controller) {
  const glm::vec3 angles = sh::math::QuatToEuler(controller.GetTransform().Rotation());
  // Brings the yaw into the signed range: 350 becomes -10, while 180 stays.
  const float yaw = angles.y > 180.f ? angles.y - 360.f : angles.y;
  // Current and target angles are set together, so no old difference is left to turn through.
  controller.Xrotation = controller.targetXrotation = yaw;
  controller.Yrotation = controller.targetYrotation = 0.f;
}
