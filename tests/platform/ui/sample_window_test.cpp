// The shipped sample window (assets/Windows/SampleWindow) as a window manager would open it: loaded
// from data, copied under the canvas, its controls found by path, legible and big enough to touch on
// a 16:9 and a phone-shaped window, and working when pressed.
#include <gtest/gtest.h>

#include "platform/anim/register_anim.h"
#include "platform/assets/asset_store.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_fixture.h"

namespace sh::test {
namespace {

class SampleWindow : public UiFixture {
 public:
  // The fixture's runtime, ui and canvas exist before the store is built on them. Classes and
  // loaders are registered before Instantiate, which needs them to turn the window's data into
  // objects. A failed load leaves window null, so the tests assert it before going on.
  SampleWindow() : store(runtime, std::filesystem::path(SH_SOURCE_DIR) / "assets") {
    RegisterUiClasses(runtime.Classes());
    RegisterAnimClasses(runtime.Classes());
    RegisterUiLoaders(store);
    ui.SetDefaultFont(nullptr);  // the shipped font, as the game finds it
    window = store.Instantiate("Windows/SampleWindow", &canvas->GetTransform());
  }
  // Gives null when the window did not load, the path leads nowhere or the object lacks a T, so
  // one EXPECT_NE covers all three. Callers that dereference the result rely on the path being
  // right.
  template <typename T>
  T* At(std::string_view path) const {
    Transform* t = window ? window->GetTransform().Find(path) : nullptr;
    return t ? t->GetGameObject().GetComponent<T>() : nullptr;
  }

  AssetStore store;
  GameObject* window = nullptr;
};

TEST_F(SampleWindow, LoadsWithEveryControlAtItsPath) {
  ASSERT_NE(window, nullptr);
  EXPECT_NE(At<Text>("Panel/Title"), nullptr);
  EXPECT_NE(At<Slider>("Panel/SensitivitySlider"), nullptr);
  EXPECT_NE(At<InputField>("Panel/NicknameField"), nullptr);
  EXPECT_NE(At<Toggle>("Panel/MusicToggle"), nullptr);
  EXPECT_NE(At<Button>("Panel/Buttons/ConfirmButton"), nullptr);
  EXPECT_NE(At<Text>("Panel/Buttons/ConfirmButton/Text"), nullptr);
  EXPECT_NE(At<Button>("Panel/CloseButton"), nullptr);
  // Comparing pointers works because the store hands out the same font object for the same path,
  // so the window's text and this call share one.
  EXPECT_EQ(At<Text>("Panel/Title")->GetFont(), store.Load<Font>("Fonts/DejaVuSans-Bold"));
  EXPECT_EQ(ui.DefaultFont(), store.Load<Font>("Fonts/DejaVuSans"));
}

TEST_F(SampleWindow, TextIsLegibleAndControlsAreBigEnoughToTouchOnEveryWindowShape) {
  ASSERT_NE(window, nullptr);
  struct Case {
    const char* name;
    glm::vec2 window;
    float scale;
  };
  // The scale is the smaller of width / 1920 and height / 1080. For 1280x720 both are 2/3; for the
  // phone the width would give about 1.22, but the height gives 1, so the extra width adds room
  // and does not enlarge the controls.
  for (const Case c : {Case{"1920x1080", {1920, 1080}, 1.f}, Case{"1280x720", {1280, 720}, 2.f / 3.f},
                       Case{"2340x1080 phone", {2340, 1080}, 1.f}}) {
    SCOPED_TRACE(c.name);
    // The size is set before the frames run, so that the layout collected below is the one for
    // this window.
    input.SetWindowSize(c.window);
    Frames();
    const std::vector<ScreenQuad> quads = Collect(c.window);
    ASSERT_GT(quads.size(), 40u);
    int glyphs = 0;
    for (const ScreenQuad& q : quads) {
      const UiRect b = Bounds(q);
      EXPECT_GE(b.min.x, -0.01f);
      EXPECT_GE(b.min.y, -0.01f);
      EXPECT_LE(b.max.x, c.window.x + 0.01f);
      EXPECT_LE(b.max.y, c.window.y + 0.01f);
      if (q.texture) {
        ++glyphs;
        EXPECT_GE(b.Size().y, 8.f) << "glyphs big enough to read";
        EXPECT_GT(q.color.r, 0.8f) << "off-white letters";
      }
    }
    // Without the space in "Your name" the texts come to 8 + 11 + 1 + 4 + 8 + 5 + 6 + 7 + 1 = 51
    // glyphs, so the bound of 40 leaves some slack.
    EXPECT_GE(glyphs, 40) << "Settings, Sensitivity, 5, Name, Your name, Music, Cancel, Confirm, the close mark";
    // Dark translucent panel with a thin off-white border.
    const UiImage* panel = At<UiImage>("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_LT(panel->GetColor().r, 0.1f);
    EXPECT_GE(panel->GetColor().a, 0.7f);
    EXPECT_LE(panel->GetColor().a, 0.8f);
    // Touch targets at least 90 reference pixels, and letters inside their buttons.
    for (const char* path : {"Panel/SensitivitySlider", "Panel/NicknameField", "Panel/MusicToggle",
                             "Panel/Buttons/CancelButton", "Panel/Buttons/ConfirmButton", "Panel/CloseButton"}) {
      const UiRect r = ui.ScreenRectOf(*At<RectTransform>(path));
      // At scale 2/3 the 90 reference pixels become 60 window pixels; the 0.01 absorbs float
      // rounding.
      EXPECT_GE(r.Size().x, 90.f * c.scale - 0.01f) << path;
      EXPECT_GE(r.Size().y, 90.f * c.scale - 0.01f) << path;
    }
    const UiRect confirm = ui.ScreenRectOf(*At<RectTransform>("Panel/Buttons/ConfirmButton"));
    const UiRect cancel = ui.ScreenRectOf(*At<RectTransform>("Panel/Buttons/CancelButton"));
    EXPECT_NEAR(confirm.min.x - cancel.max.x, 40.f * c.scale, 0.01f) << "laid out in a row";
    // A glyph counts when both its corners lie in the button, so a label that spills over an edge
    // gives fewer than 7.
    int inside = 0;
    for (const ScreenQuad& q : quads)
      if (q.texture && confirm.Contains(Bounds(q).min) && confirm.Contains(Bounds(q).max)) ++inside;
    EXPECT_EQ(inside, 7) << "C-o-n-f-i-r-m";
  }
}

TEST_F(SampleWindow, ItsControlsWorkWhenPressed) {
  ASSERT_NE(window, nullptr);
  Frames();
  int confirmed = 0;
  At<Button>("Panel/Buttons/ConfirmButton")->onClick.AddListener([&] { ++confirmed; });
  Slider& slider = *At<Slider>("Panel/SensitivitySlider");
  EXPECT_FLOAT_EQ(slider.Value(), 5.f);
  const UiRect track = ui.ScreenRectOf(*slider.GetComponent<RectTransform>());
  // The script only queues input; nothing reaches the controls until Frames(10) plays it. The
  // waits keep the gestures of finger 0 in separate frames, and the field is tapped before typing
  // because text goes to the focused field.
  script.Tap(0, CenterOf(*At<Button>("Panel/Buttons/ConfirmButton")));
  script.Wait().Press(0, {track.min.x + track.Size().x * 0.8f, track.Center().y}).Wait().Release(0);
  script.Wait().Tap(0, CenterOf(*At<InputField>("Panel/NicknameField"))).Wait().Type("Mara");
  script.Wait().Tap(0, CenterOf(*At<Toggle>("Panel/MusicToggle")));
  Frames(10);
  EXPECT_EQ(confirmed, 1);
  EXPECT_FLOAT_EQ(slider.Value(), 8.f) << "1 + 9 x 0.8 = 8.2, a whole number";
  EXPECT_EQ(At<InputField>("Panel/NicknameField")->GetText(), "Mara");
  // One tap turned it off, so the window's data has the music switched on.
  EXPECT_FALSE(At<Toggle>("Panel/MusicToggle")->IsOn());
  EXPECT_FALSE(At<UiImage>("Panel/MusicToggle/Box/Checkmark")->Enabled()) << "the check mark hides";
}

}  // namespace
}  // namespace sh::test
