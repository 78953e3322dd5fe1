// Canvas scaling to phone-shaped and 16:9 windows, rect transforms, draw order, fill amounts, canvas
// group alpha, layout groups, path lookup and text, seen through the quads the canvas hands over.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/reflect/json.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fixture.h"

namespace sh::test {
namespace {

using UiLayout = UiFixture;

// Edges are window pixels with y growing downward, so min is the top-left corner. The tolerance
// absorbs rounding from scales such as 2/3.
void ExpectRect(const UiRect& got, glm::vec2 min, glm::vec2 max, const std::string& what) {
  EXPECT_NEAR(got.min.x, min.x, 0.01f) << what;
  EXPECT_NEAR(got.min.y, min.y, 0.01f) << what;
  EXPECT_NEAR(got.max.x, max.x, 0.01f) << what;
  EXPECT_NEAR(got.max.y, max.y, 0.01f) << what;
}

// The expected scale is the smaller of width / 1920 and height / 1080: 2340 x 1080 gives min(1.22,
// 1) = 1, and 1024 x 768 gives min(0.53, 0.71) = 0.53. Space left in the other direction makes the
// canvas larger instead of stretching it, so the corner and stretched images still follow the
// window's edges.
TEST_F(UiLayout, TheReferenceCanvasScalesToPhoneShapedAnd16By9Windows) {
  UiImage& corner = Make<UiImage>("Corner", {-20, -20}, {200, 100});
  RectTransform& cornerRect = *corner.GetComponent<RectTransform>();
  // Make anchors at the parent's centre, so anchors and pivot are moved here and the position is
  // given again, now measured from the canvas's top-right corner to the image's own.
  cornerRect.SetAnchors({1, 1}, {1, 1});
  cornerRect.SetPivot({1, 1});
  cornerRect.SetAnchoredPosition({-20, -20});
  UiImage& middle = Make<UiImage>("Middle", {0, 0}, {400, 200});
  // With anchors on opposite corners the size is added to the parent's: -40 leaves the canvas less
  // 20 on each side.
  RectTransform& stretch = Rect("Stretch", {0, 0}, {-40, -40});
  stretch.SetAnchors({0, 0}, {1, 1});
  stretch.GetGameObject().AddComponent<UiImage>();
  (void)middle;

  struct Case {
    const char* name;
    glm::vec2 window;
    float scale;
  };
  const Case cases[] = {
      {"1920x1080", {1920, 1080}, 1.f},   {"1280x720 (16:9)", {1280, 720}, 2.f / 3.f},
      {"2340x1080 (phone)", {2340, 1080}, 1.f}, {"2400x1080 (phone)", {2400, 1080}, 1.f},
      {"1024x768 (4:3)", {1024, 768}, 1024.f / 1920.f},
  };
  for (const Case& c : cases) {
    const std::vector<ScreenQuad> quads = Collect(c.window);
    ASSERT_EQ(quads.size(), 3u) << c.name;
    const float s = c.scale, w = c.window.x, h = c.window.y;
    // Canvas units times s, measured from the right edge: at 1280 x 720, s = 2/3 gives x from
    // 1133.33 to 1266.67 and y from 13.33 to 80.
    ExpectRect(Bounds(quads[0]), {w - 220 * s, 20 * s}, {w - 20 * s, 120 * s}, std::string(c.name) + " corner");
    ExpectRect(Bounds(quads[1]), {w / 2 - 200 * s, h / 2 - 100 * s}, {w / 2 + 200 * s, h / 2 + 100 * s},
               std::string(c.name) + " middle");
    ExpectRect(Bounds(quads[2]), {20 * s, 20 * s}, {w - 20 * s, h - 20 * s}, std::string(c.name) + " stretch");
  }
}

// Local and anchored position describe the same place, and the link works both ways: a write to
// one shows in the other after a frame. The panel's size enters only through the anchor, its
// corner at (-300, 200) from the centre, so (100, -50) lands on (-200, 150).
TEST_F(UiLayout, MovingTheTransformMovesTheRectangleAndTheAnchoredPositionFollows) {
  RectTransform& panel = Rect("Panel", {0, 0}, {600, 400});
  RectTransform& child = Rect("Child", {100, 50}, {100, 100}, &panel);
  child.SetAnchors({0, 1}, {0, 1});  // the panel's top-left corner
  child.SetAnchoredPosition({100, -50});
  Frames();
  EXPECT_EQ(glm::vec2(child.GetTransform().LocalPosition()), glm::vec2(-200, 150));
  child.GetTransform().SetLocalPosition({-150, 150, 0});  // code slides it, as a window's routine would
  Frames();
  // The slide by 50 must end up in the anchored position, 100 + 50; a layout that wrote its old
  // value back would pull the child to -200 again.
  EXPECT_EQ(child.AnchoredPosition(), glm::vec2(150, -50));
  panel.SetSizeDelta({800, 400});  // the panel grows: the child keeps its place from the corner
  Frames();
  EXPECT_EQ(glm::vec2(child.GetTransform().LocalPosition()), glm::vec2(-250, 150));
  // With y downward: x is the panel's left edge 560, plus 150, less half the child's width, so
  // 660; y is the top edge 340, plus 50, less 50.
  EXPECT_EQ(ui.ScreenRectOf(child).min, glm::vec2(960 - 400 + 150 - 50, 540 - 200 + 50 - 50));
}

// The chain of canvas, panel, badge, plain object and dot is checked at several levels, because
// each placement must use the size its parent has after the resize, not the one before it.
TEST_F(UiLayout, EachRectangleIsPlacedInItsOwnParentsRectangleAsTheWindowChanges) {
  RectTransform& panel = Rect("Panel", {20, 20}, {-40, -40});
  panel.SetAnchors({0, 0}, {1, 1});  // the canvas less 20 on each side, its pivot at its bottom-left
  panel.SetPivot({0, 0});
  RectTransform& badge = Rect("Badge", {-10, -10}, {20, 20}, &panel);
  badge.SetAnchors({1, 1}, {1, 1});  // the panel's top-right corner
  GameObject& plain = runtime.ActiveScene().CreateGameObject("Plain", &badge.GetTransform());
  GameObject& dot = runtime.ActiveScene().CreateGameObject("Dot", &plain.GetTransform());
  RectTransform& dotRect = dot.AddComponent<RectTransform>();
  dotRect.SetAnchors({1, 1}, {1, 1});  // its parent has no rectangle: the anchors reach nothing
  dotRect.SetAnchoredPosition({5, 5});
  struct Case {
    glm::vec2 window;
    glm::vec2 canvas;  // the reference canvas that window shows
  };
  // The windows are all 1080 high, so the scale stays 1 and only the width changes. Returning to
  // the first one checks that nothing of the wide layout is left over.
  for (const Case& c : {Case{{1920, 1080}, {1920, 1080}}, Case{{2340, 1080}, {2340, 1080}}, Case{{1920, 1080}, {1920, 1080}}}) {
    input.SetWindowSize(c.window);
    Frames();
    const std::string what = std::to_string(static_cast<int>(c.window.x)) + " wide";
    EXPECT_EQ(glm::vec2(panel.GetTransform().LocalPosition()), -c.canvas / 2.f + glm::vec2(20, 20)) << what;
    // Counted from the panel's bottom-left pivot: the panel is the canvas less 40 and the badge's
    // pivot sits 10 inside its far corner, so 1920 x 1080 gives (1870, 1030).
    EXPECT_EQ(glm::vec2(badge.GetTransform().LocalPosition()), c.canvas - glm::vec2(50, 50)) << what;
    EXPECT_EQ(glm::vec2(dot.GetTransform().LocalPosition()), glm::vec2(5, 5)) << what;
    ExpectRect(badge.Rect(), {-10, -10}, {10, 10}, what);
  }
}

TEST_F(UiLayout, DrawOrderFollowsHierarchyAndSiblingIndex) {
  UiImage& back = Make<UiImage>("Back", {0, 0}, {300, 300});
  UiImage& inner = Make<UiImage>("Inner", {0, 0}, {100, 100}, back.GetComponent<RectTransform>());
  UiImage& front = Make<UiImage>("Front", {0, 0}, {200, 200});
  back.SetColor({1, 0, 0, 1});
  inner.SetColor({0, 1, 0, 1});
  front.SetColor({0, 0, 1, 1});
  auto order = [&] {
    std::string seen;
    // Each image has exactly one colour channel at 1, so one comparison names it; a white quad
    // would read as 'r'.
    for (const ScreenQuad& q : Collect()) seen += q.color.r == 1 ? 'r' : q.color.g == 1 ? 'g' : 'b';
    return seen;
  };
  EXPECT_EQ(order(), "rgb") << "a parent, then its children, then its next sibling";
  front.GetTransform().SetAsFirstSibling();
  EXPECT_EQ(order(), "brg");
  front.GetGameObject().SetActive(false);
  EXPECT_EQ(order(), "rg");
  // A second canvas with a higher sorting order draws over the first, whatever the creation order.
  GameObject& overlay = runtime.ActiveScene().CreateGameObject("Overlay");
  overlay.AddComponent<RectTransform>();
  // Order -1 puts this later-made canvas before the first, whose order is left at its default.
  // Front is still inactive, so the 'b' in the last check is Under's quad.
  overlay.AddComponent<Canvas>().SetSortingOrder(-1);
  GameObject& under = runtime.ActiveScene().CreateGameObject("Under", &overlay.GetTransform());
  under.AddComponent<RectTransform>();
  under.AddComponent<UiImage>().SetColor({0, 0, 1, 1});
  EXPECT_EQ(order(), "brg");
}

// The fill cuts the quad and its texture range by the same share, so the picture is cropped, not
// squeezed. The bar spans 760 to 1160: an amount of 0.25 ends it at 760 + 0.25 * 400 = 860 with u1
// = 0.25, and 1.7 must draw the same as 1.
TEST_F(UiLayout, AFilledImageDrawsItsFillAmount) {
  UiImage& bar = Make<UiImage>("Bar", {0, 0}, {400, 40});
  bar.SetType(ImageType::Filled);
  struct Case {
    float amount;
    float right;  // window pixels
    float u1;
  };
  for (const Case c : {Case{1.f, 1160, 1}, Case{0.25f, 860, 0.25f}, Case{0.5f, 960, 0.5f}, Case{1.7f, 1160, 1}}) {
    bar.SetFillAmount(c.amount);
    const std::vector<ScreenQuad> quads = Collect();
    ASSERT_EQ(quads.size(), 1u) << c.amount;
    ExpectRect(Bounds(quads[0]), {760, 520}, {c.right, 560}, "fill " + std::to_string(c.amount));
    EXPECT_FLOAT_EQ(quads[0].uv.z, c.u1);
    EXPECT_FLOAT_EQ(quads[0].uv.x, 0.f);
  }
  bar.SetFillAmount(0.f);
  EXPECT_TRUE(Collect().empty()) << "an empty bar draws nothing";
  bar.SetFillAmount(-1.f);
  EXPECT_FLOAT_EQ(bar.FillAmount(), 0.f);
}

// Alphas multiply down the hierarchy: Image gets 0.8 * 0.5 = 0.4 from the outer group alone, Deep
// gets 1 * 0.5 * 0.5 = 0.25 from both.
TEST_F(UiLayout, CanvasGroupAlphaMultipliesEverythingBelowIt) {
  RectTransform& panel = Rect("Panel", {0, 0}, {600, 400});
  CanvasGroup& outer = panel.GetGameObject().AddComponent<CanvasGroup>();
  UiImage& image = Make<UiImage>("Image", {0, 0}, {100, 100}, &panel);
  image.SetColor({1, 1, 1, 0.8f});
  RectTransform& inner = Rect("Inner", {0, 0}, {100, 100}, &panel);
  CanvasGroup& innerGroup = inner.GetGameObject().AddComponent<CanvasGroup>();
  Make<UiImage>("Deep", {0, 0}, {10, 10}, &inner);
  outer.SetAlpha(0.5f);
  innerGroup.SetAlpha(0.5f);
  std::vector<ScreenQuad> quads = Collect();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0].color.a, 0.4f);
  EXPECT_FLOAT_EQ(quads[1].color.a, 0.25f);
  outer.SetAlpha(0.f);
  EXPECT_TRUE(Collect().empty()) << "alpha 0 hides the whole group";
}

TEST_F(UiLayout, AGridLaysItsActiveChildrenOutInRowsOfCells) {
  RectTransform& field = Rect("Slots", {0, 0}, {700, 400});
  GameObject& g = field.GetGameObject();
  // Authored as a window file would: padding left 20, top 10; 3 columns of 200 x 80 with 10 between.
  const ClassDescription& grid = GridLayoutGroup::StaticClass();
  Component* component = g.AddComponent(grid);
  ASSERT_NE(component, nullptr);
  // Reading fields needs a context that resolves object references; this JSON holds none, so it
  // does nothing.
  struct NoRefs final : ReadContext {
    void ResolveReference(const Json&, const ClassDescription&, std::function<void(Reflected*)>) override {}
  } noRefs;
  ReadAuthoredFields(*component,
                     Json::parse(R"({"padding": [20, 0, 10, 0], "cellSize": [200, 80], "spacing": [10, 10],
                                     "constraint": "FixedColumnCount", "constraintCount": 3})"),
                     noRefs);
  std::vector<RectTransform*> slots;
  for (int i = 0; i < 6; ++i) slots.push_back(&Rect("Slot" + std::to_string(i), {0, 0}, {50, 50}, &field));
  slots[4]->GetGameObject().SetActive(false);  // hidden slots leave no gap
  Frames();
  // The field's top-left corner is at window (610, 340).
  const glm::vec2 expected[] = {{630, 350}, {840, 350}, {1050, 350}, {630, 440}, {0, 0}, {840, 440}};
  // Columns start 200 + 10 = 210 apart and rows 80 + 10 = 90 apart, from (610 + 20, 340 + 10).
  // Slot 5 is the fifth active child and takes the second cell of the second row, (840, 440). The
  // entry for slot 4 is a filler that the loop skips.
  for (int i = 0; i < 6; ++i) {
    if (i == 4) continue;
    SCOPED_TRACE("slot " + std::to_string(i));
    const UiRect r = ui.ScreenRectOf(*slots[static_cast<std::size_t>(i)]);
    EXPECT_NEAR(r.min.x, expected[i].x, 0.01f);
    EXPECT_NEAR(r.min.y, expected[i].y, 0.01f);
    EXPECT_NEAR(r.Size().x, 200.f, 0.01f);
    EXPECT_NEAR(r.Size().y, 80.f, 0.01f);
  }
  // A fixed column count holds whatever number of children is passed in. The cast is valid because
  // the component was made from GridLayoutGroup's own class.
  EXPECT_EQ(static_cast<GridLayoutGroup*>(component)->Columns(field, 6), 3);
}

// The list's top-left corner is at (960 - 250, 540 - 300) = (710, 240). Rows keep their own
// heights along the stack, while the list sets the width across it: 500 - 10 - 10 = 480 instead of
// 100.
TEST_F(UiLayout, AVerticalListStacksRowsWithSpacingAndFillsTheWidth) {
  RectTransform& list = Rect("Rows", {0, 0}, {500, 600});
  auto& column = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
  (void)column;
  const ClassDescription& d = VerticalLayoutGroup::StaticClass();
  struct NoRefs final : ReadContext {
    void ResolveReference(const Json&, const ClassDescription&, std::function<void(Reflected*)>) override {}
  } noRefs;
  ReadAuthoredFields(column, Json::parse(R"({"spacing": 12, "controlCrossSize": true, "padding": [10, 10, 0, 0]})"),
                     noRefs);
  (void)d;
  RectTransform& a = Rect("A", {0, 0}, {100, 90}, &list);
  RectTransform& b = Rect("B", {0, 0}, {100, 120}, &list);
  Frames();
  const UiRect ra = ui.ScreenRectOf(a), rb = ui.ScreenRectOf(b);
  EXPECT_NEAR(ra.min.y, 240.f, 0.01f);
  EXPECT_NEAR(rb.min.y, 240.f + 90 + 12, 0.01f);
  EXPECT_NEAR(rb.Size().y, 120.f, 0.01f);
  EXPECT_NEAR(ra.min.x, 710.f + 10, 0.01f);
  EXPECT_NEAR(ra.Size().x, 480.f, 0.01f);
}

// Find walks slash-separated names down from the row, and one missing step makes the whole lookup
// null.
TEST_F(UiLayout, ChildrenAreFoundByPathActivatedAndReordered) {
  RectTransform& row = Rect("Row", {0, 0}, {600, 100});
  RectTransform& button = Rect("PurchaseButton", {0, 0}, {200, 90}, &row);
  RectTransform& normal = Rect("Normal", {0, 0}, {200, 90}, &button);
  Text& price = Make<Text>("PriceText", {0, 0}, {200, 90}, &normal);
  Rect("Highlighted", {0, 0}, {200, 90}, &button);
  Transform* found = row.GetTransform().Find("PurchaseButton/Normal/PriceText");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetGameObject().GetComponent<Text>(), &price);
  EXPECT_EQ(row.GetTransform().Find("PurchaseButton/Missing/PriceText"), nullptr);
  EXPECT_EQ(button.GetTransform().Find("Highlighted")->SiblingIndex(), 1);
  normal.GetGameObject().SetActive(false);
  EXPECT_FALSE(price.GetGameObject().ActiveInHierarchy());
  // Gives the text something to draw, so that the empty list below comes from the inactive branch
  // and not from a blank text.
  price.SetText("100");
  EXPECT_TRUE(Collect().empty()) << "an inactive branch draws nothing";
}

TEST_F(UiLayout, TextDrawsGlyphsFromTheFontAtlasWrappedAndAligned) {
  Text& text = Make<Text>("Caption", {0, 0}, {400, 300});
  text.SetText("Give me a sign!");
  text.SetFontSize(40);
  text.SetAlignment(TextAnchor::MiddleCenter);
  std::vector<ScreenQuad> quads = Collect();
  // The words have 4 + 2 + 1 + 5 = 12 visible characters.
  ASSERT_EQ(quads.size(), 12u) << "one quad per visible letter, none for spaces";
  const Texture* atlas = quads[0].texture;
  ASSERT_NE(atlas, nullptr);
  UiRect all = Bounds(quads[0]);
  int covered = 0;
  for (const ScreenQuad& q : quads) {
    EXPECT_EQ(q.texture, atlas);
    all.min = glm::min(all.min, Bounds(q).min);
    all.max = glm::max(all.max, Bounds(q).max);
    // Every glyph's part of the atlas holds coverage: the letters are really there.
    const Image& pixels = atlas->Pixels();
    // Looks down the middle column of the glyph's atlas area and stops at the first pixel over
    // half coverage, so a letter counts once. One column can miss a letter's ink, which is why 11
    // of 12 are enough below.
    const int x = static_cast<int>((q.uv.x + q.uv.z) * 0.5f * pixels.width);
    for (int y = static_cast<int>(q.uv.y * pixels.height); y < static_cast<int>(q.uv.w * pixels.height); ++y)
      if (pixels.Pixel(x, y)[3] > 128) {
        ++covered;
        break;
      }
  }
  EXPECT_GE(covered, 11);
  EXPECT_NEAR(all.Center().x, 960.f, 6.f) << "centred";
  EXPECT_NEAR(all.Center().y, 540.f, 8.f);
  EXPECT_LT(all.Size().y, 60.f) << "one line";
  // Narrow box: the words wrap onto lines inside it.
  text.GetComponent<RectTransform>()->SetSizeDelta({150, 300});
  quads = Collect();
  float top = 1e9f, bottom = -1e9f;
  for (const ScreenQuad& q : quads) {
    EXPECT_GE(Bounds(q).min.x, 960.f - 75.f - 1.f);
    EXPECT_LE(Bounds(q).max.x, 960.f + 75.f + 1.f);
    top = std::min(top, Bounds(q).min.y);
    bottom = std::max(bottom, Bounds(q).max.y);
  }
  const TextLayout wrapped = text.Layout(text.GetComponent<RectTransform>()->Rect(), 1.f);
  EXPECT_EQ(wrapped.lines, 2) << "\"Give me a\" / \"sign!\"";
  EXPECT_LE(wrapped.extent.x, 150.f);
  // The single line above stayed under the same 60 pixels, so this limit tells one line from two.
  EXPECT_GT(bottom - top, 1.5f * 40.f) << "two lines drawn";
  // Drawn at the window's scale: half the window, glyphs half as tall.
  const TextLayout full = text.Layout({{0, 0}, {1000, 100}}, 1.f);
  const TextLayout half = text.Layout({{0, 0}, {1000, 100}}, 0.5f);
  EXPECT_EQ(full.pixelSize, 40);
  EXPECT_EQ(half.pixelSize, 20);
}

}  // namespace
}  // namespace sh::test
