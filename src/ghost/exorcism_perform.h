#pragma once
// The exorcism as the players live it, on every peer of the mission scene. On the host it follows
// the ghost's states: when the ghost enters its exorcism it screams, starts the sound, the camera
// shake and the blinking lights on every peer and throws up to three things from its room; when the
// ghost leaves the exorcism, or dies, the effect stops two seconds later on every peer.

#include <typeindex>

#include "platform/core/behaviour.h"
#include "platform/core/routine.h"

class Ghost;
class GhostSync;

class ExorcismPerform : public sh::Behaviour {
  SH_CLASS(ExorcismPerform, sh::Behaviour)

  static constexpr float kFindDelay = 10.f;
  static constexpr int kMaxDrops = 3;
  static constexpr float kMinDropWait = 0.5f;
  static constexpr float kMaxDropWait = 2.f;
  static constexpr float kStopDelay = 2.f;

  sh::Ref<Ghost> ghost;
  sh::Ref<GhostSync> ghostSync;
  bool isInExorcismState = false;

  void OnStateChange(std::type_index state);
  void OnGhostKilled();

  // Throws made by this performance so far (every one asked of the ghost).
  int Drops() const { return drops_; }

 protected:
  void Start() override;

 private:
  sh::Routine IFindGhost();
  void StartExorcismPerformance();
  sh::Routine DropItemsDuringExorcism();
  sh::Routine StopExorcismAfterDelay();
  void SendEffect(bool start);

  int drops_ = 0;
};
