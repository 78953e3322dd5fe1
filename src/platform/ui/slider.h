#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the slider (or by
// code). With whole numbers the value is rounded to the nearest integer (halves to even). Changes
// raise onValueChanged. The fill rectangle stretches to the value and the handle sits at it.

#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace sh {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
  static constexpr std::array names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

class Slider : public Selectable, public PointerMoveHandler {
  SH_CLASS(Slider, Selectable)

 public:
  UiEvent<float> onValueChanged;

  float Value() const { return Clamped(value_); }
  // Clamped to the range (and rounded with whole numbers); raises onValueChanged when it changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  void SetRange(float min, float max);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  // 0 at the minimum, 1 at the maximum.
  float NormalizedValue() const;

  void ApplyLook() override;
  void OnPointerPress(const PointerEvent& event) override;
  void OnPointerMove(const PointerEvent& event) override;

 private:
  float Clamped(float value) const;
  void SetFromPointer(const PointerEvent& event);
  void UpdateVisuals();

  float minValue_ = 0.f;
  float maxValue_ = 1.f;
  bool wholeNumbers_ = false;
  float value_ = 0.f;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
};

}  // namespace sh
