#pragma once
// A texture shown as it is (a photograph, a render target's copy), with the part of it to show.

#include "platform/core/object.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace sh {

class RawImage : public Graphic {
  SH_CLASS(RawImage, Graphic)

 public:
  Texture* GetTexture() const { return texture_.Get(); }
  // The caller keeps the texture alive; a destroyed texture simply stops being drawn.
  void SetTexture(Texture* texture) { texture_ = texture; }
  // x, y, width, height in texture fractions; y from the top.
  glm::vec4 UvRect() const { return uvRect_; }
  void SetUvRect(glm::vec4 uvRect) { uvRect_ = uvRect; }

  void Populate(UiQuadSink& sink, const UiRect& rect) override;

 private:
  Ref<Texture> texture_;
  glm::vec4 uvRect_{0.f, 0.f, 1.f, 1.f};
};

}  // namespace sh
