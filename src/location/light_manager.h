#pragma once
// The house's lighting: two baked sets (lights on, lights off) switched as a whole, the glow of the
// lamps' emission material, and the house's light switches. A mission starts with the lights off.

#include <vector>

#include "core/injector.h"
#include "location/custom_lightmap_data.h"
#include "platform/core/behaviour.h"
#include "platform/render/lighting.h"
#include "platform/render/material.h"

class LightSwitcher;

class LightManager : public sh::Behaviour {
  SH_CLASS(LightManager, sh::Behaviour)

  // Injected: fills every light switch.
  Injection::Injector* injector = nullptr;

  // Authored.
  bool isLightAvailable = true;  // false: the lighting never changes
  sh::Ref<sh::Material> emissionMaterial;
  sh::Ref<CustomLightmapData> customLightmapOn;
  sh::Ref<CustomLightmapData> customLightmapOff;

  // Built by Init from the two sets.
  std::vector<sh::Lightmap> lightmapDataOn;
  std::vector<sh::Lightmap> lightmapDataOff;
  std::vector<sh::ShProbe> harmonicsOn;
  std::vector<sh::ShProbe> harmonicsOff;
  std::vector<sh::Ref<LightSwitcher>> allLightSwitchers;

  // True while the lights are on (true when created).
  bool currentLightStatus() const { return _currentLightStatus; }

  // Fills and starts every switch of the scene, builds both sets, then switches the lights off.
  void Init();
  // Installs the set for `status` in the renderer and lights or dims the emission material.
  void SetLighting(bool status);
  // Every switch shows the current status.
  void SwitchAll();
  void SetBlockForAll(bool isLocked);

 private:
  bool _currentLightStatus = true;
};
