#pragma once
// A loose thing the ghost throws. The throw (SyncThrow, from the host) runs on every peer's copy:
// the item gets a body if it has none and an impulse up and forward with a spin. Its landing is the
// first collision after the throw in which it moves into what it meets (the surface it rested on does
// not count): the owner of its view (the host) then sends PlayImpactSound to every peer and, for a
// crashable item, destroys it over the network once it lies still. collisionCount counts every
// collision since the throw.

#include "location/interactable_object.h"
#include "platform/audio/audio_clip.h"
#include "platform/physics/rigidbody.h"

class ThrowableItem : public InteractableObject {
  SH_CLASS(ThrowableItem, InteractableObject)

  // Authored.
  sh::Ref<sh::AudioClip> impactSound;
  float throwForce = 10.f;
  bool isCrashable = false;  // destroyed once it has landed and lies still

  sh::Ref<sh::Rigidbody> rigidbody;
  int collisionCount = 0;

  // A player's use changes nothing; the ghost's throws.
  void Action(bool ghost) override;
  // Remote call: plays `impactSound` at the item through the AudioManager.
  void PlayImpactSound();

 protected:
  void Awake() override;
  void OnCollisionEnter(const sh::Collision& collision) override;

 private:
  sh::Routine IDestroyWhenAtRest();

  bool thrown_ = false;  // thrown and not landed yet
  sh::RoutineHandle crash_;
};
