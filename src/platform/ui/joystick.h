#pragma once
// The on-screen movement stick: a finger pressed on it deflects it by how far it is from the
// middle, up to the stick's radius (half its smaller side), each axis -1..1 and never beyond the unit
// circle. On the desktop, WASD or the arrow keys deflect it too. The handle shows the deflection.

#include <glm/vec2.hpp>

#include "platform/core/behaviour.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"

namespace sh {

enum class JoystickAxes { Both, Horizontal, Vertical };

template <>
struct EnumNames<JoystickAxes> {
  static constexpr std::array names{"Both", "Horizontal", "Vertical"};
};

class Joystick : public Behaviour,
                 public PointerPressHandler,
                 public PointerMoveHandler,
                 public PointerReleaseHandler {
  SH_CLASS(Joystick, Behaviour)

 public:
  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  // The finger's deflection while one holds the stick, else the desktop keys'.
  glm::vec2 Direction() const;
  bool Held() const { return finger_ >= 0; }
  void SetHandle(RectTransform* handle) { handle_ = handle; }

  void OnPointerPress(const PointerEvent& event) override;
  void OnPointerMove(const PointerEvent& event) override;
  void OnPointerRelease(const PointerEvent& event) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Deflect(const PointerEvent& event);
  glm::vec2 Shaped(glm::vec2 raw) const;

  Ref<RectTransform> handle_;
  float handleRange_ = 1.f;  // how far the handle travels, in radii
  float deadZone_ = 0.f;     // deflections shorter than this count as none
  JoystickAxes axes_ = JoystickAxes::Both;

  int finger_ = -1;
  glm::vec2 touch_{0.f};
};

}  // namespace sh
