#pragma once
// The game with no window and no display: an EGL surfaceless OpenGL context drawing into a screen of
// the given size (Mesa's llvmpipe where there is no GPU), or the null renderer where there is no GL at
// all (said once in the log). Frames step at a fixed delta; the last can be saved as a screenshot.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/app/host_run.h"

namespace sh {
class Runtime;
}
namespace sh::gl {
class HeadlessGlContext;
}

namespace sh::app {

struct HeadlessOptions {
  glm::ivec2 size{1280, 720};
  bool useGl = true;  // false: the null renderer even where GL exists (logic tests, bots)
};

class HeadlessHost {
 public:
  HeadlessHost(Runtime& runtime, const HeadlessOptions& options);
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // True when frames are drawn with OpenGL, false with the null renderer.
  bool Drawing() const { return context_ != nullptr; }

  // `run.frames` frames (1 when 0) of `run.fixedDelta` seconds (1/60 when 0).
  HostResult Run(const HostRun& run);

 private:
  Runtime& runtime_;
  std::unique_ptr<gl::HeadlessGlContext> context_;
};

}  // namespace sh::app
