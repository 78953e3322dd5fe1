#pragma once
// Flat quads in window pixels drawn over the frame's 3D picture, in the order listed: how the UI (and
// anything else drawn on the screen) reaches the renderer. Sources add themselves to the runtime's
// ScreenOverlays; at render time the renderer collects every source's quads, in the order the sources
// were added, and draws them with alpha blending, no depth test. Tests collect them without a GPU.

#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace sh {

class Runtime;
class Texture;

struct ScreenQuad {
  // Window pixels (origin top-left, y down), in the order top-left, top-right, bottom-right,
  // bottom-left of the picture; a rotated quad simply has rotated corners.
  std::array<glm::vec2, 4> corners{};
  // The texture's part drawn: u0, v0 at the top-left corner, u1, v1 at the bottom-right (v down).
  glm::vec4 uv{0.f, 0.f, 1.f, 1.f};
  // Multiplies the texture's colour (straight, not premultiplied, alpha).
  glm::vec4 color{1.f};
  const Texture* texture = nullptr;  // null: a plain colour
  // Pixels outside this rectangle (x0, y0, x1, y1 in window pixels) are not drawn; `clipped` off
  // means the whole window.
  glm::vec4 clipRect{0.f};
  bool clipped = false;
};

struct ScreenDrawList {
  std::vector<ScreenQuad> quads;
  void Clear() { quads.clear(); }
};

class ScreenOverlaySource {
 public:
  virtual ~ScreenOverlaySource() = default;
  // Appends this source's quads for a window of `windowPixels`.
  virtual void CollectScreenQuads(glm::vec2 windowPixels, ScreenDrawList& out) = 0;
};

class ScreenOverlays {
 public:
  static ScreenOverlays& Of(Runtime& runtime);

  void Add(ScreenOverlaySource& source);
  void Remove(ScreenOverlaySource& source);
  // Clears `out` and fills it from every source, in the order they were added.
  void Collect(glm::vec2 windowPixels, ScreenDrawList& out);

 private:
  std::vector<ScreenOverlaySource*> sources_;
  std::vector<ScreenOverlaySource*> walking_;
};

}  // namespace sh
