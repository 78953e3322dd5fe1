// Screen quads over the finished screen: straight alpha, no depth, each run of quads that shares a
// texture and a clip rectangle in one draw.

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/gl_renderer_state.h"
#include "platform/render/screen_overlay.h"
#include "platform/render/texture.h"

namespace sh::gl {

namespace {
bool SameRun(const ScreenQuad& a, const ScreenQuad& b) {
  // Clip rectangles count only when both quads are clipped, so leftover values in unclipped quads
  // don't split a run.
  return a.texture == b.texture && a.clipped == b.clipped && (!a.clipped || a.clipRect == b.clipRect);
}
}  // namespace

// This body runs before the members are destroyed, and GL ignores zero names, so a state whose
// Build stopped halfway can be destroyed too. The context must still be current.
RendererState::~RendererState() {
  const GLuint vaos[3] = {emptyVao, particleVao, overlayVao};
  glDeleteVertexArrays(3, vaos);
  const GLuint buffers[2] = {particleVbo, overlayVbo};
  glDeleteBuffers(2, buffers);
  for (GLuint program : {lit.id, particle.id, sky.id, blur.id, depthOfField.id, overlay.id})
    if (program) glDeleteProgram(program);
}

void RendererState::BuildOverlayBuffers() {
  glGenVertexArrays(1, &overlayVao);
  glGenBuffers(1, &overlayVbo);
  glBindVertexArray(overlayVao);
  // glVertexAttribPointer records the buffer bound at that moment, so this bind must come before
  // the pointers. Later uploads refill the same buffer name and the layout stays valid.
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
  const GLsizei stride = sizeof(OverlayVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(OverlayVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(OverlayVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(OverlayVertex, color)));
}

void GlRenderer::DrawScreenQuads(const ScreenDrawList& list, glm::ivec2 screenSize) {
  RendererState& s = *state_;
  if (list.quads.empty()) return;
  s.overlayVertices.clear();
  for (const ScreenQuad& q : list.quads) {
    // uv holds two opposite corners: (x, y) goes to corner 0 and (z, w) to corner 2. Corners must
    // run around the quad, because the triangles 0-1-2 and 0-2-3 share the diagonal from 0 to 2.
    const glm::vec2 uv[4] = {{q.uv.x, q.uv.y}, {q.uv.z, q.uv.y}, {q.uv.z, q.uv.w}, {q.uv.x, q.uv.w}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) s.overlayVertices.push_back({q.corners[static_cast<std::size_t>(i)], uv[i], q.color});
  }
  glBindFramebuffer(GL_FRAMEBUFFER, s.Destination(nullptr));
  glViewport(0, 0, screenSize.x, screenSize.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the colour
  // factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(s.overlay.id);
  glUniform2f(s.overlay.screenSize, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
  glBindVertexArray(s.overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.overlayVertices.size() * sizeof(OverlayVertex)),
               s.overlayVertices.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (std::size_t first = 0; first < list.quads.size();) {
    const ScreenQuad& q = list.quads[first];
    // Only neighbours join a run, which keeps the list's order and so what covers what.
    std::size_t end = first + 1;
    while (end < list.quads.size() && SameRun(q, list.quads[end])) ++end;
    glBindTexture(GL_TEXTURE_2D, q.texture ? s.textures->Get(*q.texture) : s.textures->White());
    glBindSampler(0, s.textures->OverlaySampler(q.texture));
    if (q.clipped) {
      // The clip rectangle in GL's terms: origin bottom-left.
      const int x0 = static_cast<int>(std::floor(q.clipRect.x)), y0 = static_cast<int>(std::floor(q.clipRect.y));
      const int x1 = static_cast<int>(std::ceil(q.clipRect.z)), y1 = static_cast<int>(std::ceil(q.clipRect.w));
      glEnable(GL_SCISSOR_TEST);
      // Edges were rounded outward, so partly covered pixels stay. On a 600-pixel-high screen, a
      // clip from y 10.2 to 50.5 becomes 10 to 51, then GL y 549 with height 41. An inverted
      // rectangle gets size 0, as GL rejects negative sizes.
      glScissor(x0, screenSize.y - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // Six vertices per quad: a run of quads 2 to 4 starts at vertex 12 and draws 18.
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>((end - first) * 6));
    ++stats_.drawCalls;
    first = end;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  // A sampler left bound would override the filtering of whatever texture uses unit 0 next.
  glBindSampler(0, 0);
}

}  // namespace sh::gl
