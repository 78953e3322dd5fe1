#pragma once
// Text in the 3D world (a player's nickname above their character), drawn over the frame through
// the UI's world camera. The text lies in the label's local XY plane and reads correctly seen along
// the label's +Z (so a label turned to look at the camera and then half a turn about its up axis
// faces it). With faceCamera it turns to the camera by itself. `height` is one line's height in
// world units.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/render/screen_overlay.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_types.h"

namespace sh {

struct WorldView;

class WorldText : public Behaviour {
  SH_CLASS(WorldText, Behaviour)

 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float Height() const { return height_; }
  bool FacesCamera() const { return faceCamera_; }
  void SetFacesCamera(bool face) { faceCamera_ = face; }

  // UI system: appends the label's glyphs as seen through `view` on a window of `windowPixels`.
  void Draw(const WorldView& view, glm::vec2 windowPixels, ScreenDrawList& out);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string text_;
  Ref<Font> font_;
  float height_ = 0.25f;
  Color color_{1.f};
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool faceCamera_ = false;
};

}  // namespace sh
