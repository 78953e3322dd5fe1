/*
 * Keeps the house's lighting state and applies it to the renderer, the lamp material and the
 * switches. Init has to run first: it connects the switches and builds the four arrays that
 * SetLighting hands to the renderer. When a switch is used, it calls SetLighting and then raises
 * onSwitched, which brings SwitchAll here to update the marks of every listed switch from the new
 * status.
 */
#include "location/light_manager.h"

#include <string>

#include "location/light_switcher.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/render/render_system.h"

SH_DESCRIBE(LightManager) {
  SH_INJECT(injector);
  SH_FIELD(isLightAvailable);
  SH_FIELD(emissionMaterial);
  SH_FIELD(customLightmapOn);
  SH_FIELD(customLightmapOff);
}

namespace {
constexpr std::string_view kEmission = "_EMISSION";

// Builds one set, saying in the log what in its asset does not fit.
template <typename Entry>
std::vector<Entry> BuildSet(sh::Log& log, const sh::Ref<CustomLightmapData>& data, const char* name,
                            std::vector<Entry> (CustomLightmapData::*build)(std::vector<std::string>*) const) {
  if (!data) {
    log.Warning("LightManager: {0} is not assigned; that lighting set is empty", name);
    return {};
  }
  std::vector<std::string> problems;
  // Entry follows from the builder passed in: sh::Lightmap for BuildLightmaps, sh::ShProbe for
  // BuildProbes. One function thus serves both kinds of data.
  std::vector<Entry> entries = ((*data).*build)(&problems);
  for (const std::string& problem : problems) log.Error("LightManager: {0}: {1}", name, problem);
  return entries;
}
}  // namespace

void LightManager::Init() {
  sh::Log& log = GetRuntime().Log();
  if (!injector) log.Warning("LightManager: no Injector; the light switches get no LightManager");
  // A repeated Init lists the scene's switches afresh instead of adding them twice.
  allLightSwitchers.clear();
  for (LightSwitcher* switcher : GetScene().FindObjectsOfType<LightSwitcher>()) {
    allLightSwitchers.emplace_back(switcher);
    // Injection precedes the switch's own Init, which reads its LightManager to choose the mark to
    // show.
    if (injector) injector->Inject(switcher);
    switcher->onSwitched.Remove(this, &LightManager::SwitchAll);  // a second Init adds no second listener
    switcher->onSwitched.Add(this, &LightManager::SwitchAll);
    switcher->Init();
  }
  // Each asset is read twice, once for lightmaps and once for probes, so an unassigned one is
  // warned about twice.
  lightmapDataOn = BuildSet(log, customLightmapOn, "customLightmapOn", &CustomLightmapData::BuildLightmaps);
  lightmapDataOff = BuildSet(log, customLightmapOff, "customLightmapOff", &CustomLightmapData::BuildLightmaps);
  harmonicsOn = BuildSet(log, customLightmapOn, "customLightmapOn", &CustomLightmapData::BuildProbes);
  harmonicsOff = BuildSet(log, customLightmapOff, "customLightmapOff", &CustomLightmapData::BuildProbes);
  // Comes after the builds, since it installs the arrays they fill.
  SetLighting(false);
}

void LightManager::SetLighting(bool status) {
  // Returns before the status is recorded, so with isLightAvailable false currentLightStatus()
  // stays true, its value at creation.
  if (!isLightAvailable) return;
  _currentLightStatus = status;
  sh::RenderSystem& render = sh::RenderSystem::Of(GetRuntime());
  render.SetLightmaps(status ? lightmapDataOn : lightmapDataOff);
  render.SetLightProbes(status ? harmonicsOn : harmonicsOff);
  // Lightmaps and probes are already installed here; without a material only the glow is left out.
  if (!emissionMaterial) return;
  if (status) {
    emissionMaterial->EnableKeyword(kEmission);
  } else {
    emissionMaterial->DisableKeyword(kEmission);
  }
}

void LightManager::SwitchAll() {
  for (const sh::Ref<LightSwitcher>& switcher : allLightSwitchers)
    if (switcher) switcher->SwitchTogle(_currentLightStatus);
}

// Writes the switches' own `locked`, the flag their isLocked() reads, not the one SetLock sets in
// the base class.
void LightManager::SetBlockForAll(bool isLocked) {
  for (const sh::Ref<LightSwitcher>& switcher : allLightSwitchers)
    if (switcher) switcher->locked = isLocked;
}
