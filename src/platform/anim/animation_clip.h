#pragma once
// A clip: curves over time for properties of the animator's object and the objects below it (a
// transform's position, a panel's anchored position, a group's alpha, a material parameter). Clips
// are data records:
//
//   {"kind": "record", "class": "AnimationClip", "fields": {"loop": false, "curves": [
//     {"path": "Panel", "component": "RectTransform", "property": "anchoredPosition.x",
//      "curve": {"keys": [{"time": 0, "value": -600}, {"time": 0.3, "value": 0}]}}]}}

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sh {

struct ClipCurve {
  SH_RECORD(ClipCurve)
 public:
  std::string path;       // below the animator's object, "Panel/Icon"; empty: the object itself
  std::string component;  // a class name ("Transform", "CanvasGroup", "Image"), or "GameObject"
  std::string property;   // a field, a part of one ("color.a"), or what a registered binder knows
  AnimationCurve curve;
};

class AnimationClip : public Object {
  SH_CLASS(AnimationClip, Object)

 public:
  // The authored length, or the last key's time when none is authored.
  float Length() const;
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  void SetLength(float seconds) { length_ = seconds; }
  const std::vector<ClipCurve>& Curves() const { return curves_; }
  void AddCurve(ClipCurve curve) { curves_.push_back(std::move(curve)); }
  // The clip's time for `seconds` since it started: wrapped when it loops, else held at the end.
  float ClipTime(float seconds) const;

 private:
  float length_ = 0.f;
  bool loop_ = false;
  std::vector<ClipCurve> curves_;
};

}  // namespace sh
