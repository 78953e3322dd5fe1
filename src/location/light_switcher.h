#pragma once
// A light switch. Using one flips the whole house's lighting (LightManager) on every peer; its two
// marks show whether the lights are on. The ghost's side switches the lights through
// ToggleLightState, sent by the host through the switch's own NetView.

#include <string>

#include "location/interactable_object.h"
#include "platform/core/game_object.h"

class LightManager;

class LightSwitcher : public InteractableObject {
  SH_CLASS(LightSwitcher, InteractableObject)

  // Injected.
  sh::Ref<LightManager> lightManager;
  // Authored: shown for the on and the off state.
  sh::Ref<sh::GameObject> lightOn;
  sh::Ref<sh::GameObject> lightOff;

  bool locked = false;
  // Raised after every switch by a player or the ghost.
  sh::Event<> onSwitched;

  bool isLocked() const override { return locked; }
  // "Light switcher locked" or "Light switcher".
  std::string objectName() const override;

  // Takes the sound source and shows the light manager's current state.
  void Init();
  // Shows `lightOn` when true, `lightOff` when false.
  void SwitchTogle(bool isVisible);
  void InformToAct() override;
  // Unless locked: flips the lighting, clicks, raises onSwitched.
  void Action(bool ghost) override;

  // Remote call from the host (the ghost's side): sets the lighting to `state` on this peer.
  void ToggleLightState(bool state);
};
