#pragma once
// One line of the mission's results: what it is about, what the player got, and a mark saying
// whether the player got it right.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

class ResultLine : public sh::Behaviour {
  SH_CLASS(ResultLine, sh::Behaviour)

  // Authored.
  sh::Ref<sh::Text> titleText;
  sh::Ref<sh::Text> titleDesriptionText;
  sh::Ref<sh::GameObject> complete;
  sh::Ref<sh::GameObject> notComplete;

  void Init(const std::string& title, const std::string& titleDescription, bool isComplete);
  bool IsComplete() const { return isComplete_; }

 private:
  bool isComplete_ = false;
};
