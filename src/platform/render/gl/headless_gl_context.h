#pragma once
// An OpenGL 3.3 core context with no window and no display: EGL's surfaceless platform (Mesa,
// llvmpipe on a machine without a GPU). The headless host and the render tests draw with it into the
// renderer's own framebuffers. Current on the creating thread from Create until destruction.

#include <memory>
#include <string>

namespace sh::gl {

class HeadlessGlContext {
 public:
  // Null, with the reason in `error`, when there is no EGL, no surfaceless platform or no GL 3.3.
  static std::unique_ptr<HeadlessGlContext> Create(std::string& error);
  ~HeadlessGlContext();
  HeadlessGlContext(const HeadlessGlContext&) = delete;
  HeadlessGlContext& operator=(const HeadlessGlContext&) = delete;

  void MakeCurrent();

 private:
  HeadlessGlContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace sh::gl
