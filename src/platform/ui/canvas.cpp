/*
 * Fits a canvas to the window: ScaleFactorFor gives the pixels per canvas unit, and Drive writes
 * the size, position and scale that make world space equal window pixels. Canvases register with
 * the UI system while enabled.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace sh {

SH_DESCRIBE(Canvas) {
  d.Field("referenceResolution", &Canvas::referenceResolution_);
  d.Field("scaleMode", &Canvas::scaleMode_);
  d.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_);
  d.Field("sortingOrder", &Canvas::sortingOrder_);
}

float Canvas::ScaleFactorFor(glm::vec2 window) const {
  const glm::vec2 reference = glm::max(referenceResolution_, glm::vec2(1.f));
  // Both sides are at least 1, so the ratio stays positive for the logarithms and for the division
  // in Drive. A 1280 x 1080 window against 1920 x 1080 gives 0.667 and 1: Expand takes the first,
  // Shrink the second.
  const glm::vec2 ratio = glm::max(window, glm::vec2(1.f)) / reference;
  switch (scaleMode_) {
    case CanvasScaleMode::Expand: return std::min(ratio.x, ratio.y);
    case CanvasScaleMode::Shrink: return std::max(ratio.x, ratio.y);
    case CanvasScaleMode::MatchWidthOrHeight: {
      // Blended in log space, so a window twice as wide and half as high scales by 1 at 0.5.
      const float match = std::clamp(matchWidthOrHeight_, 0.f, 1.f);
      return std::exp2(std::log2(ratio.x) * (1.f - match) + std::log2(ratio.y) * match);
    }
    case CanvasScaleMode::ConstantPixelSize: return 1.f;
  }
  return 1.f;
}

bool Canvas::IsRoot() const {
  // The search starts at the parent, as from here it would find this canvas itself.
  const Transform* parent = GetTransform().Parent();
  return !parent || !parent->GetGameObject().GetComponentInParent<Canvas>(true);
}

void Canvas::Drive(glm::vec2 window) {
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) rect = &GetGameObject().AddComponent<RectTransform>();
  const float scale = ScaleFactorFor(window);
  rect->SetDrivenByCanvas(true);
  rect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
  // In canvas units: a 2560 x 1440 window at scale 1.333 is 1920 x 1080.
  rect->SetSizeDelta(window / scale);
  Transform& t = GetTransform();
  // Placing the pivot at its share of the window puts the lower left corner at (0, 0).
  t.SetPositionAndRotation({rect->Pivot() * window, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
  t.SetLocalScale({scale, scale, 1.f});
}

void Canvas::OnEnable() { UiSystem::Of(GetRuntime()).AddCanvas(*this); }
void Canvas::OnDisable() { UiSystem::Of(GetRuntime()).RemoveCanvas(*this); }

}  // namespace sh
