/*
 * Animates two text lines borrowed from the PlayerUI on the same object. Init copies the
 * references, so it must run first: without them both animations end at once. UpdateTask and
 * SetPrompt each keep a routine handle, replacing their own running animation and leaving the
 * other's alone, and RealDelta drives the fades of both.
 */
#include "player/player_ui_controller.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/core/runtime.h"
#include "player/player_ui.h"

SH_DESCRIBE(PlayerUIController) {}

namespace {
constexpr float kStepSeconds = 1.f;

// Adds a canvas group where the object has none, so the fades have an alpha to work on.
sh::CanvasGroup& GroupOn(sh::GameObject& object) {
  if (sh::CanvasGroup* group = object.GetComponent<sh::CanvasGroup>()) return *group;
  return object.AddComponent<sh::CanvasGroup>();
}
}  // namespace

float PlayerUIController::RealDelta() { return GetRuntime().Time().UnscaledDeltaTime(); }

void PlayerUIController::Init() {
  playerUI = GetComponent<PlayerUI>();
  if (!playerUI) {
    GetRuntime().Log().Error("PlayerUIController '{0}' has no PlayerUI beside it", Name());
    return;
  }
  // ITask applies this to the line as a local position, so the marker and the line need the same
  // parent space to coincide.
  if (playerUI->taskViewPosition) taskViewPosition = playerUI->taskViewPosition->LocalPosition();
  taskView = playerUI->taskView;
  if (taskView) {
    taskViewCanvasGroup = &GroupOn(taskView->GetGameObject());
    taskView->GetGameObject().SetActive(true);
  }
  extraPrompts = playerUI->extraPrompts;
  if (extraPrompts) extraPromptsCanvasGroup = &GroupOn(extraPrompts->GetGameObject());
  tutorialCursor = playerUI->tutorialCursor;
  if (tutorialCursor) tutorialCursor->SetActive(false);
  if (playerUI->flashLightButton) playerUI->flashLightButton->GetGameObject().SetActive(false);
  if (playerUI->settingsButton) playerUI->settingsButton->GetGameObject().SetActive(false);
}

void PlayerUIController::UpdateTask(const std::string& task) {
  // Two task routines at once would both write the line's alpha, scale and position.
  if (task_) StopRoutine(task_);
  task_ = StartRoutine(ITask(task));
}

void PlayerUIController::SetPrompt(const std::string& promptText, sh::Color textColor) {
  if (prompt_) StopRoutine(prompt_);
  prompt_ = StartRoutine(IPrompt(promptText, textColor));
}

// Places the pointer once; it does not follow a target that moves later.
void PlayerUIController::PointCursorAt(const sh::Transform* target) {
  if (!tutorialCursor) return;
  tutorialCursor->SetActive(target != nullptr);
  if (target) tutorialCursor->GetTransform().SetPosition(target->Position());
}

sh::Routine PlayerUIController::ITask(std::string task) {
  if (!taskView || !taskViewCanvasGroup) co_return;
  sh::Transform& line = taskView->GetTransform();
  sh::CanvasGroup& group = *taskViewCanvasGroup;
  for (float alpha = 1.f; alpha > 0.f; alpha -= RealDelta()) {
    group.SetAlpha(alpha);
    co_await sh::NextFrame();
  }
  group.SetAlpha(0.f);
  // The jump to the centre and the change of text happen at alpha 0, so neither is seen.
  line.SetLocalPosition(glm::vec3(0.f));
  taskView->SetText(task);
  for (float t = 0.f; t < kStepSeconds; t += RealDelta()) {
    group.SetAlpha(t / kStepSeconds);
    line.SetLocalScale(glm::mix(glm::vec3(1.f), encreasedScale, t / kStepSeconds));
    co_await sh::NextFrame();
  }
  // The loop stops before it draws the full value, so the exact end is set here.
  group.SetAlpha(1.f);
  line.SetLocalScale(encreasedScale);
  for (float t = 0.f; t < kStepSeconds; t += RealDelta()) {
    // Runs at twice the pace: at t = 0.25 the scale is halfway, 1.375, and from 0.5 on the line
    // rests at normal size.
    line.SetLocalScale(glm::mix(encreasedScale, glm::vec3(1.f), std::min(1.f, 2.f * t / kStepSeconds)));
    co_await sh::NextFrame();
  }
  line.SetLocalScale(glm::vec3(1.f));
  const glm::vec3 from = line.LocalPosition();
  for (float t = 0.f; t < kStepSeconds; t += RealDelta()) {
    line.SetLocalPosition(glm::mix(from, taskViewPosition, t / kStepSeconds));
    co_await sh::NextFrame();
  }
  line.SetLocalPosition(taskViewPosition);
}

sh::Routine PlayerUIController::IPrompt(std::string promptText, sh::Color textColor) {
  if (!extraPrompts || !extraPromptsCanvasGroup) co_return;
  sh::CanvasGroup& group = *extraPromptsCanvasGroup;
  // Starting from the present alpha lets an interrupted prompt fade on without a jump; at 0 the
  // loop is skipped and the new text comes at once.
  for (float alpha = group.Alpha(); alpha > 0.f; alpha -= RealDelta()) {
    group.SetAlpha(alpha);
    co_await sh::NextFrame();
  }
  group.SetAlpha(0.f);
  extraPrompts->SetText(promptText);
  extraPrompts->SetColor(textColor);
  for (float t = 0.f; t < kStepSeconds; t += RealDelta()) {
    group.SetAlpha(t / kStepSeconds);
    co_await sh::NextFrame();
  }
  group.SetAlpha(1.f);
  co_await sh::WaitRealSeconds(3.f);
  for (float t = 0.f; t < kStepSeconds; t += RealDelta()) {
    group.SetAlpha(1.f - t / kStepSeconds);
    co_await sh::NextFrame();
  }
  group.SetAlpha(0.f);
}
