#pragma once
// The drawing back end behind RenderSystem: what one frame asks of it, gathered on the CPU (visible
// draws with their lights and ambient light, cameras, overlays), and the interface the OpenGL
// renderer and the null renderer both implement. Game code never calls a Renderer directly.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/math.h"
#include "platform/media/image.h"
#include "platform/render/lighting.h"

namespace sh {

class Material;
class Mesh;
class RenderTarget;
class Texture;
struct ScreenDrawList;

inline constexpr int kMaxLightsPerDraw = 8;

// A light as the shaders take it; colours are linear and already multiplied by the intensity.
struct LightData {
  glm::vec3 position{0.f};
  float range = 10.f;
  glm::vec3 direction{0.f, 0.f, 1.f};  // where a spot or directional light shines
  float cosOuter = -1.f;               // spot cone edges as cosines of the half angles
  glm::vec3 color{1.f};
  float cosInner = -1.f;
  int type = 1;  // 0 directional, 1 point, 2 spot
};

enum class AmbientKind : std::uint8_t { Flat, Probe, Lightmap };

// One draw of a mesh with one material (a mesh renderer with two materials gives two), or of a
// particle system's quads when `mesh` is null.
struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  glm::mat4 model{1.f};
  AmbientKind ambient = AmbientKind::Flat;
  int probe = -1;  // index into FrameLists::probes
  const Texture* lightmapLight = nullptr;
  const Texture* lightmapDirection = nullptr;
  glm::vec4 lightmapScaleOffset{1.f, 1.f, 0.f, 0.f};
  std::array<std::uint16_t, kMaxLightsPerDraw> lights{};
  std::uint8_t lightCount = 0;
  float viewDepth = 0.f;  // distance along the camera's forward, for sorting
  std::uint32_t firstParticleVertex = 0;
  std::uint32_t particleVertexCount = 0;
};

struct ParticleVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;  // straight alpha, not yet linear
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct FogParams {
  bool enabled = false;
  FogMode mode = FogMode::Linear;
  Color color{0.f};
  float start = 0.f;
  float end = 300.f;
  float density = 0.01f;
};

struct DepthOfFieldParams {
  bool enabled = false;
  float focusDistance = 2.f;
  float focusRange = 3.f;
  float maxBlur = 1.f;  // 0..1: how far the most blurred pixels go towards the full blur
};

enum class ClearMode { Sky, SolidColor, DepthOnly, Nothing };

// One camera's view of the frame.
struct ViewParams {
  glm::mat4 view{1.f};
  glm::mat4 projection{1.f};
  glm::vec3 position{0.f};
  float nearClip = 0.1f;
  float farClip = 100.f;
  const RenderTarget* target = nullptr;  // null: the screen
  glm::ivec2 targetSize{0};
  glm::ivec4 viewport{0};  // x, y from the top-left corner, width, height, in target pixels
  ClearMode clear = ClearMode::SolidColor;
  Color clearColor{0.f, 0.f, 0.f, 1.f};
  Color skyTop{0.f};
  Color skyHorizon{0.f};
  Color ambient{0.f};  // flat ambient light (not linear)
  FogParams fog;
  DepthOfFieldParams depthOfField;
};

// What one view draws: lists are filled per view and reused, so a steady frame allocates nothing.
struct FrameLists {
  std::vector<LightData> lights;
  std::vector<ShProbe> probes;
  std::vector<DrawItem> opaque;       // front to back
  std::vector<DrawItem> transparent;  // back to front
  std::vector<ParticleVertex> particleVertices;

  void Clear() {
    lights.clear();
    probes.clear();
    opaque.clear();
    transparent.clear();
    particleVertices.clear();
  }
};

struct RenderStats {
  int views = 0;
  int drawCalls = 0;
  int triangles = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // "llvmpipe (LLVM 15.0.6, 256 bits), OpenGL 4.5" or "null".
  virtual std::string Description() const = 0;
  virtual bool IsNull() const { return false; }

  // The screen's size in pixels for this frame (a headless screen is resized to it).
  virtual void BeginFrame(glm::ivec2 screenSize) = 0;
  virtual void DrawView(const ViewParams& view, const FrameLists& lists) = 0;
  // Flat quads in window pixels over the screen, in order, blended, no depth test.
  virtual void DrawScreenQuads(const ScreenDrawList& quads, glm::ivec2 screenSize) = 0;
  // Pixels of `target` (the screen when null) in `rect` (x, y from the top-left, width, height), top
  // row first. Pixels outside the target read as transparent black.
  virtual Image ReadPixels(const RenderTarget* target, glm::ivec4 rect) = 0;
  // Frees what belonged to meshes, textures and targets that are gone.
  virtual void EndFrame() = 0;

  // Counts since the last BeginFrame.
  const RenderStats& Stats() const { return stats_; }

 protected:
  RenderStats stats_;
};

}  // namespace sh
