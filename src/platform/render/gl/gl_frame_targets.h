#pragma once
// Inside the OpenGL renderer: framebuffers. One per render target (colour texture and a depth
// buffer of the target's depth bits), the headless host's screen, and the scratch buffers the
// depth-of-field pass renders through. Each is remade when its size changes; a target's is freed once
// the target is gone.

#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

#include "platform/core/object.h"

namespace sh {
class RenderTarget;
}

namespace sh::gl {

struct Framebuffer {
  GLuint fbo = 0;
  GLuint color = 0;         // RGBA8 texture
  GLuint depthTexture = 0;  // when made with a depth texture
  GLuint depthBuffer = 0;   // when made with a depth renderbuffer
  glm::ivec2 size{0};
  int depthBits = 0;
};

class FrameTargets {
 public:
  FrameTargets() = default;
  ~FrameTargets();
  FrameTargets(const FrameTargets&) = delete;
  FrameTargets& operator=(const FrameTargets&) = delete;

  const Framebuffer& ForTarget(const RenderTarget& target);
  const Framebuffer& Screen(glm::ivec2 size);

  // Scene colour and depth (textures) at `size`, and two colour buffers at half that size.
  struct Post {
    Framebuffer scene;
    Framebuffer blurA;
    Framebuffer blurB;
  };
  Post& PostBuffers(glm::ivec2 size);

  void Sweep();

 private:
  struct TargetEntry {
    Ref<RenderTarget> source;
    Framebuffer framebuffer;
  };

  std::unordered_map<const RenderTarget*, TargetEntry> targets_;
  Framebuffer screen_;
  Post post_;
};

}  // namespace sh::gl
