#pragma once
// An object whose use runs only on the peer of the player who used it (the truck's monitors open
// their windows on that player's screen): the request goes to every peer with the player's user id,
// and only the peer of that player acts.

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/event.h"
#include "platform/netview/net_behaviour.h"

class NetworkedInteractableObject : public sh::NetBehaviour {
  SH_CLASS(NetworkedInteractableObject, sh::NetBehaviour)

  sh::Event<> onInteract;
  // Authored: the prompt shown to a player looking at it.
  std::string objectName = "Networked Object";

  // The local player asks for the action (the HUD's interaction calls it).
  void TriggerNetworkedAction();
  // Remote call: the peer whose player has `userId` (and sent it) runs PerformLocalAction.
  void PerformNetworkedAction(const std::string& userId, const sh::CallInfo& call);

 protected:
  virtual void PerformLocalAction() = 0;
  // Takes the object's sound source.
  void Awake() override;

  sh::Ref<sh::AudioSource> audioSource;
};
