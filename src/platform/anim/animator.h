#pragma once
// Plays an AnimatorController on its object: parameters set by game code drive the controller's
// transitions, and the playing state's clip (cross-faded during a transition) is applied after
// every Update, in LateUpdate. An animator in unscaled time keeps playing while the time scale is 0.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/animation_bindings.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/behaviour.h"

namespace sh {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

template <>
struct EnumNames<AnimatorUpdateMode> {
  static constexpr std::array names{"Normal", "UnscaledTime"};
};

class Animator : public Behaviour {
  SH_CLASS(Animator, Behaviour)

 public:
  AnimatorController* Controller() const { return controller_.Get(); }
  // Starts the controller afresh: its default state, its parameters' start values.
  void SetController(AnimatorController* controller);
  AnimatorUpdateMode UpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  // Parameters; a name the controller lacks is logged once and ignored.
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // The state playing (the one being left, during a cross-fade); empty without a controller.
  std::string CurrentStateName() const;
  bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
  bool InTransition() const { return next_ >= 0; }
  // Seconds of the current state over its clip's length (keeps growing past 1).
  float NormalizedTime() const;
  // Jumps to a state at its start, without a transition.
  void Play(std::string_view stateName);

  // Takes transitions, advances by `seconds` and applies the clips (LateUpdate calls it).
  void Step(float seconds);

 protected:
  void LateUpdate() override;

 private:
  struct Binding {
    std::string key;  // path, component and property: what two states share
    std::optional<AnimatedProperty> property;
    const AnimationCurve* curve = nullptr;
  };
  void Enter(int state);
  bool EnsureStarted();
  int FindParameter(std::string_view name, AnimatorParameterType type) const;
  bool Holds(const AnimatorCondition& condition) const;
  const AnimatorTransition* DueTransition() const;
  void Begin(const AnimatorTransition& transition, int to);
  const std::vector<Binding>& BindingsOf(int state);
  void Apply();
  float StateLength(int state) const;

  Ref<AnimatorController> controller_;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  float speed_ = 1.f;

  const AnimatorController* started_ = nullptr;
  std::vector<float> values_;  // per parameter of the controller
  int current_ = -1;
  float time_ = 0.f;
  int next_ = -1;
  float nextTime_ = 0.f;
  float fade_ = 0.f, fadeDuration_ = 0.f;
  std::unordered_map<std::string, float> fadeFrom_;  // values of properties only the next state keys
  std::unordered_map<int, std::vector<Binding>> bindings_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace sh
