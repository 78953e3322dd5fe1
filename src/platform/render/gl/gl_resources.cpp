/*
 * Turns meshes and pictures into GL objects on demand and hands out their handles. In both caches
 * Get finds the entry by address, sets its revision back to 0 if the Ref no longer leads to the
 * object asked for, and uploads when that revision differs from the object's; otherwise it costs
 * one lookup. Revision 0 thus means "not uploaded", which relies on live objects reporting another
 * number. Uploads disturb GL bindings: a mesh leaves no vertex array bound, a picture stays bound
 * on the active texture unit.
 */
#include "platform/render/gl/gl_resources.h"

#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace sh::gl {

namespace {
constexpr int kFloatsPerVertex = 10;  // position 3, normal 3, uv 2, uv2 2

// Ref takes a pointer to non-const; the caches use the Ref only to compare addresses and to see
// whether the object is still there.
template <typename T>
Ref<T> RefTo(const T& object) {
  return Ref<T>(const_cast<T*>(&object));
}

// A sampler bound to a unit overrides the texture's own parameters, so one texture can serve
// materials and screen quads with different filtering.
GLuint MakeSampler(GLint wrap, GLint minFilter, GLint magFilter) {
  GLuint sampler = 0;
  glGenSamplers(1, &sampler);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magFilter);
  return sampler;
}
}  // namespace

MeshCache::~MeshCache() {
  for (auto& [key, entry] : entries_) Free(entry.gpu);
}

// Zeroing the handles makes a second call harmless and tells Upload to generate new objects.
void MeshCache::Free(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
  if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
  gpu = GpuMesh{};
}

const GpuMesh* MeshCache::Get(const Mesh& mesh) {
  Entry& entry = entries_[&mesh];
  if (entry.source.Get() != &mesh) {  // new, or a new mesh where a freed one was
    Free(entry.gpu);
    entry.source = RefTo(mesh);
    entry.revision = 0;
  }
  if (entry.revision != mesh.Revision()) Upload(mesh, entry);
  return entry.drawable ? &entry.gpu : nullptr;
}

void MeshCache::Upload(const Mesh& mesh, Entry& entry) {
  // Recorded before the check, so a mesh with a problem is not examined and logged again on each
  // Get until its revision changes.
  entry.revision = mesh.Revision();
  const std::string problem = mesh.Problem();
  entry.drawable = problem.empty();
  if (!entry.drawable) {
    Free(entry.gpu);
    log_.Error("Renderer: a mesh cannot be drawn: {0}", problem);
    return;
  }
  const std::vector<glm::vec3> normals = mesh.NormalsOrComputed();
  const int count = mesh.VertexCount();
  scratch_.assign(static_cast<std::size_t>(count) * kFloatsPerVertex, 0.f);
  for (int i = 0; i < count; ++i) {
    float* v = &scratch_[static_cast<std::size_t>(i) * kFloatsPerVertex];
    const glm::vec3& p = mesh.Positions()[i];
    const glm::vec2 uv = mesh.Uvs().empty() ? glm::vec2(0.f) : mesh.Uvs()[i];
    // Without a second set the first one stands in, so lightmap lookups still get coordinates that
    // vary over the surface.
    const glm::vec2 uv2 = mesh.Uv2s().empty() ? uv : mesh.Uv2s()[i];
    const float values[kFloatsPerVertex] = {p.x, p.y, p.z, normals[i].x, normals[i].y, normals[i].z,
                                            uv.x, uv.y, uv2.x, uv2.y};
    std::copy(values, values + kFloatsPerVertex, v);
  }
  // A changed mesh keeps its objects; glBufferData below replaces their contents, whatever the new
  // size.
  if (!entry.gpu.vao) {
    glGenVertexArrays(1, &entry.gpu.vao);
    glGenBuffers(1, &entry.gpu.vbo);
    glGenBuffers(1, &entry.gpu.ibo);
  }
  glBindVertexArray(entry.gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, entry.gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STATIC_DRAW);
  // The index buffer binding is stored in the vertex array, so it must be made while that array is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(std::uint32_t)),
               mesh.Triangles().data(), GL_STATIC_DRAW);
  // The stride is 40 bytes. The loop puts the attributes at floats 0, 3, 6 and 8, that is bytes 0,
  // 12, 24 and 32, on locations 0 to 3 as the lit vertex shader declares them.
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  const int sizes[4] = {3, 3, 2, 2};
  std::size_t offset = 0;
  for (GLuint attribute = 0; attribute < 4; ++attribute) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += static_cast<std::size_t>(sizes[attribute]);
  }
  glBindVertexArray(0);
  entry.gpu.indexCount = static_cast<GLsizei>(mesh.Triangles().size());
  // Keeps its capacity, so the next upload can reuse the memory.
  scratch_.clear();
}

void MeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.source) {
      // An entry has no destructor that frees GL objects, so they must go before it is erased.
      Free(it->second.gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

TextureCache::TextureCache() {
  // One white texel: multiplying by it leaves a colour as it was.
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t pixel[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  materialLinear_ = MakeSampler(GL_REPEAT, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR);
  materialPoint_ = MakeSampler(GL_REPEAT, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST);
  for (int repeat = 0; repeat < 2; ++repeat)
    for (int point = 0; point < 2; ++point)
      overlay_[repeat * 2 + point] =
          MakeSampler(repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE, point ? GL_NEAREST : GL_LINEAR, point ? GL_NEAREST : GL_LINEAR);
}

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
  glDeleteTextures(1, &white_);
  glDeleteSamplers(1, &materialLinear_);
  glDeleteSamplers(1, &materialPoint_);
  glDeleteSamplers(4, overlay_);
}

GLuint TextureCache::Get(const Texture& texture) {
  // Returns before an entry is made, so an empty picture takes no GL texture of its own.
  if (!texture.Pixels().Valid()) return white_;
  Entry& entry = entries_[&texture];
  if (entry.source.Get() != &texture) {
    entry.source = RefTo(texture);
    entry.revision = 0;
  }
  if (entry.revision != texture.Revision()) {
    if (!entry.id) glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const Image& image = texture.Pixels();
    // Stored as plain RGBA8, not sRGB, so samples come back gamma-encoded and the 3D shaders
    // convert them. The first row lands at v = 0, which is why those shaders look up 1 - v.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    entry.revision = texture.Revision();
  }
  return entry.id;
}

GLuint TextureCache::MaterialSampler(const Texture& texture) const {
  return texture.Filter() == TextureFilter::Point ? materialPoint_ : materialLinear_;
}

GLuint TextureCache::OverlaySampler(const Texture* texture) const {
  if (!texture) return overlay_[0];
  const int repeat = texture->Wrap() == TextureWrap::Repeat ? 1 : 0;
  const int point = texture->Filter() == TextureFilter::Point ? 1 : 0;
  // A repeating, smoothly filtered texture gives 1 * 2 + 0 = 2; slot 0, clamped and linear, also
  // serves quads without a texture.
  return overlay_[repeat * 2 + point];
}

void TextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.source) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sh::gl
