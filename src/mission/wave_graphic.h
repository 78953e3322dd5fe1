#pragma once
// The camera configuration's wave picture: a sine across its rectangle drawn as a chain of small
// squares, with the two parameters the configuration sets, "amplitude" (a fraction of the height)
// and "frequency" (waves across the width per 10 units).

#include <string_view>

#include "platform/ui/graphic.h"

class WaveGraphic : public sh::Graphic {
  SH_CLASS(WaveGraphic, sh::Graphic)

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  void Populate(sh::UiQuadSink& sink, const sh::UiRect& rect) override;

 private:
  float amplitude_ = 0.25f;
  float frequency_ = 50.f;
  float thickness_ = 6.f;
};
