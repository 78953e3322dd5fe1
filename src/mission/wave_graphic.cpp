/*
 * Draws a sine wave across the graphic's rectangle as a row of overlapping squares, with its shape
 * set by name from outside. SetFloat changes the stored amplitude and frequency, and Populate
 * reads them when it emits the quads.
 */
#include "mission/wave_graphic.h"

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/ui/quad_sink.h"

SH_DESCRIBE(WaveGraphic) {
  d.Field("amplitude", &WaveGraphic::amplitude_);
  d.Field("frequency", &WaveGraphic::frequency_);
  d.Field("thickness", &WaveGraphic::thickness_);
}

void WaveGraphic::SetFloat(std::string_view name, float value) {
  if (name == "amplitude") {
    amplitude_ = value;
  } else if (name == "frequency") {
    frequency_ = value;
  } else {
    GetRuntime().Log().Warning("WaveGraphic '{0}' has no parameter {1}", Name(), name);
  }
}

float WaveGraphic::GetFloat(std::string_view name) const {
  if (name == "amplitude") return amplitude_;
  if (name == "frequency") return frequency_;
  return 0.f;
}

void WaveGraphic::Populate(sh::UiQuadSink& sink, const sh::UiRect& rect) {
  const glm::vec2 size = rect.Size();
  if (size.x <= 0.f || size.y <= 0.f) return;
  const float middle = (rect.min.y + rect.max.y) * 0.5f;
  const float half = thickness_ * 0.5f;
  const float waves = frequency_ / 10.f;
  // Squares stand half a thickness apart sideways, so neighbours overlap horizontally. A width of
  // 300 with thickness 6 gives 100 steps of 3 and 101 squares, the last centred on the right edge.
  const int samples = static_cast<int>(size.x / (thickness_ * 0.5f));
  for (int i = 0; i <= samples; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(samples);
    const float x = rect.min.x + t * size.x;
    const float y = middle + std::sin(t * waves * 6.2831853f) * amplitude_ * size.y * 0.5f;
    sink.AddRect(sh::UiRect{{x - half, y - half}, {x + half, y + half}}, {0.f, 0.f, 1.f, 1.f}, color_, nullptr);
  }
}
