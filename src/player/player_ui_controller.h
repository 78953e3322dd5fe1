#pragma once
// The tutorial's additions to the HUD: an animated task line (fades out, grows back in at the
// centre, shrinks and slides to its place) and a prompt line that fades in, holds and fades out.
// Both run in real time, so they play on while the tutorial pauses the game.

#include <string>

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

class PlayerUI;

class PlayerUIController : public sh::Behaviour {
  SH_CLASS(PlayerUIController, sh::Behaviour)

  sh::Ref<sh::Text> taskView;
  sh::Ref<PlayerUI> playerUI;
  sh::Ref<sh::Text> extraPrompts;
  glm::vec3 taskViewPosition{0.f};  // the task line's resting local position
  glm::vec3 encreasedScale{1.75f, 1.75f, 1.f};
  sh::Ref<sh::CanvasGroup> taskViewCanvasGroup;
  sh::Ref<sh::CanvasGroup> extraPromptsCanvasGroup;
  sh::Ref<sh::GameObject> tutorialCursor;

  // Takes the HUD on this object and its lines; hides the flash-light and settings buttons.
  void Init();
  // Replaces a running task animation.
  void UpdateTask(const std::string& task);
  // Replaces a running prompt animation.
  void SetPrompt(const std::string& promptText, sh::Color textColor);
  // Shows the tutorial's pointer over `target` (null hides it).
  void PointCursorAt(const sh::Transform* target);

  bool TaskAnimating() const { return static_cast<bool>(task_); }
  bool PromptAnimating() const { return static_cast<bool>(prompt_); }

 private:
  sh::Routine ITask(std::string task);
  sh::Routine IPrompt(std::string promptText, sh::Color textColor);
  float RealDelta();

  sh::RoutineHandle task_;
  sh::RoutineHandle prompt_;
};
