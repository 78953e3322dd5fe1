/*
 * Moves the player into the closet, shuts the doors and lets a short hunt pass. The steps run
 * strictly one after another in ITimeLine: head, position, rotation, doors, hunt. The controller
 * is off while the script moves the body and on again before the hunt, with the doors locked until
 * the hunt is over.
 */
#include "tutorial/hiding_cinematic.h"

#include <algorithm>

#include <glm/common.hpp>

#include "ghost/calm_states.h"
#include "ghost/ghost.h"
#include "ghost/ghost_sync.h"
#include "ghost/hunt_states.h"
#include "location/door.h"
#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "player/player_controller.h"
#include "tutorial/tutorial_controller.h"

SH_DESCRIBE(HidingCinematic) {
  SH_INJECT(ghost);
  SH_INJECT(tutorialController);
  SH_FIELD(wardrobe);
  SH_FIELD(point);
  SH_FIELD(duration);
  SH_FIELD(doors);
}

sh::Routine HidingCinematic::ITimeLine(sh::Ref<PlayerController> controller) {
  // Checked before the controller is disabled, so a failed start leaves the player in control.
  if (!controller || !point) {
    GetRuntime().Log().Error("HidingCinematic '{0}': no player or no place in the closet", Name());
    co_return;
  }
  if (tutorialController) tutorialController->SetObjectBlinding(wardrobe.Get(), true, false);
  sh::Transform& body = controller->GetTransform();
  sh::Transform* head = controller->head.Get();
  controller->SetEnabled(false);
  // Keeps the divisions below from dividing by zero. The duration is that of each phase, so 1 s
  // means about 3 s for head, move and turn together.
  const float phase = std::max(duration, 1e-3f);
  auto dt = [this] { return GetRuntime().Time().DeltaTime(); };

  if (head) {
    const glm::quat from = head->LocalRotation();
    for (float t = 0.f; t < 1.f; t += dt() / phase) {
      head->SetLocalRotation(sh::math::Slerp(from, glm::quat(1.f, 0.f, 0.f, 0.f), t));
      co_await sh::NextFrame();
    }
    // The loop ends without drawing t = 1: with steps of 0.3 the last one drawn is 0.9. This line
    // sets the exact end, as its counterparts do after the next two loops.
    head->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  }
  const glm::vec3 start = body.Position();
  for (float t = 0.f; t < 1.f; t += dt() / phase) {
    body.SetPosition(glm::mix(start, point->Position(), t));
    co_await sh::NextFrame();
  }
  body.SetPosition(point->Position());
  const glm::quat turnFrom = body.Rotation();
  for (float t = 0.f; t < 1.f; t += dt() / phase) {
    body.SetRotation(sh::math::Slerp(turnFrom, point->Rotation(), t));
    co_await sh::NextFrame();
  }
  body.SetRotation(point->Rotation());

  for (const sh::Ref<Door>& door : doors) {
    if (!door) continue;
    if (door->isOpened) door->Action(false);
    door->locked = true;
    // The pause follows each door, so two doors take a second.
    co_await sh::WaitSeconds(0.5f);
  }
  if (tutorialController) tutorialController->CompleteStep<TutorialSteps::TutorialStep>();
  if (controller) {
    // Done before enabling, so the controller starts from the yaw the script gave the body and not
    // from its old angles.
    LookFromHere(*controller);
    controller->SetEnabled(true);
  }
  co_await sh::WaitRealSeconds(1.f);

  if (ghost) ghost->SetState<HuntState>();
  co_await sh::WaitSeconds(5.f);
  if (ghost) {
    // The hunt is ended here after five seconds, and its sound and the players' panic are stopped
    // by separate calls.
    ghost->SetState<IdleState>();
    if (GhostSync* sync = ghost->ghostSync.Get()) {
      sync->StopSound();
      sync->StopPlayersPanic();
    }
  }
  if (tutorialController) tutorialController->CompleteStep<TutorialSteps::HideInCloset>();
  // The doors are unlocked but not opened; that is left to the player.
  for (const sh::Ref<Door>& door : doors) {
    if (door) door->locked = false;
  }
  co_await Cinematic::ITimeLine(controller);
}
