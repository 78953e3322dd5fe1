#pragma once
// The scene's light and air: the flat ambient light (for objects lit neither by lightmaps nor by
// probes), the fog, and the sky gradient that cameras clearing to "Sky" show. The most recently
// enabled RenderSettings of the runtime applies; with none, there is no fog and almost no ambient.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/reflect/enum_names.h"
#include "platform/render/renderer.h"

namespace sh {

template <>
struct EnumNames<FogMode> {
  static constexpr std::array names{"Linear", "Exponential", "ExponentialSquared"};
};

class RenderSettings : public Behaviour {
  SH_CLASS(RenderSettings, Behaviour)

 public:
  // Authored.
  Color ambientLight{0.03f, 0.035f, 0.045f, 1.f};
  bool fog = false;
  Color fogColor{0.05f, 0.06f, 0.08f, 1.f};
  FogMode fogMode = FogMode::Linear;
  float fogStartDistance = 0.f;
  float fogEndDistance = 30.f;  // linear fog is complete here
  float fogDensity = 0.05f;     // exponential fog
  Color skyTopColor{0.01f, 0.012f, 0.03f, 1.f};
  Color skyHorizonColor{0.06f, 0.07f, 0.1f, 1.f};

  FogParams Fog() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sh
