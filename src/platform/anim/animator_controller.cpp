/*
 * Describes the controller and its records to the reflection layer field by field, and looks
 * states and parameters up by name. A lookup walks its vector from the front and answers an index,
 * so with duplicate names the first one wins, and a missing name gives -1. Since the Add methods
 * append, indices handed out earlier keep their meaning.
 */
#include "platform/anim/animator_controller.h"

namespace sh {

SH_DESCRIBE(AnimatorParameter) {
  d.Field("name", &AnimatorParameter::name);
  d.Field("type", &AnimatorParameter::type);
  d.Field("defaultValue", &AnimatorParameter::defaultValue);
}

SH_DESCRIBE(AnimatorCondition) {
  d.Field("parameter", &AnimatorCondition::parameter);
  d.Field("mode", &AnimatorCondition::mode);
  d.Field("threshold", &AnimatorCondition::threshold);
}

SH_DESCRIBE(AnimatorState) {
  d.Field("name", &AnimatorState::name);
  d.Field("clip", &AnimatorState::clip);
  d.Field("speed", &AnimatorState::speed);
}

SH_DESCRIBE(AnimatorTransition) {
  d.Field("from", &AnimatorTransition::from);
  d.Field("to", &AnimatorTransition::to);
  d.Field("conditions", &AnimatorTransition::conditions);
  d.Field("hasExitTime", &AnimatorTransition::hasExitTime);
  d.Field("exitTime", &AnimatorTransition::exitTime);
  d.Field("duration", &AnimatorTransition::duration);
  d.Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

SH_DESCRIBE(AnimatorController) {
  d.Field("parameters", &AnimatorController::parameters_);
  d.Field("states", &AnimatorController::states_);
  d.Field("transitions", &AnimatorController::transitions_);
  d.Field("defaultState", &AnimatorController::defaultState_);
}

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::DefaultState() const {
  // A default name that matches no state falls back just as an empty one does. With states Hidden
  // and Shown, "Shown" gives 1, "Gone" gives 0, and a controller without states gives -1.
  const int named = defaultState_.empty() ? -1 : FindState(defaultState_);
  return named >= 0 ? named : (states_.empty() ? -1 : 0);
}

// A name already in use is not rejected: the second parameter is stored, but FindParameter keeps
// answering the first.
void AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
  parameters_.push_back({std::move(name), type, defaultValue});
}

void AnimatorController::AddState(std::string name, AnimationClip* clip, float speed) {
  AnimatorState state;
  state.name = std::move(name);
  state.clip = clip;
  state.speed = speed;
  states_.push_back(std::move(state));
}

}  // namespace sh
