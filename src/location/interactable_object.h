#pragma once
// Things in the house that players and the ghost act on, named across peers by their authored id.
// A player's use is never applied locally first: InformToAct raises onInteract, SystemInteractive
// sends the id to every peer, and each peer (the sender too) runs Action(false) on its own copy.
// Action(true) is the ghost acting.

#include <string>

#include "core/game_types.h"
#include "platform/audio/audio_source.h"
#include "platform/core/event.h"
#include "platform/netview/net_behaviour.h"

class InteractableObject : public sh::NetBehaviour {
  SH_CLASS(InteractableObject, sh::NetBehaviour)

  // Raised with the object when a player uses it.
  sh::Event<InteractableObject&> onInteract;

  // Authored; unique among the interactable objects of a scene.
  int id() const { return id_; }

  virtual bool isLocked() const { return _isLocked; }
  // What a player looking at the object is offered ("Open door"); empty by default.
  virtual std::string objectName() const { return {}; }
  // A player uses the object: raises onInteract.
  virtual void InformToAct();
  // Carries the use out on this peer; `ghost` when the ghost, not a player, acts.
  virtual void Action(bool ghost) { (void)ghost; }
  void SetLock(bool isLocked) { _isLocked = isLocked; }

 protected:
  // Takes the object's sound source.
  void Start() override;
  // Plays `sound` through the AudioManager at the object's sound source.
  void PlayAtSource(Sound sound);
  // The object's sound source (looked up again when a use comes before Start).
  sh::AudioSource* Source();

  sh::Ref<sh::AudioSource> audioSource;

 private:
  int id_ = 0;
  bool _isLocked = false;
};
