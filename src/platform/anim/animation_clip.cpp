/*
 * Describes a clip's stored fields and maps elapsed seconds to a time inside the clip.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace sh {

SH_DESCRIBE(ClipCurve) {
  d.Field("path", &ClipCurve::path);
  d.Field("component", &ClipCurve::component);
  d.Field("property", &ClipCurve::property);
  d.Field("curve", &ClipCurve::curve);
}

SH_DESCRIBE(AnimationClip) {
  d.Field("length", &AnimationClip::length_);
  d.Field("loop", &AnimationClip::loop_);
  d.Field("curves", &AnimationClip::curves_);
}

float AnimationClip::Length() const {
  if (length_ > 0.f) return length_;
  float last = 0.f;
  // Every key of every curve is compared, so the longest curve decides the length.
  for (const ClipCurve& c : curves_)
    for (const Keyframe& k : c.curve.keys()) last = std::max(last, k.time);
  return last;
}

float AnimationClip::ClipTime(float seconds) const {
  const float length = Length();
  if (length <= 0.f) return 0.f;
  // Negative time is raised to zero first because fmod would keep the sign. With length 2, 5
  // seconds gives 1 when looping and 2 otherwise.
  if (loop_) return std::fmod(std::max(seconds, 0.f), length);
  return std::clamp(seconds, 0.f, length);
}

}  // namespace sh
