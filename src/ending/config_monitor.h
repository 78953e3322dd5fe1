#pragma once
// The truck's camera-configuration monitor: a player who uses it gets the CameraConfig window on their own
// screen only (the request reaches every peer, and only the user's peer acts).

#include "location/networked_interactable_object.h"

class WindowsManager;

class ConfigMonitor : public NetworkedInteractableObject {
  SH_CLASS(ConfigMonitor, NetworkedInteractableObject)

  // Injected; the scene's own, found when the monitor is made, is the one used.
  sh::Ref<WindowsManager> windowsManager;

  // The player's use: asks for the action on the user's peer.
  void OnInteract();

 protected:
  void Awake() override;
  void PerformLocalAction() override;
};
