/*
 * Draws views through OpenGL and reads their pixels back. A frame runs BeginFrame, then DrawView
 * for each view, then EndFrame; GlRenderer drives the order while RendererState holds the
 * programs, caches and buffers. DrawView clears the destination and draws opaque items before
 * transparent ones, either straight into it or, with depth of field, into a scratch framebuffer
 * that is blurred and composited back. Viewports arrive measured from the top-left and are flipped
 * for GL. Much GL state carries over from call to call, so the order of steps matters.
 */
#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/log.h"
#include "platform/render/gl/gl_frame_targets.h"
#include "platform/render/gl/gl_renderer_state.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"

namespace sh::gl {

namespace {

// Approximates sRGB decoding with a 2.2 power: 0.5 becomes about 0.22. Negative channels are
// raised to 0 first, since pow is undefined for them. Alpha is not a colour and must stay out of
// this.
glm::vec3 ToLinear(const glm::vec3& c) {
  return glm::pow(glm::max(c, glm::vec3(0.f)), glm::vec3(2.2f));
}

// The viewport in GL's terms (origin bottom-left) from one measured from the top-left.
glm::ivec4 GlRect(const glm::ivec4& topLeft, int targetHeight) {
  // On a target 600 high, a viewport at y 0 with height 200 starts at GL y 400.
  return {topLeft.x, targetHeight - (topLeft.y + topLeft.w), topLeft.z, topLeft.w};
}

}  // namespace

// Needs a current context. Epoxy reports the version as major times ten plus minor, so 33 is 3.3,
// and OpenGL ES is refused whatever its version. On failure the result is null, `error` says why,
// and the partly built renderer is destroyed on return.
std::unique_ptr<GlRenderer> GlRenderer::Create(Log& log, Screen screen, std::string& error) {
  if (epoxy_gl_version() < 33 || !epoxy_is_desktop_gl()) {
    error = "OpenGL 3.3 core is needed; this context offers version " + std::to_string(epoxy_gl_version());
    return nullptr;
  }
  std::unique_ptr<GlRenderer> renderer(new GlRenderer(log, screen));
  if (!renderer->Build(error)) return nullptr;
  return renderer;
}

GlRenderer::GlRenderer(Log& log, Screen screen) : state_(std::make_unique<RendererState>(log, screen)) {}

// Defaulted here because deleting the state needs the complete RendererState type.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Build(std::string& error) {
  RendererState& s = *state_;
  // The chain stops at the first program that fails, so `error` carries that program's message.
  if (!s.lit.Build(error) || !s.particle.Build(error) || !s.sky.Build(error) || !s.blur.Build(error) ||
      !s.depthOfField.Build(error) || !s.overlay.Build(error)) {
    error = "shader: " + error;
    return false;
  }
  s.textures = std::make_unique<TextureCache>();
  // The core profile refuses to draw without a vertex array bound. This one has no attributes and
  // serves the passes that draw three vertices with no buffer behind them.
  glGenVertexArrays(1, &s.emptyVao);
  glGenVertexArrays(1, &s.particleVao);
  glGenBuffers(1, &s.particleVbo);
  glBindVertexArray(s.particleVao);
  // The attribute pointers below capture this buffer, so it must be bound first. DrawLists later
  // refills it without touching the layout.
  glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
  const GLsizei stride = sizeof(ParticleVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ParticleVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
  s.BuildOverlayBuffers();
  glBindVertexArray(0);
  return true;
}

std::string GlRenderer::Description() const {
  // glGetString can return null, which would be undefined behaviour in a std::string.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
}

// Must precede the frame's views and read-backs, because Destination sizes the offscreen screen
// from the value stored here. A zero side becomes 1.
void GlRenderer::BeginFrame(glm::ivec2 screenSize) {
  stats_ = RenderStats{};
  state_->screenSize = glm::max(screenSize, glm::ivec2(1));
  if (state_->screen == Screen::Offscreen) state_->targets.Screen(state_->screenSize);
}

// Returns 0, the window's own framebuffer, for an onscreen screen. Making or resizing a
// framebuffer changes the binding, switches the scissor test off and clears, so call this before
// setting any of those up.
GLuint RendererState::Destination(const RenderTarget* target) {
  if (target) return targets.ForTarget(*target).fbo;
  return screen == Screen::Offscreen ? targets.Screen(screenSize).fbo : 0;
}

// SolidColor clears colour and depth, DepthOnly just depth, Nothing neither. Sky clears depth and
// then paints the colour with DrawSky. glClear ignores the viewport, so the caller's scissor or
// framebuffer size must confine it.
void RendererState::Clear(const ViewParams& view) {
  GLbitfield bits = 0;
  if (view.clear == ClearMode::SolidColor) {
    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (view.clear != ClearMode::Nothing) bits |= GL_DEPTH_BUFFER_BIT;
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  if (bits) glClear(bits);
  if (view.clear == ClearMode::Sky) DrawSky(view);
}

void RendererState::DrawSky(const ViewParams& view) {
  // With the depth test off, depth isn't written either, so the sky leaves the cleared depth
  // intact for the surfaces drawn next.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(sky.id);
  const glm::mat4 inverse = glm::inverse(view.projection * view.view);
  glUniformMatrix4fv(sky.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(sky.eye, 1, glm::value_ptr(view.position));
  glUniform3f(sky.top, view.skyTop.r, view.skyTop.g, view.skyTop.b);
  glUniform3f(sky.horizon, view.skyHorizon.r, view.skyHorizon.g, view.skyHorizon.b);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats->drawCalls;
}

// Lit and particle programs have their own uniform locations, hence the parameters. The program
// stays in use afterwards, and the item draws that follow rely on it.
void RendererState::SetViewUniforms(const ViewParams& view, GLuint program, GLint viewProjectionAt, GLint eyeAt,
                            GLint fogModeAt, GLint fogColorAt, GLint fogParamsAt) {
  glUseProgram(program);
  const glm::mat4 viewProjection = view.projection * view.view;
  glUniformMatrix4fv(viewProjectionAt, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(eyeAt, 1, glm::value_ptr(view.position));
  // 0 means no fog, so the modes shift up by one: the enumerator with value 0 is sent as 1.
  const int mode = view.fog.enabled ? static_cast<int>(view.fog.mode) + 1 : 0;
  glUniform1i(fogModeAt, mode);
  const glm::vec3 fogColor = ToLinear(glm::vec3(view.fog.color));
  glUniform3fv(fogColorAt, 1, glm::value_ptr(fogColor));
  glUniform3f(fogParamsAt, view.fog.start, view.fog.end, view.fog.density);
}

void RendererState::UseBlend(RenderMode mode) {
  if (mode == RenderMode::Opaque) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return;
  }
  glEnable(GL_BLEND);
  // Blended items are still tested against depth but don't write it, or a near one would hide
  // blended items drawn after it. DrawLists turns writing back on.
  glDepthMask(GL_FALSE);
  // Additive adds light and leaves the destination's alpha alone; the other blend accumulates
  // alpha as coverage.
  if (mode == RenderMode::Additive)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void RendererState::BindTexture(GLuint unit, const Texture* texture) {
  glActiveTexture(GL_TEXTURE0 + unit);
  if (texture) {
    glBindTexture(GL_TEXTURE_2D, textures->Get(*texture));
    glBindSampler(unit, textures->MaterialSampler(*texture));
  } else {
    glBindTexture(GL_TEXTURE_2D, textures->White());
    // Sampler 0 hands control back to the texture's own parameters; a sampler from an earlier
    // material would otherwise still apply.
    glBindSampler(unit, 0);
  }
}

// Expects the lit program in use with its view uniforms set, and sets everything that varies by
// item, as the previous item's values persist. An item whose mesh yields no GPU copy is skipped
// and not counted.
void RendererState::DrawSurface(const ViewParams& view, const FrameLists& lists, const DrawItem& item) {
  const GpuMesh* gpu = meshes.Get(*item.mesh);
  if (!gpu) return;
  const Material& m = *item.material;
  const LitProgram& p = lit;

  // The upper 3x3 drops translation. Its determinant turns negative when an odd number of axes is
  // mirrored, which reverses the winding on screen.
  const glm::mat3 basis(item.model);
  glFrontFace(glm::determinant(basis) < 0.f ? GL_CCW : GL_CW);  // a mirrored object turns inside out
  if (m.doubleSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  UseBlend(m.renderMode);

  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
  // Keeps normals perpendicular under uneven scale: with scale (2, 1, 1) a normal's x is halved
  // while the surface's x doubles.
  const glm::mat3 normalMatrix = glm::inverseTranspose(basis);
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(p.lightmapST, 1, glm::value_ptr(item.lightmapScaleOffset));

  const glm::vec3 color = ToLinear(glm::vec3(m.color));
  glUniform4f(p.color, color.r, color.g, color.b, m.color.a);
  const Texture* texture = m.texture.Get();
  glUniform1i(p.hasTexture, texture ? 1 : 0);
  if (texture) BindTexture(0, texture);
  glUniform4f(p.texST, m.tiling.x, m.tiling.y, m.offset.x, m.offset.y);
  glUniform1i(p.worldMapped, m.worldMapped ? 1 : 0);
  const glm::vec3 emission = ToLinear(glm::vec3(m.EffectiveEmission()));
  glUniform3fv(p.emission, 1, glm::value_ptr(emission));
  glUniform1f(p.smoothness, std::clamp(m.smoothness, 0.f, 1.f));
  glUniform1i(p.doubleSided, m.doubleSided ? 1 : 0);
  glUniform1i(p.additive, m.renderMode == RenderMode::Additive ? 1 : 0);

  glUniform1i(p.ambientKind, static_cast<int>(item.ambient));
  if (item.ambient == AmbientKind::Probe) {
    // Uploads nine vectors from the address of the first, so the coefficients must lie
    // contiguously in memory.
    glUniform3fv(p.sh, 9, glm::value_ptr(lists.probes[static_cast<std::size_t>(item.probe)].coefficients[0]));
  } else if (item.ambient == AmbientKind::Lightmap) {
    // Texture units are fixed by use: 0 for the material's texture, 1 for the lightmap, 2 for its
    // direction map.
    BindTexture(1, item.lightmapLight);
    glUniform1i(p.hasLightmapDir, item.lightmapDirection ? 1 : 0);
    if (item.lightmapDirection) BindTexture(2, item.lightmapDirection);
  } else {
    const glm::vec3 ambient = ToLinear(glm::vec3(view.ambient));
    glUniform3fv(p.ambient, 1, glm::value_ptr(ambient));
  }

  // The arrays have a fixed size, so an item's lightCount must not exceed kMaxLightsPerDraw;
  // nothing here checks it.
  glm::vec4 posRange[kMaxLightsPerDraw], dirOuter[kMaxLightsPerDraw], colorInner[kMaxLightsPerDraw];
  GLint types[kMaxLightsPerDraw];
  for (int i = 0; i < item.lightCount; ++i) {
    // An item holds indices into the frame's shared light list. Each light packs into three vec4s,
    // whose w parts carry the range and the cone's outer and inner cosines.
    const LightData& l = lists.lights[item.lights[static_cast<std::size_t>(i)]];
    posRange[i] = glm::vec4(l.position, l.range);
    dirOuter[i] = glm::vec4(l.direction, l.cosOuter);
    colorInner[i] = glm::vec4(l.color, l.cosInner);
    types[i] = l.type;
  }
  glUniform1i(p.lightCount, item.lightCount);
  if (item.lightCount > 0) {
    glUniform4fv(p.lightPosRange, item.lightCount, glm::value_ptr(posRange[0]));
    glUniform4fv(p.lightDirCosOuter, item.lightCount, glm::value_ptr(dirOuter[0]));
    glUniform4fv(p.lightColorCosInner, item.lightCount, glm::value_ptr(colorInner[0]));
    glUniform1iv(p.lightType, item.lightCount, types);
  }

  glBindVertexArray(gpu->vao);
  glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats->drawCalls;
  stats->triangles += gpu->indexCount / 3;
}

// Expects the particle program in use and DrawLists' upload done; the item is just a range of
// vertices within that shared buffer.
void RendererState::DrawParticles(const DrawItem& item) {
  const Material& m = *item.material;
  glDisable(GL_CULL_FACE);
  // Particles have no opaque form here; an opaque material is drawn as Transparent.
  UseBlend(m.renderMode == RenderMode::Opaque ? RenderMode::Transparent : m.renderMode);
  const glm::vec3 color = ToLinear(glm::vec3(m.color));
  glUniform4f(particle.color, color.r, color.g, color.b, m.color.a);
  const Texture* texture = m.texture.Get();
  glUniform1i(particle.hasTexture, texture ? 1 : 0);
  if (texture) BindTexture(0, texture);
  glUniform1i(particle.additive, m.renderMode == RenderMode::Additive ? 1 : 0);
  glBindVertexArray(particleVao);
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(item.firstParticleVertex), static_cast<GLsizei>(item.particleVertexCount));
  ++stats->drawCalls;
  stats->triangles += static_cast<int>(item.particleVertexCount / 3);
}

// Opaque items go first and fill the depth buffer, so that transparent ones behind them are
// rejected. The transparent list is drawn in the order given; no sorting happens here.
void RendererState::DrawLists(const ViewParams& view, const FrameLists& lists) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // a second material draws over the first at the same depth
  glCullFace(GL_BACK);
  SetViewUniforms(view, lit.id, lit.viewProjection, lit.eye, lit.fogMode, lit.fogColor, lit.fogParams);
  for (const DrawItem& item : lists.opaque) DrawSurface(view, lists, item);

  if (!lists.particleVertices.empty()) {
    // All particle items share one upload, made before the loop so that their vertex offsets hold.
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lists.particleVertices.size() * sizeof(ParticleVertex)),
                 lists.particleVertices.data(), GL_STREAM_DRAW);
  }
  // Starts true because the lit program was set up above. Uniform values stay with their program,
  // so returning to lit needs no more than glUseProgram.
  bool litInUse = true;
  for (const DrawItem& item : lists.transparent) {
    const bool isParticles = item.mesh == nullptr;
    if (isParticles == litInUse) {  // switch programs only where the kind changes
      if (isParticles)
        SetViewUniforms(view, particle.id, particle.viewProjection, particle.eye, particle.fogMode, particle.fogColor,
                        particle.fogParams);
      else
        glUseProgram(lit.id);
      litInUse = !isParticles;
    }
    if (isParticles)
      DrawParticles(item);
    else
      DrawSurface(view, lists, item);
  }
  // Later passes count on these values; with depth writes off, for instance, the next depth clear
  // would do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);
}

void GlRenderer::DrawView(const ViewParams& view, const FrameLists& lists) {
  RendererState& s = *state_;
  // The draw helpers count through this pointer, so it must be set before Clear or DrawLists runs.
  s.stats = &stats_;
  ++stats_.views;
  // Resolved before any binding, since it may create a framebuffer and change GL state.
  const GLuint destination = s.Destination(view.target);
  const glm::ivec4 rect = GlRect(view.viewport, view.targetSize.y);
  if (!view.depthOfField.enabled) {
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(rect.x, rect.y, rect.z, rect.w);
    // Confines glClear to this viewport, so other cameras' pixels on the same target survive.
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    s.Clear(view);
    s.DrawLists(view, lists);
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // Depth of field: the view goes through a framebuffer of its own, then a blur and a composite.
  FrameTargets::Post& post = s.targets.PostBuffers({rect.z, rect.w});
  // These clear modes draw over the existing picture. The composite replaces the whole viewport
  // without blending, so the earlier colours must be copied into the scratch framebuffer first or
  // they would be lost.
  if (view.clear == ClearMode::DepthOnly || view.clear == ClearMode::Nothing) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, destination);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, post.scene.fbo);
    glBlitFramebuffer(rect.x, rect.y, rect.x + rect.z, rect.y + rect.w, 0, 0, rect.z, rect.w, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, post.scene.fbo);
  glViewport(0, 0, rect.z, rect.w);
  glDisable(GL_SCISSOR_TEST);
  s.Clear(view);
  s.DrawLists(view, lists);
  s.ApplyDepthOfField(view, post, destination, rect);
}

// Blurs the scene's colour, then draws the composite into the destination from the sharp colour,
// the blurred colour and the depth. Expects `post` to hold the finished scene, and `rect` in GL's
// bottom-left terms.
void RendererState::ApplyDepthOfField(const ViewParams& view, FrameTargets::Post& post, GLuint destination,
                              const glm::ivec4& rect) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao);
  glUseProgram(blur.id);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, 0);
  // One texel in texture coordinates; at 640x360 a horizontal step is 1.5 / 640, about 0.0023.
  const glm::vec2 texel = 1.f / glm::vec2(post.blurA.size);
  constexpr float kSpread = 1.5f;
  // Two rounds of a separable blur at half size: wide enough to read as out of focus.
  GLuint source = post.scene.color;
  for (int round = 0; round < 2; ++round) {
    glBindFramebuffer(GL_FRAMEBUFFER, post.blurA.fbo);
    glViewport(0, 0, post.blurA.size.x, post.blurA.size.y);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform2f(blur.direction, texel.x * kSpread, 0.f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindFramebuffer(GL_FRAMEBUFFER, post.blurB.fbo);
    glBindTexture(GL_TEXTURE_2D, post.blurA.color);
    glUniform2f(blur.direction, 0.f, texel.y * kSpread);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Each round goes source to A, then A to B, and the next round starts from B. No pass reads
    // the texture it is writing, which GL leaves undefined.
    source = post.blurB.color;
    stats->drawCalls += 2;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, destination);
  glViewport(rect.x, rect.y, rect.z, rect.w);
  glEnable(GL_SCISSOR_TEST);
  glScissor(rect.x, rect.y, rect.z, rect.w);
  glUseProgram(depthOfField.id);
  // The composite reads unit 0 as the sharp scene, 1 as the blurred one and 2 as depth. Units 1
  // and 2 may still hold material samplers, so these are unbound.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, post.scene.color);
  glActiveTexture(GL_TEXTURE1);
  glBindSampler(1, 0);
  glBindTexture(GL_TEXTURE_2D, post.blurB.color);
  glActiveTexture(GL_TEXTURE2);
  glBindSampler(2, 0);
  glBindTexture(GL_TEXTURE_2D, post.scene.depthTexture);
  glUniform2f(depthOfField.clipPlanes, view.nearClip, view.farClip);
  const DepthOfFieldParams& d = view.depthOfField;
  glUniform3f(depthOfField.focus, d.focusDistance, d.focusRange, std::clamp(d.maxBlur, 0.f, 1.f));
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats->drawCalls;
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
}

// `rect` counts from the top-left and may reach outside the picture; the image keeps the size
// asked for, with a negative side taken as 0. The window's back buffer must be read before it is
// swapped, as its contents are undefined afterwards.
Image GlRenderer::ReadPixels(const RenderTarget* target, glm::ivec4 rect) {
  RendererState& s = *state_;
  Image image(std::max(rect.z, 0), std::max(rect.w, 0));
  const glm::ivec2 size = target ? glm::ivec2(target->width, target->height) : s.screenSize;
  const GLuint source = s.Destination(target);
  // The part of `rect` inside the picture; the rest stays transparent black.
  const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.z, size.x), y1 = std::min(rect.y + rect.w, size.y);
  if (x1 <= x0 || y1 <= y0) return image;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  // GL_BACK exists only on the window's framebuffer; naming it for a framebuffer object is an
  // error.
  if (source == 0) glReadBuffer(GL_BACK);
  // Rows must come tightly packed, as the copy below steps by width times 4 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const int width = x1 - x0, height = y1 - y0;
  s.readBack.resize(static_cast<std::size_t>(width) * height * 4);
  // GL wants the lower edge: rows 10 to 30 of a 600-high picture are read from y 570.
  glReadPixels(x0, size.y - y1, width, height, GL_RGBA, GL_UNSIGNED_BYTE, s.readBack.data());
  for (int row = 0; row < height; ++row) {  // GL's rows run bottom-up
    const std::uint8_t* from = &s.readBack[static_cast<std::size_t>(height - 1 - row) * width * 4];
    // The offset puts clipped parts in their place: with rect.x at -5, x0 is 0 and copying starts
    // at column 5.
    std::copy(from, from + static_cast<std::size_t>(width) * 4, image.Pixel(x0 - rect.x, y0 - rect.y + row));
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return image;
}

// Call after the frame's last view: sweeping can erase framebuffers, which would leave references
// from ForTarget dangling.
void GlRenderer::EndFrame() {
  state_->meshes.Sweep();
  state_->textures->Sweep();
  state_->targets.Sweep();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace sh::gl
