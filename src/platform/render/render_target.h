#pragma once
// A picture a camera renders into instead of the screen: the photo camera's 800 x 600 frame with a
// 16-bit depth buffer, a monitor's view. The renderer makes the GPU side when the target is first
// drawn into (again when its size changes) and frees it once the target is gone.
// Read the pixels back with RenderSystem::ReadPixels.

#include "platform/core/object.h"

namespace sh {

class RenderTarget : public Object {
  SH_CLASS(RenderTarget, Object)

 public:
  RenderTarget() = default;
  RenderTarget(int width, int height, int depthBits = 16) : width(width), height(height), depthBits(depthBits) {}

  // Authored. `depthBits` is 0 (no depth buffer), 16 or 24.
  int width = 256;
  int height = 256;
  int depthBits = 16;
};

}  // namespace sh
