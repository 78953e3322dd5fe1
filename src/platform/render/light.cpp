/*
 * Keeps a light known to the runtime's render system exactly while it is enabled, and describes
 * its authored fields by name so that data can fill them in.
 */
#include "platform/render/light.h"

#include "platform/core/runtime.h"
#include "platform/render/render_system.h"

namespace sh {

void Light::OnEnable() { RenderSystem::Of(GetRuntime()).Register(*this); }
void Light::OnDisable() { RenderSystem::Of(GetRuntime()).Unregister(*this); }

SH_DESCRIBE(Light) {
  d.Field("type", &Light::type)
      .Field("mode", &Light::mode)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("innerSpotAngle", &Light::innerSpotAngle)
      .Field("cullingMask", &Light::cullingMask);
}

}  // namespace sh
