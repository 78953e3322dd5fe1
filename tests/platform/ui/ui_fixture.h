#pragma once
// A runtime with a 1920 x 1080 window, a root canvas and DejaVu Sans from the shipped assets, and
// helpers that build UI objects and collect what the canvas draws.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/render/screen_overlay.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace sh::test {

inline std::string ShippedFontPath() { return std::string(SH_SOURCE_DIR) + "/assets/Fonts/DejaVuSans.ttf"; }

class UiFixture : public ::testing::Test {
 public:
  static constexpr float kFrame = 1.f / 60.f;

  UiFixture() : input(Input::Of(runtime)), ui(UiSystem::Of(runtime)), script(runtime) {
    input.SetWindowSize({1920, 1080});
    std::string error;
    font = Font::FromFile(ShippedFontPath(), error);
    EXPECT_TRUE(font) << error;
    ui.SetDefaultFont(font.get());
    GameObject& root = runtime.ActiveScene().CreateGameObject("Canvas");
    root.AddComponent<RectTransform>();
    canvas = &root.AddComponent<Canvas>();
  }

  // A UI object under `parent` (the canvas when null), anchored at the parent's centre.
  RectTransform& Rect(const std::string& name, glm::vec2 position, glm::vec2 size,
                      RectTransform* parent = nullptr) {
    Transform* under = parent ? &parent->GetTransform() : &canvas->GetTransform();
    GameObject& g = runtime.ActiveScene().CreateGameObject(name, under);
    RectTransform& rect = g.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
  }
  template <typename T>
  T& Make(const std::string& name, glm::vec2 position, glm::vec2 size, RectTransform* parent = nullptr) {
    return Rect(name, position, size, parent).GetGameObject().AddComponent<T>();
  }

  std::vector<ScreenQuad> Collect(glm::vec2 window = {1920, 1080}) {
    ScreenDrawList list;
    ScreenOverlays::Of(runtime).Collect(window, list);
    return list.quads;
  }
  // Window pixels of a quad: min and max corners.
  static UiRect Bounds(const ScreenQuad& q) {
    UiRect r{q.corners[0], q.corners[0]};
    for (const glm::vec2& c : q.corners) {
      r.min = glm::min(r.min, c);
      r.max = glm::max(r.max, c);
    }
    return r;
  }
  void Frames(int n = 1) { runtime.Run(n, kFrame); }
  glm::vec2 CenterOf(const Component& c) {
    return ui.ScreenCenterOf(*c.GetGameObject().GetComponent<RectTransform>());
  }

  Runtime runtime;
  Input& input;
  UiSystem& ui;
  InputScript script;
  std::unique_ptr<Font> font;
  Canvas* canvas = nullptr;
};

}  // namespace sh::test
