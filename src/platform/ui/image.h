#pragma once
// A picture or a plain coloured panel. A filled image shows only the part given by its fill amount
// (a progress bar, a meter), from the side its fill origin names. An optional thin border is drawn
// inside its edges.

#include "platform/core/object.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace sh {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

template <>
struct EnumNames<ImageType> {
  static constexpr std::array names{"Simple", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr std::array names{"Horizontal", "Vertical"};
};

// Named "Image" in data files (sh::Image is the decoded picture of the media module).
class UiImage : public Graphic {
  SH_CLASS(UiImage, Graphic)

 public:
  Texture* Sprite() const { return sprite_.Get(); }
  void SetSprite(Texture* sprite) { sprite_ = sprite; }
  ImageType Type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
  int FillOrigin() const { return fillOrigin_; }
  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);

  void Populate(UiQuadSink& sink, const UiRect& rect) override;

 private:
  Ref<Texture> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.f;
  float borderWidth_ = 0.f;
  Color borderColor_{1.f};
};

}  // namespace sh
