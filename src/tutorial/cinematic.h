#pragma once
// A scripted moment of the tutorial that takes over the player's body. It is armed by the tutorial
// (`Activate`): forced, it plays at once; otherwise its own trigger zone waits for the player to walk
// in, plays once and switches itself off.

#include "platform/core/behaviour.h"
#include "platform/core/event.h"

class PlayerController;
namespace sh {
class Collider;
}

class Cinematic : public sh::Behaviour {
  SH_CLASS(Cinematic, sh::Behaviour)

  sh::Event<> OnComplete;
  sh::Ref<sh::Collider> trigger;  // the object's own collider

  virtual void Activate(bool force);
  bool IsPlaying() const { return static_cast<bool>(playing_); }

 protected:
  Cinematic() = default;
  void Start() override;
  void OnTriggerEnter(sh::Collider& other) override;
  // Plays the moment for `controller`; every derived moment ends by awaiting this one.
  virtual sh::Routine ITimeLine(sh::Ref<PlayerController> controller);
  void Play(PlayerController& controller);
  // After the body was turned by the script, the controller looks on from there.
  static void LookFromHere(PlayerController& controller);

 private:
  sh::RoutineHandle playing_;
};
