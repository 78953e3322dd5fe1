/*
 * Keeps in one struct what the drawing steps share: the shader programs, the mesh and texture
 * caches, the targets of a frame and the buffers refilled while drawing. The struct can be made
 * before any GL object exists, since its handles start at 0 and the texture cache, whose
 * constructor already calls GL, sits behind a pointer. Both caches delete GL objects in their
 * destructors, so the context must still be current when the struct goes.
 */
#pragma once
// Inside the OpenGL renderer: what it keeps between frames and the steps of drawing a view, shared by
// gl_renderer.cpp (views, read-back) and gl_overlay.cpp (screen quads).

#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/gl/gl_frame_targets.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/material.h"

namespace sh::gl {

struct OverlayVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
};

struct RendererState {
  RendererState(Log& log, Screen screen) : log(log), screen(screen), meshes(log) {}
  ~RendererState();

  Log& log;
  Screen screen;
  // Starts at 1 by 1, so dividing by it before the first frame does not divide by zero.
  glm::ivec2 screenSize{1};
  RenderStats* stats = nullptr;

  LitProgram lit;
  ParticleProgram particle;
  SkyProgram sky;
  BlurProgram blur;
  DepthOfFieldProgram depthOfField;
  OverlayProgram overlay;

  MeshCache meshes;
  std::unique_ptr<TextureCache> textures;
  FrameTargets targets;
  // The core profile refuses to draw without a bound vertex array, even for the full-screen
  // triangle, which reads no attributes.
  GLuint emptyVao = 0;
  GLuint particleVao = 0;
  GLuint particleVbo = 0;
  GLuint overlayVao = 0;
  GLuint overlayVbo = 0;
  std::vector<OverlayVertex> overlayVertices;
  std::vector<std::uint8_t> readBack;

  GLuint Destination(const RenderTarget* target);
  void Clear(const ViewParams& view);
  void DrawSky(const ViewParams& view);
  void SetViewUniforms(const ViewParams& view, GLuint program, GLint viewProjectionAt, GLint eyeAt, GLint fogModeAt,
                       GLint fogColorAt, GLint fogParamsAt);
  void UseBlend(RenderMode mode);
  void BindTexture(GLuint unit, const Texture* texture);
  void DrawSurface(const ViewParams& view, const FrameLists& lists, const DrawItem& item);
  void DrawParticles(const DrawItem& item);
  void DrawLists(const ViewParams& view, const FrameLists& lists);
  void ApplyDepthOfField(const ViewParams& view, FrameTargets::Post& post, GLuint destination, const glm::ivec4& rect);
  void BuildOverlayBuffers();
};

}  // namespace sh::gl
