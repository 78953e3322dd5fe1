// Buttons, toggles, sliders, text fields and the joystick driven by scripted touches and keys, and
// pointer routing to the top-most target with press, move and release on a custom handler.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/reflect/json.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_fixture.h"

namespace sh::test {
namespace {

using UiControls = UiFixture;

// A drag control of its own, as the camera configuration's wheel is: it logs what reaches it.
class DragRecorder : public Behaviour,
                     public PointerPressHandler,
                     public PointerMoveHandler,
                     public PointerReleaseHandler {
  SH_CLASS_INLINE(DragRecorder, Behaviour)

  std::vector<std::string> log;
  std::vector<glm::vec2> local;
  void OnPointerPress(const PointerEvent& e) override { Note("press", e); }
  void OnPointerMove(const PointerEvent& e) override { Note("move", e); }
  void OnPointerRelease(const PointerEvent& e) override { Note("release", e); }

 private:
  // Both lists grow together, so local[i] is where log[i] happened, in the space of this object's
  // own rectangle. The object therefore needs a RectTransform.
  void Note(const char* what, const PointerEvent& e) {
    log.push_back(what);
    local.push_back(e.LocalPosition(*GetComponent<RectTransform>()));
  }
};

// Adds a 200 by 90 button with an image, which gives it something to draw and tint. The listener
// keeps the clicks pointer, so the counter must outlive the button's last click.
Button& MakeButton(UiControls& t, const std::string& name, glm::vec2 at, int* clicks) {
  Button& b = t.Rect(name, at, {200, 90}).GetGameObject().AddComponent<Button>();
  b.GetGameObject().AddComponent<UiImage>();
  b.onClick.AddListener([clicks] { ++*clicks; });
  return b;
}

TEST_F(UiControls, ClickListenersCanBeAddedAndAllRemoved) {
  int first = 0, second = 0;
  Button& button = MakeButton(*this, "Close", {0, 0}, &first);
  button.onClick.AddListener([&] { ++second; });
  Frames();
  // The centre is taken after a frame has run, when the layout has placed the button.
  const glm::vec2 at = CenterOf(button);
  script.Tap(0, at);
  Frames(2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // This drops the helper's listener along with the one added here, so neither counter moves on
  // the second tap.
  button.onClick.RemoveAllListeners();
  script.Tap(0, at);
  Frames(2);
  EXPECT_EQ(first, 1) << "no listener left";
  EXPECT_EQ(second, 1);
  int third = 0;
  button.onClick.AddListener([&] { ++third; });
  script.Tap(0, at);
  Frames(2);
  EXPECT_EQ(third, 1) << "listeners added after a removal still run";
}

TEST_F(UiControls, AButtonClicksOnReleaseInsideOnlyWhileInteractable) {
  int clicks = 0;
  Button& button = MakeButton(*this, "Buy", {0, 0}, &clicks);
  Frames();
  const glm::vec2 at = CenterOf(button);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    glm::vec2 releaseAt;
    int clicks;
  };
  // The cases share one button and run in order: the third leaves it not interactable, the fourth
  // has to undo that, and the group added by the last one stays, so a case placed after it would
  // not click. The outside release is 300 pixels to the right of the centre, past the half width
  // of 100.
  const Case cases[] = {
      {"press and release inside", [] {}, at, 1},
      {"released outside", [] {}, at + glm::vec2(300, 0), 0},
      {"not interactable", [&] { button.SetInteractable(false); }, at, 0},
      {"interactable again", [&] { button.SetInteractable(true); }, at, 1},
      {"inside a non-interactable group",
       [&] { canvas->GetGameObject().AddComponent<CanvasGroup>().SetInteractable(false); }, at, 0},
  };
  for (const Case& c : cases) {
    clicks = 0;
    c.arrange();
    script.Press(0, at).Wait().MoveTo(0, c.releaseAt).Wait().Release(0);
    Frames(3);
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

TEST_F(UiControls, AButtonShowsItsStateAsATint) {
  int clicks = 0;
  Button& button = MakeButton(*this, "Use", {0, 0}, &clicks);
  Frames();
  // Collects the quads as they stand, without running a frame; the button's image is the first of
  // them.
  auto tint = [&] { return Collect().at(0).color; };
  EXPECT_EQ(tint(), Color(1.f));
  script.Press(0, CenterOf(button));
  Frames();
  EXPECT_FLOAT_EQ(tint().r, 0.78f) << "pressed";
  script.Release(0);
  Frames();
  EXPECT_FLOAT_EQ(tint().r, 1.f);
  // The disabled tint shows at once, with no frame in between. The highlight further down does
  // need a frame, in which the mouse position is taken up.
  button.SetInteractable(false);
  EXPECT_FLOAT_EQ(tint().a, 0.5f) << "disabled";
  input.MouseMotion(CenterOf(button), {1, 1});
  button.SetInteractable(true);
  Frames();
  EXPECT_FLOAT_EQ(tint().r, 0.96f) << "the mouse over it highlights it";
}

// The canvas centre is pixel (960, 540), so the wheel spans x 760 to 1160 and the cover x 1010 to
// 1210. A press at x 960 meets the wheel alone, one at x 1100 meets both.
TEST_F(UiControls, PressesReachTheTopMostTargetAndItsDragHandler) {
  RectTransform& wheelRect = Rect("Wheel", {0, 0}, {400, 400});
  wheelRect.GetGameObject().AddComponent<UiImage>();
  DragRecorder& wheel = wheelRect.GetGameObject().AddComponent<DragRecorder>();
  // A caption on the wheel is hit first; the press goes up to the wheel.
  Make<Text>("Caption", {0, 0}, {200, 50}, &wheelRect).SetText("Amplitude");
  // Made after the wheel under the same parent, the cover is drawn later and so lies on top where
  // they overlap.
  RectTransform& coverRect = Rect("Cover", {150, 0}, {200, 400});
  DragRecorder& cover = coverRect.GetGameObject().AddComponent<DragRecorder>();
  UiImage& coverImage = coverRect.GetGameObject().AddComponent<UiImage>();
  Frames();

  script.Press(0, {960, 540}).Wait().Drag(0, {960, 500}, 2).Wait().Release(0);
  Frames(5);
  // The two-step drag gives two moves. The second ends 40 pixels higher in the window, which is
  // +40 in local space.
  EXPECT_EQ(wheel.log, (std::vector<std::string>{"press", "move", "move", "release"}));
  EXPECT_TRUE(cover.log.empty());
  ASSERT_EQ(wheel.local.size(), 4u);
  EXPECT_EQ(wheel.local[0], glm::vec2(0, 0));
  EXPECT_EQ(wheel.local[2], glm::vec2(0, 40)) << "local space has y up";

  script.Press(0, {1100, 540}).Wait().Release(0);  // over both: the cover is on top
  Frames(3);
  EXPECT_EQ(cover.log, (std::vector<std::string>{"press", "release"}));
  EXPECT_EQ(wheel.log.size(), 4u);

  coverImage.SetRaycastTarget(false);  // a picture that lets presses through
  coverRect.GetGameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
  script.Press(0, {1100, 540}).Wait().Release(0);
  Frames(3);
  EXPECT_EQ(wheel.log.size(), 6u) << "now the wheel below takes it";
  EXPECT_EQ(cover.log.size(), 2u);
  // Two fingers at once reach their own targets.
  script.Press(1, {900, 540}).Press(2, {1800, 100}).Wait().Release(1).Release(2);
  // Finger 1 at x 900 is on the wheel and left of the cover, so its press and release take the log
  // from 6 to 8. Finger 2 at (1800, 100) is outside both.
  Frames(3);
  EXPECT_EQ(wheel.log.size(), 8u);
}

TEST_F(UiControls, AMaskCutsPressesOffAtItsEdgeAndAGroupThatDoesNotBlockLetsThemThrough) {
  auto buttonUnder = [this](const std::string& name, glm::vec2 at, RectTransform& parent, int* clicks) -> Button& {
    Button& b = Rect(name, at, {200, 90}, &parent).GetGameObject().AddComponent<Button>();
    b.GetGameObject().AddComponent<UiImage>();
    b.onClick.AddListener([clicks] { ++*clicks; });
    return b;
  };
  RectTransform& list = Rect("List", {0, 0}, {400, 200});
  list.GetGameObject().AddComponent<RectMask>();
  int rowClicks = 0;
  buttonUnder("Row", {0, 100}, list, &rowClicks);  // half of it hangs over the list's top edge
  int underClicks = 0;
  MakeButton(*this, "Under", {600, 0}, &underClicks);
  RectTransform& veil = Rect("Veil", {600, 0}, {300, 300});
  veil.GetGameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
  int shyClicks = 0;
  buttonUnder("Shy", {0, 0}, veil, &shyClicks);  // on top of Under, in a group that does not block
  Frames();
  struct Case {
    const char* what;
    glm::vec2 pixel;  // window pixels, y down
    int row, under, shy;
  };
  // The list spans window y 440 to 640 and the row y 395 to 485. Pixel y 465 is in both; y 415 is
  // on the row but above the list's top edge, so the mask cuts it off. At x 1560 the shy button
  // lies over Under, and its parent's group lets the press fall through.
  const Case cases[] = {
      {"the row's part inside the list", {960, 540 - 75}, 1, 0, 0},
      {"the row's part over the list's edge", {960, 540 - 125}, 0, 0, 0},
      {"the button under the group that lets presses through", {1560, 540}, 0, 1, 0},
  };
  for (const Case& c : cases) {
    rowClicks = underClicks = shyClicks = 0;
    script.Press(0, c.pixel).Wait().Release(0);
    Frames(3);
    EXPECT_EQ(rowClicks, c.row) << c.what;
    EXPECT_EQ(underClicks, c.under) << c.what;
    EXPECT_EQ(shyClicks, c.shy) << c.what;
  }
}

TEST_F(UiControls, ASliderKeepsItsValueInRangeAndWholeNumbersRound) {
  Slider& slider = Make<Slider>("Sensitivity", {0, 0}, {500, 60});
  slider.GetGameObject().AddComponent<UiImage>();
  slider.SetRange(1, 10);
  std::vector<float> changes;
  slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  struct Case {
    bool whole;
    float set;
    float value;
  };
  // Halves round to the even neighbour, so 7.5 gives 8 but 6.5 gives 6. Values outside the range
  // stop at its ends: 12 becomes 10 and -3 becomes 1.
  const Case cases[] = {{false, 7.9f, 7.9f}, {true, 7.9f, 8.f},  {true, 7.5f, 8.f}, {true, 6.5f, 6.f},
                        {false, 12.f, 10.f}, {false, -3.f, 1.f}, {true, 2.4f, 2.f}};
  for (const Case& c : cases) {
    slider.SetWholeNumbers(c.whole);
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.Value(), c.value) << (c.whole ? "whole " : "") << c.set;
  }
  slider.SetWholeNumbers(false);
  slider.SetValue(7.9f);
  EXPECT_EQ(static_cast<int>(slider.Value()), 7) << "a value of 7.9 stores 7 when truncated";
  changes.clear();
  slider.SetValue(7.9f);
  EXPECT_TRUE(changes.empty()) << "no change, no event";
  // This moves the value to 3 silently, so the press below starts from a different value and is
  // sure to raise an event.
  slider.SetValueWithoutNotify(3.f);
  EXPECT_TRUE(changes.empty());
  // Pressing at three quarters of its length and dragging to the far end.
  Frames();
  // The track runs from x 710 to 1210. The press at 1085 is 375 / 500 = 0.75 along it, giving 1 +
  // 9 x 0.75 = 7.75. The drag ends at 1300, past the right end, and is held at 10. The release
  // adds no third change.
  script.Press(0, {960 - 250 + 375, 540}).Wait().Drag(0, {1300, 540}, 1).Wait().Release(0);
  Frames(3);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_FLOAT_EQ(changes[0], 1.f + 9.f * 0.75f);
  EXPECT_FLOAT_EQ(changes[1], 10.f);
}

TEST_F(UiControls, TypingGoesIntoTheFocusedFieldOnly) {
  InputField& field = Make<InputField>("Nickname", {0, 0}, {600, 90});
  field.GetGameObject().AddComponent<UiImage>();
  Text& shown = Make<Text>("Text", {0, 0}, {580, 80}, field.GetComponent<RectTransform>());
  (void)shown;
  std::vector<std::string> changes, ends;
  field.onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  field.onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  Frames();
  script.Type("ignored");
  Frames();
  EXPECT_EQ(field.GetText(), "") << "not focused yet";

  // Each piece of typed text raises one change however many letters it has, and the backspace
  // raises another, which makes three in all.
  script.Tap(0, CenterOf(field)).Wait().Type("Ca").Wait().Type("sper").Wait().PressKey(Key::Backspace);
  Frames(6);
  EXPECT_TRUE(field.IsFocused());
  EXPECT_TRUE(input.TextInputActive()) << "the host is asked for text input";
  EXPECT_EQ(field.GetText(), "Caspe");
  EXPECT_EQ(changes, (std::vector<std::string>{"Ca", "Casper", "Caspe"}));

  // The accented letter takes two bytes in UTF-8. Enter ends the edit: it adds nothing to the
  // text, drops the focus and reports the final text once.
  script.Type("é").Wait().PressKey(Key::Enter);
  Frames(3);
  EXPECT_EQ(field.GetText(), "Caspeé");
  EXPECT_FALSE(field.IsFocused());
  EXPECT_FALSE(input.TextInputActive());
  EXPECT_EQ(ends, (std::vector<std::string>{"Caspeé"}));
  script.PressKey(Key::Backspace);
  Frames(2);
  EXPECT_EQ(field.GetText(), "Caspeé") << "no focus, no editing";

  // A press elsewhere ends the edit too; a backspace takes off the whole two-byte letter.
  script.Tap(0, CenterOf(field)).Wait().PressKey(Key::Backspace).Wait().Tap(0, {100, 100});
  // The field spans x 660 to 1260, so the tap at (100, 100) is well off it and ends the second
  // edit.
  Frames(5);
  EXPECT_EQ(field.GetText(), "Caspe");
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_FALSE(field.IsFocused());
}

TEST_F(UiControls, ATextFieldKeepsItsLimitAndContentType) {
  InputField& code = Make<InputField>("TeamCode", {0, 0}, {400, 90});
  code.GetGameObject().AddComponent<UiImage>();
  // Reading authored fields asks for a context that resolves references. The two fields read here
  // are a number and a name, so a resolver that does nothing is enough.
  struct NoRefs final : ReadContext {
    void ResolveReference(const Json&, const ClassDescription&, std::function<void(Reflected*)>) override {}
  } noRefs;
  ReadAuthoredFields(code, Json::parse(R"({"characterLimit": 5, "contentType": "Alphanumeric"})"), noRefs);
  // Characters are filtered before the limit applies: "ab-12 c34" becomes "ab12c34" and is then
  // cut to 5. Cutting first would leave "ab-12" and end as "ab12".
  code.SetText("ab-12 c34");
  EXPECT_EQ(code.GetText(), "ab12c");
}

TEST_F(UiControls, AToggleFlipsOnClickAndShowsItsMark) {
  Toggle& toggle = Make<Toggle>("Evidence", {0, 0}, {120, 120});
  toggle.GetGameObject().AddComponent<UiImage>();
  std::vector<bool> values;
  toggle.onValueChanged.AddListener([&](bool on) { values.push_back(on); });
  Frames();
  script.Tap(0, CenterOf(toggle)).Wait().Tap(0, CenterOf(toggle));
  Frames(4);
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
  // The silent setter changes the state but raises no event, so the list keeps the two entries
  // from the taps.
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_EQ(values.size(), 2u);
}

TEST_F(UiControls, TheJoystickDeflectsWithAFingerOrTheDesktopKeys) {
  RectTransform& base = Rect("Joystick", {-600, -200}, {300, 300});
  base.GetGameObject().AddComponent<UiImage>();
  RectTransform& handle = Rect("Handle", {0, 0}, {100, 100}, &base);
  handle.GetGameObject().AddComponent<UiImage>();
  Joystick& stick = base.GetGameObject().AddComponent<Joystick>();
  stick.SetHandle(&handle);
  Frames();
  const glm::vec2 centre = CenterOf(stick);
  // The base is 600 left of and 200 below the canvas centre, and window y runs down: 960 - 600 =
  // 360 and 540 + 200 = 740.
  EXPECT_EQ(centre, glm::vec2(360, 740));
  struct Case {
    glm::vec2 finger;  // from the centre, window pixels (y down)
    glm::vec2 value;
  };
  // Full deflection is 150 pixels, half the base's width, so 75 gives 0.5. Beyond that the
  // direction is kept and the length held at 1: (-300, -300) becomes about (-0.707, 0.707), with y
  // turned to point up.
  const Case cases[] = {
      {{75, 0}, {0.5f, 0}}, {{0, -150}, {0, 1}}, {{0, 300}, {0, -1}}, {{-300, -300}, {-0.70710677f, 0.70710677f}}};
  for (const Case& c : cases) {
    script.Press(0, centre).Wait().MoveTo(0, centre + c.finger);
    Frames(2);
    EXPECT_NEAR(stick.Horizontal(), c.value.x, 1e-5f) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(stick.Vertical(), c.value.y, 1e-5f) << c.finger.x << "," << c.finger.y;
    script.Release(0);
    Frames();
    EXPECT_EQ(stick.Direction(), glm::vec2(0.f)) << "let go: centred";
  }
  // A finger that starts elsewhere and slides onto the stick does not steer it.
  script.Press(0, {1500, 500}).Wait().MoveTo(0, centre);
  // The finger went down at (1500, 500), far off the base, and a press belongs to what it first
  // landed on, so sliding over the stick changes nothing.
  Frames(2);
  EXPECT_EQ(stick.Direction(), glm::vec2(0.f));
  script.Release(0);
  // WASD: the same value the game reads from a finger, and the handle shows it.
  script.KeyDown(Key::W).KeyDown(Key::D);
  Frames(2);
  // Two keys at once give a direction of length 1 rather than (1, 1), so a diagonal is no stronger
  // than a single key. The handle follows it: 150 x 0.707 is about 106 on each axis.
  EXPECT_NEAR(stick.Horizontal(), 0.70710677f, 1e-5f);
  EXPECT_NEAR(stick.Vertical(), 0.70710677f, 1e-5f);
  EXPECT_NEAR(handle.AnchoredPosition().x, 150 * 0.70710677f, 1e-3f);
  script.KeyUp(Key::W).KeyUp(Key::D);
  Frames();
  EXPECT_EQ(stick.Direction(), glm::vec2(0.f));
}

}  // namespace
}  // namespace sh::test
