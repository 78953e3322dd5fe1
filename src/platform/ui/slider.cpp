/*
 * Keeps a number within a range, raises an event when it changes, and shows it by moving the
 * anchors of a fill and a handle rectangle. A press or drag becomes a fraction of the slider's
 * length, then a value, and goes through SetValue like a change made by code. ApplyLook repeats
 * the visuals, so a value filled in as a field shows without a setter call.
 */
#include "platform/ui/slider.h"

#include <algorithm>

namespace sh {

SH_DESCRIBE(Slider) {
  d.Field("minValue", &Slider::minValue_);
  d.Field("maxValue", &Slider::maxValue_);
  d.Field("wholeNumbers", &Slider::wholeNumbers_);
  d.Field("value", &Slider::value_);
  d.Field("direction", &Slider::direction_);
  d.Field("fillRect", &Slider::fillRect_);
  d.Field("handleRect", &Slider::handleRect_);
}

float Slider::Clamped(float value) const {
  // The range may run backwards, but std::clamp needs its low bound first.
  const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  float v = std::clamp(value, lo, hi);
  if (wholeNumbers_) v = math::RoundHalfToEven(v);
  return v;
}

void Slider::SetValue(float value) {
  // Compares clamped values: at 1 in a range of 0 to 1, setting 5 raises nothing.
  const float before = Value();
  SetValueWithoutNotify(value);
  if (Value() != before) onValueChanged.Invoke(Value());
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Clamped(value);
  UpdateVisuals();
}

void Slider::SetRange(float min, float max) {
  minValue_ = min;
  maxValue_ = max;
  SetValue(value_);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  SetValue(value_);
}

float Slider::NormalizedValue() const {
  // Equal ends would make InverseLerp divide by zero.
  return maxValue_ == minValue_ ? 0.f : math::InverseLerp(minValue_, maxValue_, Value());
}

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
  const bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (RectTransform* fill = fillRect_.Get()) {
    glm::vec2 min(0.f), max(1.f);
    // At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
    if (reversed)
      min[axis] = 1.f - n;
    else
      max[axis] = n;
    if (fill->AnchorMin() != min || fill->AnchorMax() != max) fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect_.Get()) {
    glm::vec2 min(0.f), max(1.f);
    // Both anchors meet at the value, so along the axis the handle's length comes from its
    // sizeDelta alone; across it the handle stretches with the parent.
    min[axis] = max[axis] = reversed ? 1.f - n : n;
    if (handle->AnchorMin() != min || handle->AnchorMax() != max) handle->SetAnchors(min, max);
  }
}

void Slider::ApplyLook() {
  Selectable::ApplyLook();
  UpdateVisuals();
}

void Slider::SetFromPointer(const PointerEvent& event) {
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect || !IsInteractable()) return;
  const UiRect r = rect->Rect();
  const glm::vec2 local = event.LocalPosition(*rect);
  const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
  const bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  // In a rectangle from -50 to 50, a press at 25 gives 0.75, and so 7.5 in a range of 0 to 10;
  // reversed it gives 2.5.
  float n = r.Size()[axis] > 0.f ? (local[axis] - r.min[axis]) / r.Size()[axis] : 0.f;
  n = std::clamp(reversed ? 1.f - n : n, 0.f, 1.f);
  SetValue(minValue_ + (maxValue_ - minValue_) * n);
}

void Slider::OnPointerPress(const PointerEvent& event) {
  // Must come first: it sets the pressed flag that OnPointerMove tests.
  Selectable::OnPointerPress(event);
  SetFromPointer(event);
}

void Slider::OnPointerMove(const PointerEvent& event) {
  if (IsPressed()) SetFromPointer(event);
}

}  // namespace sh
