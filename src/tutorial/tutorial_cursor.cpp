/*
 * Animates the tutorial's pointing cursor with a single routine whose handle is kept in pointing_.
 * SetCursorTo replaces that routine and Stop ends it and hides the cursor, while IPoint plays one
 * gesture and then starts its own successor. Init must have run before IPoint, which uses the
 * transform and opacity group unchecked.
 */
#include "tutorial/tutorial_cursor.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/core/game_time.h"
#include "platform/core/runtime.h"

SH_DESCRIBE(TutorialCursor) {}

namespace {
constexpr int kFrontOfSiblings = 1000;
}

// Unscaled time keeps the fades and the glide moving when the game's time scale is zero.
float TutorialCursor::RealDelta() { return GetRuntime().Time().UnscaledDeltaTime(); }

void TutorialCursor::Init() {
  transform = &GetTransform();
  canvasGroup = GetComponent<sh::CanvasGroup>();
  if (!canvasGroup) canvasGroup = &GetGameObject().AddComponent<sh::CanvasGroup>();
  canvasGroup->SetAlpha(0.f);
}

void TutorialCursor::SetCursorTo(const sh::GameObject* targetObject, int secondsDelay) {
  // A caller that skipped Init is covered here.
  if (!transform) Init();
  // The old routine is stopped first, or two would set position and opacity against each other.
  if (pointing_) StopRoutine(pointing_);
  if (!targetObject) return;
  // The HUD hides its cursor object between uses; the pointing needs it live.
  if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
  pointing_ = StartRoutine(IPoint(sh::Ref<const sh::GameObject>(targetObject), secondsDelay));
}

void TutorialCursor::Stop() {
  if (pointing_) StopRoutine(pointing_);
  if (canvasGroup) canvasGroup->SetAlpha(0.f);
  if (transform) transform->SetLocalPosition(glm::vec3(0.f));
}

sh::Routine TutorialCursor::IPoint(sh::Ref<const sh::GameObject> target, int secondsDelay) {
  transform->SetSiblingIndex(kFrontOfSiblings);
  transform->SetLocalPosition(glm::vec3(0.f));
  if (secondsDelay > 0) co_await sh::WaitRealSeconds(static_cast<float>(secondsDelay));
  for (float i = 0.f; i < 1.f; i += RealDelta()) {
    canvasGroup->SetAlpha(std::clamp(i, 0.f, 1.f));
    co_await sh::NextFrame();
  }
  canvasGroup->SetAlpha(1.f);
  if (!target) co_return;
  const glm::vec3 from = transform->Position();
  for (float t = 0.f; t < 1.f; t += RealDelta()) {
    if (!target) co_return;
    // The target's position is read anew each frame, so a control that moves during the glide is
    // followed.
    transform->SetPosition(glm::mix(from, target->GetTransform().Position(), std::clamp(t, 0.f, 1.f)));
    co_await sh::NextFrame();
  }
  if (!target) co_return;
  transform->SetPosition(target->GetTransform().Position());
  co_await sh::WaitRealSeconds(1.f);
  for (float t = 0.f; t < 1.f; t += RealDelta()) {
    canvasGroup->SetAlpha(1.f - std::clamp(t, 0.f, 1.f));
    co_await sh::NextFrame();
  }
  canvasGroup->SetAlpha(0.f);
  // The gesture repeats: a fresh routine, so this one's frame ends here.
  pointing_ = StartRoutine(IPoint(target, 1));
}
