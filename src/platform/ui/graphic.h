#pragma once
// The base of everything a canvas draws: a colour, whether presses can land on it (a raycast
// target), and the quads it draws for its rectangle. Controls lay a tint over it for their looks.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/ui/ui_types.h"

namespace sh {

class RectTransform;
class UiQuadSink;

class Graphic : public Behaviour {
  SH_CLASS(Graphic, Behaviour)

 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }
  // A control's look (normal, highlighted, pressed, disabled) multiplies the colour.
  Color Tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }

  // Appends this graphic's quads for `rect` (its RectTransform's rectangle, in its own space).
  virtual void Populate(UiQuadSink& sink, const UiRect& rect) { (void)sink, (void)rect; }

 protected:
  Color color_{1.f};
  bool raycastTarget_ = true;

 private:
  Color tint_{1.f};
};

}  // namespace sh
