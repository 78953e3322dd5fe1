#pragma once
// A light in the scene: directional (moonlight), point (a bulb) or spot (the flash light). A light
// shines while it is enabled on an active object, so objects switch lights by switching either.
// Each drawn object takes at most kMaxLightsPerDraw lights: directional ones first, then the point
// and spot lights whose range reaches it, strongest first.

#include <array>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/reflect/enum_names.h"

namespace sh {

enum class LightType { Directional, Point, Spot };
// Baked lights are already in the lightmaps and probes: they are kept for the tools that bake and
// add nothing at run time.
enum class LightMode { Realtime, Baked };

template <>
struct EnumNames<LightType> {
  static constexpr std::array names{"Directional", "Point", "Spot"};
};
template <>
struct EnumNames<LightMode> {
  static constexpr std::array names{"Realtime", "Baked"};
};

class Light : public Behaviour {
  SH_CLASS(Light, Behaviour)

 public:
  // Authored.
  LightType type = LightType::Point;
  LightMode mode = LightMode::Realtime;
  Color color{1.f};
  float intensity = 1.f;
  float range = 10.f;              // metres; point and spot lights reach no further
  float spotAngle = 30.f;          // the cone's full angle, degrees
  float innerSpotAngle = 21.8f;    // full brightness inside this angle, fading to `spotAngle`
  int cullingMask = -1;            // layers lit

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sh
