/*
 * Hands the authored fog to views as FogParams and keeps the component listed in the render system
 * while enabled. Enabling puts it last in that list, and the last one applies, so disabling it
 * brings back the one enabled before.
 */
#include "platform/render/render_settings.h"

#include "platform/core/runtime.h"
#include "platform/render/render_system.h"

namespace sh {

FogParams RenderSettings::Fog() const {
  // Filled by position: start, end and density are all floats, so a swapped pair would still
  // compile.
  return FogParams{fog, fogMode, fogColor, fogStartDistance, fogEndDistance, fogDensity};
}

void RenderSettings::OnEnable() { RenderSystem::Of(GetRuntime()).Register(*this); }
void RenderSettings::OnDisable() { RenderSystem::Of(GetRuntime()).Unregister(*this); }

SH_DESCRIBE(RenderSettings) {
  d.Field("ambientLight", &RenderSettings::ambientLight)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogMode", &RenderSettings::fogMode)
      .Field("fogStartDistance", &RenderSettings::fogStartDistance)
      .Field("fogEndDistance", &RenderSettings::fogEndDistance)
      .Field("fogDensity", &RenderSettings::fogDensity)
      .Field("skyTopColor", &RenderSettings::skyTopColor)
      .Field("skyHorizonColor", &RenderSettings::skyHorizonColor);
}

}  // namespace sh
