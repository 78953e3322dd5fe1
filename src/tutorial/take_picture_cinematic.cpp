/*
 * Runs the camera confrontation as one coroutine: it calms the ghost, moves and turns the player
 * over two timed loops with the controller disabled, opens the picture window and then waits for
 * the ghost's death. The window's close button resumes the hunt through OnPictureAsked, a callback
 * beside the coroutine, which itself waits on the death and not on the click. One tutorial step is
 * completed at the start and another after the death, and the base class's timeline runs last.
 */
#include "tutorial/take_picture_cinematic.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "core/window.h"
#include "core/windows_manager.h"
#include "ghost/calm_states.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/hunt_states.h"
#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "player/player_behaviour.h"
#include "player/player_controller.h"
#include "player/player_ui.h"
#include "player/player_ui_controller.h"
#include "tutorial/tutorial_controller.h"

SH_DESCRIBE(TakePictureCinematic) {
  SH_INJECT(ghost);
  SH_INJECT(windowsManager);
  SH_INJECT(playerUIController);
  SH_INJECT(tutorialController);
  SH_FIELD(spawnPoint);
  SH_FIELD(point);
  SH_FIELD(point2);
  SH_FIELD(duration);
}

namespace {
const glm::quat kStraight{1.f, 0.f, 0.f, 0.f};
}

sh::Routine TakePictureCinematic::ITimeLine(sh::Ref<PlayerController> controller) {
  sh::Log& log = GetRuntime().Log();
  if (!controller || !point || !point2 || !ghost) {
    log.Error("TakePictureCinematic '{0}': no player, ghost or place to face", Name());
    co_return;
  }
  // The ghost's brain goes when it dies; its network side stays and tells of the death.
  const sh::Ref<GhostSync> sync = ghost->ghostSync;
  ghost->SetState<IdleState>();
  if (tutorialController) tutorialController->CompleteStep<TutorialSteps::CallTheGhostWithCamera>();

  sh::Transform& body = controller->GetTransform();
  sh::Transform* head = controller->head.Get();
  controller->SetEnabled(false);
  const glm::quat headFrom = head ? head->LocalRotation() : kStraight;
  const glm::quat bodyFrom = body.Rotation();
  const glm::vec3 start = body.Position();
  // The point's rotation is turned half round the vertical axis, so the player ends the walk
  // looking against the point's own forward direction.
  const glm::quat facing = point->Rotation() * sh::math::AngleAxis(180.f, glm::vec3(0.f, 1.f, 0.f));
  const glm::vec3 target = point->Position();
  // The floor keeps the division by phase finite when duration is authored as zero or less.
  const float phase = std::max(duration, 1e-3f);
  auto dt = [this] { return GetRuntime().Time().DeltaTime(); };

  for (float t = 0.f; t < 1.f; t += dt() / phase) {
    // Both turns finish in the first third of the walk: 3t reaches 1 at t = 1/3, and the clamp
    // holds them there while the position goes on to t = 1.
    if (head) head->SetLocalRotation(sh::math::Slerp(headFrom, kStraight, std::clamp(3.f * t, 0.f, 1.f)));
    body.SetRotation(sh::math::Slerp(bodyFrom, facing, std::clamp(3.f * t, 0.f, 1.f)));
    // The sway reaches 0.2 units sideways and 0.1 upward. It is added to a freshly interpolated
    // position each frame, so it never accumulates.
    const glm::vec3 stagger = (2.f * body.Right() * std::sin(10.f * t) + body.Up() * std::sin(20.f * t)) / 10.f;
    body.SetPosition(glm::mix(start, target, std::clamp(t, 0.f, 1.f)) + stagger);
    co_await sh::NextFrame();
  }
  body.SetRotation(facing);
  if (head) head->SetLocalRotation(kStraight);

  // The doubled rate makes this turn take half a phase, 0.5 seconds when duration is 1.
  for (float t = 0.f; t < 1.f; t += dt() / phase * 2.f) {
    const glm::quat turned = sh::math::Slerp(facing, point2->Rotation(), t);
    const glm::vec3 side = turned * glm::vec3(1.f, 0.f, 0.f);
    // The nod follows half a sine wave: no tilt at t = 0, 25 degrees at t = 0.5 and nearly none at
    // t = 1. Its axis is the turned body's side in world space, hence the multiplication from the
    // left.
    body.SetRotation(sh::math::AngleAxis(25.f * std::sin(3.14f * t), side) * turned);
    co_await sh::NextFrame();
  }
  // The loop's last frame falls short of t = 1, so the exact rotation is set here.
  body.SetRotation(point2->Rotation());

  onStepComplete.Raise();
  auto* ask = windowsManager ? dynamic_cast<PromptWindow*>(windowsManager->Open(WindowType::TakeThePicture)) : nullptr;
  if (ask && ask->_closeButton()) {
    ask->_closeButton()->onClick.AddListener(this, &TakePictureCinematic::OnPictureAsked);
  } else {
    log.Error("TakePictureCinematic: the picture window has no close button");
  }
  co_await sh::WaitRealSeconds(0.1f);

  if (ghost->presenter && ghost->presenter->agent) ghost->presenter->agent->SetSpeed(kApproachSpeed);
  // The wait is named: a lambda that holds a Ref and is a temporary of the co_await itself is
  // destroyed twice by GCC 12, which releases the ghost sync's shared record one time too many.
  auto ghostDead = sh::WaitUntil([sync] { return sync && sync->isDead; });
  co_await ghostDead;

  // The wait can span many frames, so the player is checked again before use.
  if (!controller) co_return;
  controller->GetTransform().SetRotation(point->Rotation());
  LookFromHere(*controller);
  controller->SetEnabled(true);
  if (auto* player = controller->GetComponent<PlayerBehaviour>()) player->StopPanic();
  if (tutorialController) tutorialController->CompleteStep<TutorialSteps::KillTheGhost>();
  co_await Cinematic::ITimeLine(controller);
}

void TakePictureCinematic::OnPictureAsked() {
  PlayerUI* ui = playerUIController ? playerUIController->playerUI.Get() : nullptr;
  if (ui && ui->useButton) ui->useButton->GetGameObject().SetActive(true);
  if (ghost) ghost->SetState<HuntState>();
}
