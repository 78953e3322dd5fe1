#pragma once
// The jump scare a killed player sees: a close-up copy of this mission's ghost skin at an authored
// anchor, filmed by a camera of the scene's own, with a scream. Every peer prepares it at set-up;
// only the killed player's peer plays it. One jump scare at a time (a player dies once).

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/render/camera.h"

class ScreamerScene : public sh::Behaviour {
  SH_CLASS(ScreamerScene, sh::Behaviour)

  sh::Event<> onScreamerEnd;

  // Authored.
  sh::Ref<sh::Transform> ghostPosition;

  sh::Ref<sh::AudioSource> audioSource;
  sh::Ref<sh::Animator> animator;
  sh::Ref<sh::Camera> camera;
  const sh::GameObject* ghostSkin = nullptr;  // the skin template, the same as the ghost's
  sh::Ref<sh::AnimatorController> screamerAnimation;

  // Takes the scene's audio source and camera (switched off), and the skin at `ghostSkinID` of the
  // "GhostSkins" folder sorted by name.
  void Init(sh::AnimatorController* screamerAnimationController, int ghostSkinID);
  // Starts the jump scare: 0.1 s, camera on, 0.5 s, scream, 2 s of real time, camera off, end.
  void Screamer();
  bool IsPlaying() const { return static_cast<bool>(scare_); }

 private:
  sh::Routine IScreamer();

  sh::RoutineHandle scare_;
};
