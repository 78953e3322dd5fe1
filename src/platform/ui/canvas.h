#pragma once
// The root of a screen UI: it scales a reference resolution (1920 x 1080 by default) to the window
// and lays its tree out over the whole window. Canvases draw in order of sortingOrder (then the order
// they were enabled); inside one, by hierarchy and sibling index. A canvas below another is part of it.
//
// The canvas drives its own Transform so that the UI's world space is the window in pixels with y
// up: a UI object's world position is where it is on the screen.

#include <glm/vec2.hpp>

#include "platform/core/behaviour.h"
#include "platform/reflect/enum_names.h"

namespace sh {

// How the reference resolution is fitted to the window.
enum class CanvasScaleMode {
  Expand,              // the whole reference fits; the canvas grows along the longer side
  Shrink,              // the reference covers the window; the canvas shrinks along the shorter side
  MatchWidthOrHeight,  // a blend of matching the width (0) and the height (1)
  ConstantPixelSize,   // one canvas unit is one pixel
};

template <>
struct EnumNames<CanvasScaleMode> {
  static constexpr std::array names{"Expand", "Shrink", "MatchWidthOrHeight", "ConstantPixelSize"};
};

class Canvas : public Behaviour {
  SH_CLASS(Canvas, Behaviour)

 public:
  glm::vec2 ReferenceResolution() const { return referenceResolution_; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Window pixels per canvas unit for a window of `windowPixels`.
  float ScaleFactorFor(glm::vec2 windowPixels) const;
  // True when no canvas above this one exists.
  bool IsRoot() const;

  // UI system: fits the canvas to the window (size, position, scale of its root).
  void Drive(glm::vec2 windowPixels);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::vec2 referenceResolution_{1920.f, 1080.f};
  CanvasScaleMode scaleMode_ = CanvasScaleMode::Expand;
  float matchWidthOrHeight_ = 0.5f;
  int sortingOrder_ = 0;
};

}  // namespace sh
