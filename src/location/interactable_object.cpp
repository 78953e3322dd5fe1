/*
 * Gives the objects that players and the ghost use their shared behaviour: raising the use event,
 * and playing a sound at the object, with a warning in the log when the sound source or the
 * AudioManager is absent.
 */
#include "location/interactable_object.h"

#include "core/audio_manager.h"
#include "platform/core/runtime.h"

SH_DESCRIBE(InteractableObject) { d.Field("id", &InteractableObject::id_); }

void InteractableObject::InformToAct() { onInteract(*this); }

void InteractableObject::Start() { audioSource = GetComponent<sh::AudioSource>(); }

// A lookup that found nothing is tried again on the next call.
sh::AudioSource* InteractableObject::Source() {
  if (!audioSource) audioSource = GetComponent<sh::AudioSource>();
  return audioSource.Get();
}

void InteractableObject::PlayAtSource(Sound sound) {
  AudioManager* audio = AudioManager::instance(GetRuntime());
  sh::AudioSource* source = Source();
  if (!audio || !source) {
    GetRuntime().Log().Warning("{0} '{1}' cannot play {2}: {3}", GetClass().Name(), Name(), sound,
                               audio ? "it has no AudioSource" : "there is no AudioManager");
    return;
  }
  audio->PlaySound(sound, *source);
}
