#pragma once
// A small state machine authored as data: named parameters (float, int, bool, trigger), states that
// play clips, and transitions between them on parameter conditions and, optionally, once the state
// has played a part of its clip. A transition from "Any" leaves whatever state is playing. A trigger
// stays set until a transition uses it. A transition with a duration cross-fades the two states.
//
//   {"kind": "record", "class": "AnimatorController", "fields": {
//     "parameters": [{"name": "Switch", "type": "Trigger"}],
//     "states": [{"name": "Hidden", "clip": "Animations/PanelOut"}, {"name": "Shown", "clip": "Animations/PanelIn"}],
//     "transitions": [
//       {"from": "Hidden", "to": "Shown", "conditions": [{"parameter": "Switch", "mode": "If"}]},
//       {"from": "Shown", "to": "Hidden", "conditions": [{"parameter": "Switch", "mode": "If"}]}]}}

#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/object.h"
#include "platform/reflect/enum_names.h"

namespace sh {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

template <>
struct EnumNames<AnimatorParameterType> {
  static constexpr std::array names{"Float", "Int", "Bool", "Trigger"};
};
template <>
struct EnumNames<ConditionMode> {
  static constexpr std::array names{"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
};

struct AnimatorParameter {
  SH_RECORD(AnimatorParameter)
 public:
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0.f;  // a bool's or an int's start value too (non-zero is true)
};

struct AnimatorCondition {
  SH_RECORD(AnimatorCondition)
 public:
  std::string parameter;
  ConditionMode mode = ConditionMode::If;  // If / IfNot for bools and triggers
  float threshold = 0.f;
};

struct AnimatorState {
  SH_RECORD(AnimatorState)
 public:
  std::string name;
  Ref<AnimationClip> clip;  // none: the state animates nothing
  float speed = 1.f;
};

struct AnimatorTransition {
  SH_RECORD(AnimatorTransition)
 public:
  std::string from;  // a state's name, or "Any"
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.f;   // in lengths of the state's clip
  float duration = 0.f;   // seconds of cross-fade
  bool canTransitionToSelf = false;  // for "Any"
};

class AnimatorController : public Object {
  SH_CLASS(AnimatorController, Object)

 public:
  static constexpr const char* kAnyState = "Any";

  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  const std::vector<AnimatorState>& States() const { return states_; }
  const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
  // The state entered first: the authored one, else the first state.
  int DefaultState() const;
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

  // For controllers built in code.
  void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.f);
  void AddState(std::string name, AnimationClip* clip, float speed = 1.f);
  void AddTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }

 private:
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::string defaultState_;
};

}  // namespace sh
