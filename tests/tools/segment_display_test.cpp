// The seven-segment display of the thermometer and the camera: which segments light for a text,
// right-aligned and cut from the left, and a copy of a live display building cells of its own.
#include <gtest/gtest.h>

#include "core/game_classes.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "tools/segment_display.h"

namespace tools_test {
namespace {

class SegmentDisplayTest : public ::testing::Test {
 protected:
  SegmentDisplayTest() { RegisterGameClasses(runtime_.Classes()); }
  SegmentDisplay& Make(int cells) {
    sh::Runtime::Scope scope(runtime_);
    sh::Scene& scene = runtime_.ActiveScene();
    sh::Scene::LoadingScope loading(scene);  // the fields are set before it wakes, as a file sets them
    SegmentDisplay& display = scene.CreateGameObject("Display").AddComponent<SegmentDisplay>();
    display.cells = cells;
    return display;
  }
  sh::Runtime runtime_{"segments"};
};

TEST_F(SegmentDisplayTest, LightsTheSegmentsOfEachGlyphRightAligned) {
  struct Case {
    int cells;
    const char* text;
    int lit;
  };
  const Case cases[] = {
      {4, "18.2", 2 + 7 + 1 + 5},
      {4, "-3.4", 1 + 5 + 1 + 4},
      {3, "0/4", 6 + 1 + 4},
      {3, "4/4", 4 + 1 + 4},
      {4, "12345", 5 + 5 + 4 + 5},
      {4, "", 0},
      {4, "a?", 0},
      {4, "0.0", 6 + 1 + 6},
  };
  for (const Case& c : cases) {
    SegmentDisplay& display = Make(c.cells);
    display.SetText(c.text);
    EXPECT_EQ(display.LitSegments(), c.lit) << "\"" << c.text << "\" on " << c.cells << " cells";
    EXPECT_EQ(display.GetText(), c.text);
    EXPECT_EQ(display.GetTransform().ChildCount(), c.cells * 9)
        << "seven segments, a point and a slash a cell";
  }
}

TEST_F(SegmentDisplayTest, ACopyOfALiveDisplayBuildsItsOwnCells) {
  SegmentDisplay& display = Make(3);
  display.SetText("2/4");
  sh::Runtime::Scope scope(runtime_);
  sh::GameObject& copy = runtime_.ActiveScene().Instantiate(display.GetGameObject());
  SegmentDisplay& copied = *copy.GetComponent<SegmentDisplay>();
  EXPECT_EQ(copy.GetTransform().ChildCount(), 3 * 9);
  EXPECT_EQ(copied.LitSegments(), display.LitSegments());
  copied.SetText("1/4");
  EXPECT_EQ(copied.LitSegments(), 2 + 1 + 4) << "its own cells follow its text";
  EXPECT_EQ(display.LitSegments(), 5 + 1 + 4) << "the original still shows 2/4";
}

}  // namespace
}  // namespace tools_test
