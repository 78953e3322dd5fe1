/*
 * Makes and keeps the framebuffers the renderer draws into, rebuilding one only when its size or
 * depth bits differ from the request. Every getter goes through Ensure, which frees the old GL
 * objects, makes new ones and clears them. Entries for render targets are keyed by address and
 * stay until Sweep finds their target gone. All of it, the destructor included, needs the GL
 * context current.
 */
#include "platform/render/gl/gl_frame_targets.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/render/render_target.h"

namespace sh::gl {
namespace {

void Free(Framebuffer& f) {
  if (f.fbo) glDeleteFramebuffers(1, &f.fbo);
  if (f.color) glDeleteTextures(1, &f.color);
  if (f.depthTexture) glDeleteTextures(1, &f.depthTexture);
  if (f.depthBuffer) glDeleteRenderbuffers(1, &f.depthBuffer);
  // Zeroed names make a second Free harmless and force the next Ensure to rebuild.
  f = Framebuffer{};
}

GLuint MakeTexture(GLint internalFormat, GLenum format, GLenum type, glm::ivec2 size) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, size.x, size.y, 0, format, type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The texture has one level; without this limit a mipmapping filter would find it incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  return texture;
}

enum class Depth { None, Buffer, Texture };

// Makes `f` at `size` unless it is already that; depth 16 or 24 bits.
void Ensure(Framebuffer& f, glm::ivec2 size, int depthBits, Depth depth) {
  size = glm::max(size, glm::ivec2(1));
  // The depth kind isn't compared, so each framebuffer must keep one kind for given depth bits, as
  // the callers below do. On this early return nothing gets bound; callers bind for themselves.
  if (f.fbo && f.size == size && f.depthBits == depthBits) return;
  Free(f);
  f.size = size;
  f.depthBits = depthBits;
  glGenFramebuffers(1, &f.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
  f.color = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, size);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, f.color, 0);
  const GLenum format = depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
  if (depth == Depth::Texture) {
    f.depthTexture = MakeTexture(static_cast<GLint>(format), GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, size);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, f.depthTexture, 0);
  } else if (depth == Depth::Buffer) {
    glGenRenderbuffers(1, &f.depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, f.depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, f.depthBuffer);
  }
  // A new target reads back as transparent black until something draws into it.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.f, 0.f, 0.f, 0.f);
  glClearDepth(1.0);
  // glClear skips depth while depth writes are off, as blended draws leave them.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | (depth != Depth::None ? GL_DEPTH_BUFFER_BIT : 0));
}

}  // namespace

FrameTargets::~FrameTargets() {
  for (auto& [key, entry] : targets_) Free(entry.framebuffer);
  Free(screen_);
  Free(post_.scene);
  Free(post_.blurA);
  Free(post_.blurB);
}

const Framebuffer& FrameTargets::ForTarget(const RenderTarget& target) {
  TargetEntry& entry = targets_[&target];
  // A new target can reuse a dead one's address before Sweep runs. The Ref tells them apart, and a
  // fresh entry also takes this path.
  if (entry.source.Get() != &target) {
    Free(entry.framebuffer);
    entry.source = Ref<RenderTarget>(const_cast<RenderTarget*>(&target));
  }
  // Depth bits fall into three classes: 0 or less gives none, 1 to 16 gives 16, more gives 24.
  const int bits = target.depthBits <= 0 ? 0 : (target.depthBits <= 16 ? 16 : 24);
  Ensure(entry.framebuffer, {target.width, target.height}, bits, bits ? Depth::Buffer : Depth::None);
  return entry.framebuffer;
}

const Framebuffer& FrameTargets::Screen(glm::ivec2 size) {
  Ensure(screen_, size, 24, Depth::Buffer);
  return screen_;
}

FrameTargets::Post& FrameTargets::PostBuffers(glm::ivec2 size) {
  Ensure(post_.scene, size, 24, Depth::Texture);
  // 1280x720 blurs at 640x360; a side of 1 would halve to 0 and is held at 1.
  const glm::ivec2 half = glm::max(size / 2, glm::ivec2(1));
  Ensure(post_.blurA, half, 0, Depth::None);
  Ensure(post_.blurB, half, 0, Depth::None);
  return post_;
}

void FrameTargets::Sweep() {
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (!it->second.source) {
      Free(it->second.framebuffer);
      // erase returns the next entry, so the loop advances only when it keeps one.
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sh::gl
