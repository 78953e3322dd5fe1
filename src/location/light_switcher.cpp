/*
 * Passes a switch's use on to the house's LightManager and shows the resulting state on its two
 * marks. The status lives in the manager, not here, so any switch can undo what another did.
 * Action does not touch the marks itself: they change when the manager answers onSwitched.
 */
#include "location/light_switcher.h"

#include "location/light_manager.h"
#include "platform/core/runtime.h"

SH_DESCRIBE(LightSwitcher) {
  SH_INJECT(lightManager);
  SH_FIELD(lightOn);
  SH_FIELD(lightOff);
  SH_METHOD(ToggleLightState);
}

std::string LightSwitcher::objectName() const { return isLocked() ? "Light switcher locked" : "Light switcher"; }

void LightSwitcher::Init() {
  audioSource = GetComponent<sh::AudioSource>();
  if (!lightManager) {
    GetRuntime().Log().Warning("LightSwitcher '{0}' (id {1}) has no LightManager", Name(), id());
    // With no status to ask for, the switch shows its on mark.
    SwitchTogle(true);
    return;
  }
  SwitchTogle(lightManager->currentLightStatus());
}

void LightSwitcher::SwitchTogle(bool isVisible) {
  if (lightOn) lightOn->SetActive(isVisible);
  if (lightOff) lightOff->SetActive(!isVisible);
}

void LightSwitcher::InformToAct() { InteractableObject::InformToAct(); }

void LightSwitcher::Action(bool ghost) {
  (void)ghost;
  if (isLocked()) return;
  if (lightManager) {
    lightManager->SetLighting(!lightManager->currentLightStatus());
  } else {
    GetRuntime().Log().Warning("LightSwitcher '{0}' (id {1}) has no LightManager", Name(), id());
  }
  PlayAtSource(Sound::LightSwitch);
  // Has to follow SetLighting, as the listener reads the new status: with the lights on, Action
  // stores false first, and the marks then go to off.
  onSwitched();
}

// Takes the wanted state rather than flipping, so repeating a call with the same value leaves the
// same lighting.
void LightSwitcher::ToggleLightState(bool state) {
  if (!lightManager) {
    GetRuntime().Log().Warning("LightSwitcher '{0}' (id {1}) has no LightManager", Name(), id());
    return;
  }
  lightManager->SetLighting(state);
}
