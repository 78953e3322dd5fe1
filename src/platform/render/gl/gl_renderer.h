#pragma once
// The OpenGL 3.3 core renderer. It draws into the context current when it is made, which must stay
// current while it lives (destroy it, or replace it in the RenderSystem, before the context goes).
// The screen is the context's default framebuffer (a window), or a framebuffer of its own sized to the
// screen (headless).
//
// Forward shading: one pass per drawn material with up to kMaxLightsPerDraw lights, the object's
// ambient light (lightmap, probe blend or flat), fog; the sky gradient first, transparent surfaces
// and particles after the opaque ones, and the depth-of-field composite at the end of a view.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace sh {
class Log;
}

namespace sh::gl {

enum class Screen { Window, Offscreen };
struct RendererState;

class GlRenderer final : public Renderer {
 public:
  // Null (with the reason in `error`) when the current context is not OpenGL 3.3 core or better, or
  // a shader does not build.
  static std::unique_ptr<GlRenderer> Create(Log& log, Screen screen, std::string& error);
  ~GlRenderer() override;

  std::string Description() const override;
  void BeginFrame(glm::ivec2 screenSize) override;
  void DrawView(const ViewParams& view, const FrameLists& lists) override;
  void DrawScreenQuads(const ScreenDrawList& quads, glm::ivec2 screenSize) override;
  Image ReadPixels(const RenderTarget* target, glm::ivec4 rect) override;
  void EndFrame() override;

 private:
  GlRenderer(Log& log, Screen screen);
  bool Build(std::string& error);

  std::unique_ptr<RendererState> state_;
};

}  // namespace sh::gl
