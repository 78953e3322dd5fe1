#include "platform/render/screen_overlay.h"

#include <algorithm>

#include "platform/core/runtime.h"

namespace sh {

ScreenOverlays& ScreenOverlays::Of(Runtime& runtime) { return runtime.Global<ScreenOverlays>(); }

void ScreenOverlays::Add(ScreenOverlaySource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void ScreenOverlays::Remove(ScreenOverlaySource& source) { std::erase(sources_, &source); }

void ScreenOverlays::Collect(glm::vec2 windowPixels, ScreenDrawList& out) {
  out.Clear();
  // A source may remove itself (or others) while it draws: walk a copy, kept between frames so a
  // steady frame allocates nothing.
  walking_.assign(sources_.begin(), sources_.end());
  for (ScreenOverlaySource* source : walking_)
    if (std::find(sources_.begin(), sources_.end(), source) != sources_.end())
      source->CollectScreenQuads(windowPixels, out);
}

}  // namespace sh
