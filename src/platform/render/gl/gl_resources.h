#pragma once
// Inside the OpenGL renderer: GPU copies of meshes and textures, made on first use, made again when
// the source's Revision() moves on, and freed once the source is gone (Sweep). Entries are keyed by
// the source's address and hold a Ref to it, so a new object at a freed address is never mistaken
// for the old one.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/object.h"

namespace sh {
class Log;
class Mesh;
class Texture;
}  // namespace sh

namespace sh::gl {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei indexCount = 0;
};

class MeshCache {
 public:
  explicit MeshCache(Log& log) : log_(log) {}
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // Null for a mesh that cannot be drawn (its problem is logged once per change of the mesh).
  const GpuMesh* Get(const Mesh& mesh);
  void Sweep();

 private:
  struct Entry {
    Ref<Mesh> source;
    std::uint64_t revision = 0;
    bool drawable = false;
    GpuMesh gpu;
  };
  void Upload(const Mesh& mesh, Entry& entry);
  static void Free(GpuMesh& gpu);

  Log& log_;
  std::unordered_map<const Mesh*, Entry> entries_;
  std::vector<float> scratch_;
};

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL texture (with mipmaps) for `texture`; a white one for an empty picture.
  GLuint Get(const Texture& texture);
  GLuint White() const { return white_; }
  // Sampler states: materials repeat and use mipmaps; screen quads follow the texture's own wrap
  // and filter.
  GLuint MaterialSampler(const Texture& texture) const;
  GLuint OverlaySampler(const Texture* texture) const;
  void Sweep();

 private:
  struct Entry {
    Ref<Texture> source;
    std::uint64_t revision = 0;
    GLuint id = 0;
  };

  std::unordered_map<const Texture*, Entry> entries_;
  GLuint white_ = 0;
  GLuint materialLinear_ = 0, materialPoint_ = 0;
  GLuint overlay_[4] = {};  // [repeat * 2 + point]
};

}  // namespace sh::gl
