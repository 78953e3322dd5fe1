#pragma once
// The tutorial's pointing hand on the HUD: it fades in, glides to the control the player must press
// next, rests, fades out and starts over, until stopped or sent elsewhere. It runs in real time, so
// it keeps pointing while the tutorial has stopped the world.

#include "platform/core/behaviour.h"
#include "platform/ui/canvas_group.h"

class TutorialCursor : public sh::Behaviour {
  SH_CLASS(TutorialCursor, sh::Behaviour)

  sh::Ref<sh::Transform> transform;
  sh::Ref<sh::CanvasGroup> canvasGroup;

  // Takes its own transform and opacity group (adding the group when the cursor has none).
  void Init();
  // Stops any pointing, then points at `targetObject` after `secondsDelay` whole seconds.
  void SetCursorTo(const sh::GameObject* targetObject, int secondsDelay);
  // Hidden at once, back at its resting place.
  void Stop();
  bool IsPointing() const { return static_cast<bool>(pointing_); }

 private:
  sh::Routine IPoint(sh::Ref<const sh::GameObject> target, int secondsDelay);
  float RealDelta();

  sh::RoutineHandle pointing_;
};
