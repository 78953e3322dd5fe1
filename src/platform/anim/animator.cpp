/*
 * Runs a controller's state machine on one object and writes the playing clips' values to its
 * properties. Each LateUpdate calls Step, which picks a due transition, advances the clocks and
 * then lets Apply evaluate the curves. Setters only store parameter values, which the next Step
 * tests. The parameter values, the cached bindings and the state indices all belong to the
 * controller recorded in `started_`, so EnsureStarted has to succeed before they are used.
 */
#include "platform/anim/animator.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace sh {

SH_DESCRIBE(Animator) {
  d.Field("controller", &Animator::controller_);
  d.Field("updateMode", &Animator::updateMode_);
  d.Field("speed", &Animator::speed_);
}

void Animator::SetController(AnimatorController* controller) {
  controller_ = controller;
  // Clearing this forces a full restart, even when the same controller is set again.
  started_ = nullptr;
  EnsureStarted();
}

bool Animator::EnsureStarted() {
  const AnimatorController* controller = controller_.Get();
  if (!controller) return false;
  // Repeated calls are cheap, and a controller that differs from the one started causes a fresh
  // start here.
  if (started_ == controller) return true;
  started_ = controller;
  values_.clear();
  // Values are stored in parameter order, so a parameter's index in the controller is also its
  // index in `values_`. Triggers start unset whatever their default says.
  for (const AnimatorParameter& p : controller->Parameters())
    values_.push_back(p.type == AnimatorParameterType::Trigger ? 0.f : p.defaultValue);
  // Bindings are keyed by state index, which would mean a different state under another
  // controller.
  bindings_.clear();
  Enter(controller->DefaultState());
  return true;
}

// Entering a state also drops a running fade, since `next_` at -1 is what marks that no fade is in
// progress.
void Animator::Enter(int state) {
  current_ = state;
  time_ = 0.f;
  next_ = -1;
  fadeFrom_.clear();
}

// A parameter of another type counts as missing, so SetBool on a trigger changes nothing. The
// warning is given once per name, as callers may set parameters every frame.
int Animator::FindParameter(std::string_view name, AnimatorParameterType type) const {
  const AnimatorController* controller = controller_.Get();
  const int i = controller ? controller->FindParameter(name) : -1;
  if (i >= 0 && controller->Parameters()[static_cast<std::size_t>(i)].type == type) return i;
  if (!warned_.contains(name)) {
    warned_.emplace(name);
    GetRuntime().Log().Warning("Animator on '{0}': no {1} parameter '{2}'", Name(),
                               EnumName(type).value_or("?"), name);
  }
  return -1;
}

bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (!EnsureStarted()) return;
  if (int i = FindParameter(name, AnimatorParameterType::Bool); i >= 0) values_[static_cast<std::size_t>(i)] = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (!EnsureStarted()) return;
  if (int i = FindParameter(name, AnimatorParameterType::Float); i >= 0) values_[static_cast<std::size_t>(i)] = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (!EnsureStarted()) return;
  if (int i = FindParameter(name, AnimatorParameterType::Int); i >= 0)
    values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
// The trigger stays set until a transition that tests it begins or ResetTrigger clears it, so it
// can be set well before it is used.
void Animator::SetTrigger(std::string_view name) {
  if (!EnsureStarted()) return;
  if (int i = FindParameter(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 1.f;
}
void Animator::ResetTrigger(std::string_view name) {
  if (!EnsureStarted()) return;
  if (int i = FindParameter(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 0.f;
}

// The getters neither start the animator nor warn: before the start, or for an unknown name, the
// result is false or zero.
bool Animator::GetBool(std::string_view name) const {
  const int i = controller_ && started_ ? controller_->FindParameter(name) : -1;
  return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.f;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = controller_ && started_ ? controller_->FindParameter(name) : -1;
  return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.f;
}
int Animator::GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }

std::string Animator::CurrentStateName() const {
  const AnimatorController* controller = controller_.Get();
  if (!controller || started_ != controller || current_ < 0) return {};
  return controller->States()[static_cast<std::size_t>(current_)].name;
}

float Animator::StateLength(int state) const {
  const AnimationClip* clip = controller_->States()[static_cast<std::size_t>(state)].clip.Get();
  return clip ? clip->Length() : 0.f;
}

// The time is not wrapped for looping clips, so 3 seconds into a 2-second clip gives 1.5. A state
// without a clip, or with one of zero length, stays at 0.
float Animator::NormalizedTime() const {
  if (!controller_ || current_ < 0) return 0.f;
  const float length = StateLength(current_);
  return length > 0.f ? time_ / length : 0.f;
}

void Animator::Play(std::string_view stateName) {
  if (!EnsureStarted()) return;
  const int state = controller_->FindState(stateName);
  if (state < 0) {
    GetRuntime().Log().Warning("Animator on '{0}': no state '{1}'", Name(), stateName);
    return;
  }
  // The state is entered at once without a fade, and playing the current state restarts it.
  Enter(state);
}

bool Animator::Holds(const AnimatorCondition& c) const {
  const int i = controller_->FindParameter(c.parameter);
  // An unknown parameter makes the condition false for every mode, so it blocks its transition.
  if (i < 0) return false;
  const float v = values_[static_cast<std::size_t>(i)];
  switch (c.mode) {
    case ConditionMode::If: return v != 0.f;
    case ConditionMode::IfNot: return v == 0.f;
    case ConditionMode::Greater: return v > c.threshold;
    case ConditionMode::Less: return v < c.threshold;
    case ConditionMode::Equals: return v == c.threshold;
    case ConditionMode::NotEqual: return v != c.threshold;
  }
  return false;
}

// Finds the transition to take now, or null. Within each of the two passes the controller's list
// order decides, as the first due transition wins.
const AnimatorTransition* Animator::DueTransition() const {
  const AnimatorController& controller = *controller_;
  const std::string current = CurrentStateName();
  auto due = [&](const AnimatorTransition& t) {
    // Skipping unknown targets here means that Step can pass the index from FindState straight to
    // Begin.
    if (controller.FindState(t.to) < 0) return false;
    if (t.conditions.empty() && !t.hasExitTime) return false;  // would fire every frame
    // Exit time is measured in clip lengths: 0.75 on a 2-second clip is reached at 1.5 seconds.
    // The conditions must hold as well.
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) { return Holds(c); });
  };
  // Transitions from any state first, as they interrupt whatever plays (death, a jump scare).
  for (const AnimatorTransition& t : controller.Transitions())
    if (t.from == AnimatorController::kAnyState && (t.canTransitionToSelf || t.to != current) && due(t)) return &t;
  for (const AnimatorTransition& t : controller.Transitions())
    if (t.from == current && due(t)) return &t;
  return nullptr;
}

void Animator::Begin(const AnimatorTransition& transition, int to) {
  // The triggers it used are spent: a trigger fires one transition.
  for (const AnimatorCondition& c : transition.conditions) {
    const int i = controller_->FindParameter(c.parameter);
    if (i >= 0 && controller_->Parameters()[static_cast<std::size_t>(i)].type == AnimatorParameterType::Trigger)
      values_[static_cast<std::size_t>(i)] = 0.f;
  }
  // An instant change is entered directly, which also keeps a zero duration from reaching the
  // division in Apply.
  if (transition.duration <= 0.f) {
    Enter(to);
    return;
  }
  next_ = to;
  nextTime_ = 0.f;
  fade_ = 0.f;
  fadeDuration_ = transition.duration;
  fadeFrom_.clear();
  std::set<std::string> fromKeys;
  // Properties animated only by the incoming state have no outgoing curve to blend from, so their
  // present values are captured now, before Apply starts changing them.
  for (const Binding& b : BindingsOf(current_)) fromKeys.insert(b.key);
  for (const Binding& b : BindingsOf(to))
    if (b.property && !fromKeys.contains(b.key)) fadeFrom_[b.key] = b.property->get();
}

// Resolves a state's curves on first use and keeps the result until another start. Failed lookups
// are kept as well, so each warns once, and an object added later under that path is not picked
// up.
const std::vector<Animator::Binding>& Animator::BindingsOf(int state) {
  auto found = bindings_.find(state);
  if (found != bindings_.end()) return found->second;
  std::vector<Binding>& list = bindings_[state];
  const AnimationClip* clip = state >= 0 ? controller_->States()[static_cast<std::size_t>(state)].clip.Get() : nullptr;
  if (!clip) return list;
  AnimationBindings& registry = AnimationBindings::Of(GetRuntime());
  for (const ClipCurve& c : clip->Curves()) {
    Binding b;
    b.key = c.path + "#" + c.component + "." + c.property;
    // This points into the clip's own curve list, so the list must stay unchanged while the
    // binding is cached.
    b.curve = &c.curve;
    Transform* target = c.path.empty() ? &GetTransform() : GetTransform().Find(c.path);
    if (target) b.property = registry.Resolve(target->GetGameObject(), c.component, c.property);
    if (!b.property)
      GetRuntime().Log().Warning("Animator on '{0}': clip property {1} not found", Name(), b.key);
    list.push_back(std::move(b));
  }
  return list;
}

void Animator::Apply() {
  const AnimationClip* clip = controller_->States()[static_cast<std::size_t>(current_)].clip.Get();
  const float t = clip ? clip->ClipTime(time_) : 0.f;
  if (next_ < 0) {
    for (const Binding& b : BindingsOf(current_))
      if (b.property) b.property->set(b.curve->Evaluate(t));
    return;
  }
  // The blend weight runs from 0 to 1 over the fade. With 0.1 of 0.4 seconds gone it is 0.25, so a
  // property going from 10 to 20 is set to 12.5.
  const float w = std::clamp(fade_ / fadeDuration_, 0.f, 1.f);
  const AnimationClip* nextClip = controller_->States()[static_cast<std::size_t>(next_)].clip.Get();
  const float tn = nextClip ? nextClip->ClipTime(nextTime_) : 0.f;
  std::unordered_map<std::string, float> from;
  for (const Binding& b : BindingsOf(current_)) {
    if (!b.property) continue;
    from[b.key] = b.curve->Evaluate(t);
    // Properties that only the outgoing state animates keep following its curve during the fade;
    // shared ones are overwritten by the blend below.
    b.property->set(from[b.key]);
  }
  for (const Binding& b : BindingsOf(next_)) {
    if (!b.property) continue;
    auto f = from.find(b.key);
    const float start = f != from.end() ? f->second : fadeFrom_[b.key];
    b.property->set(math::LerpUnclamped(start, b.curve->Evaluate(tn), w));
  }
}

void Animator::Step(float seconds) {
  if (!EnsureStarted() || current_ < 0) return;
  // No transition is looked for during a fade, so a fade runs to its end and triggers set
  // meanwhile wait for it.
  if (next_ < 0) {
    if (const AnimatorTransition* t = DueTransition()) Begin(*t, controller_->FindState(t->to));
  }
  const float dt = seconds * speed_;
  const auto& states = controller_->States();
  // A state's speed scales its own clip time, while the fade below advances with the animator's
  // speed alone.
  time_ += dt * states[static_cast<std::size_t>(current_)].speed;
  if (next_ >= 0) {
    nextTime_ += dt * states[static_cast<std::size_t>(next_)].speed;
    fade_ += dt;
    if (fade_ >= fadeDuration_) {
      const int to = next_;
      const float at = nextTime_;
      Enter(to);
      // Enter sets the time to zero, so the time the incoming clip has already played is put back;
      // otherwise the clip would jump to its start when the fade ends.
      time_ = at;
    }
  }
  Apply();
}

void Animator::LateUpdate() {
  const GameTime& time = GetRuntime().Time();
  // The update mode selects which of the runtime's two frame times drives the step.
  Step(updateMode_ == AnimatorUpdateMode::UnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

}  // namespace sh
