#pragma once
// Effects applied to a camera's finished picture. The scene's PostProcessVolume (the enabled one with
// the highest priority) applies to every camera whose `postProcessing` is set. Its profile may hold a
// depth-of-field effect: switched on, everything away from the focus distance is blurred.

#include <optional>

#include "platform/core/behaviour.h"
#include "platform/reflect/class_description.h"
#include "platform/render/renderer.h"

namespace sh {

struct DepthOfField {
  SH_RECORD(DepthOfField)
 public:
  bool active = true;
  float focusDistance = 2.f;  // metres from the camera
  float focusRange = 3.f;     // metres beyond which the blur is complete
  float maxBlur = 1.f;        // 0..1

  DepthOfFieldParams Params() const;
};

// An effect a profile may or may not hold: authored as its fields, or null (absent).
template <>
struct FieldTraits<std::optional<DepthOfField>> {
  static constexpr std::string_view name = "optional record";
  static void Read(std::optional<DepthOfField>& v, const Json& j, ReadContext& context);  // post_process.cpp
};

class PostProcessVolume : public Behaviour {
  SH_CLASS(PostProcessVolume, Behaviour)

 public:
  // Authored.
  float priority = 0.f;
  std::optional<DepthOfField> depthOfField;

  // The depth-of-field effect of the profile, or null when the profile has none.
  DepthOfField* GetDepthOfField() { return depthOfField ? &*depthOfField : nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sh
