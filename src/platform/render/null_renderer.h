#pragma once
// The renderer for logic tests and machines without OpenGL: draws nothing, counts what it would draw,
// and reads back targets as cleared pictures of the right size (the clear colour of the last camera
// that cleared them, transparent black before that).

#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/renderer.h"

namespace sh {

class NullRenderer final : public Renderer {
 public:
  std::string Description() const override { return "null"; }
  bool IsNull() const override { return true; }
  void BeginFrame(glm::ivec2 screenSize) override;
  void DrawView(const ViewParams& view, const FrameLists& lists) override;
  void DrawScreenQuads(const ScreenDrawList& quads, glm::ivec2 screenSize) override;
  Image ReadPixels(const RenderTarget* target, glm::ivec4 rect) override;
  void EndFrame() override;

 private:
  struct Cleared {
    Ref<RenderTarget> target;  // the entry is stale once this reads null
    Color color;
  };
  glm::ivec2 screenSize_{0};
  Color screenColor_{0.f};
  std::unordered_map<const RenderTarget*, Cleared> targets_;
};

}  // namespace sh
