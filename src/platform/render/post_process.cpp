/*
 * Ties the depth-of-field effect and the volume that may hold it to authored data and to the
 * runtime's render system, where a volume is registered only between OnEnable and OnDisable.
 */
#include "platform/render/post_process.h"

#include "platform/core/runtime.h"
#include "platform/reflect/json.h"
#include "platform/render/render_system.h"

namespace sh {

void FieldTraits<std::optional<DepthOfField>>::Read(std::optional<DepthOfField>& v, const Json& j,
                                                    ReadContext& context) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  // Any effect held before is destroyed and a default one built, so reading starts from the member
  // defaults and not from older values.
  v.emplace();
  FieldTraits<DepthOfField>::Read(*v, j, context);
}

DepthOfFieldParams DepthOfField::Params() const {
  return DepthOfFieldParams{active, focusDistance, focusRange, maxBlur};
}

SH_DESCRIBE(DepthOfField) {
  d.Field("active", &DepthOfField::active)
      .Field("focusDistance", &DepthOfField::focusDistance)
      .Field("focusRange", &DepthOfField::focusRange)
      .Field("maxBlur", &DepthOfField::maxBlur);
}

void PostProcessVolume::OnEnable() { RenderSystem::Of(GetRuntime()).Register(*this); }
void PostProcessVolume::OnDisable() { RenderSystem::Of(GetRuntime()).Unregister(*this); }

SH_DESCRIBE(PostProcessVolume) {
  d.Field("priority", &PostProcessVolume::priority).Field("depthOfField", &PostProcessVolume::depthOfField);
}

}  // namespace sh
