// The tutorial's pointing hand: its gesture (wait, fade in, glide, rest, fade out, again; each phase
// may end a frame late), a new
// target taking over at once, Stop hiding it at once, and all of it in real time.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/game_classes.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas_group.h"
#include "tutorial/tutorial_cursor.h"

namespace {

constexpr float kFrame = 1.f / 50.f;

class Cursor : public ::testing::Test {
 protected:
  Cursor() {
    sh::Runtime::Scope scope(runtime);
    RegisterGameClasses(runtime.Classes());
    sh::Scene& scene = runtime.ActiveScene();
    sh::GameObject& hud = scene.CreateGameObject("HUD");
    hud.GetTransform().SetPosition({100.f, 50.f, 0.f});
    cursor = &scene.CreateGameObject("TutorialCursor", &hud.GetTransform()).AddComponent<TutorialCursor>();
    scene.CreateGameObject("Joystick", &hud.GetTransform());
    useButton = &scene.CreateGameObject("UseButton", &hud.GetTransform());
    useButton->GetTransform().SetPosition({900.f, 300.f, 0.f});
    dropButton = &scene.CreateGameObject("DropButton", &hud.GetTransform());
    dropButton->GetTransform().SetPosition({700.f, 600.f, 0.f});
    cursor->Init();
  }
  void Seconds(float seconds) {
    for (float t = 0.f; t < seconds - 1e-4f; t += kFrame) runtime.Frame(kFrame);
  }
  void PointAt(sh::GameObject* target, int delay) {
    sh::Runtime::Scope scope(runtime);
    cursor->SetCursorTo(target, delay);
  }
  float Alpha() const { return cursor->canvasGroup->Alpha(); }
  glm::vec3 Where() const { return cursor->GetTransform().Position(); }
  glm::vec3 Rest() const { return cursor->GetTransform().Parent()->Position(); }

  sh::Runtime runtime{"cursor"};
  TutorialCursor* cursor = nullptr;
  sh::GameObject* useButton = nullptr;
  sh::GameObject* dropButton = nullptr;
};

TEST_F(Cursor, WaitsFadesInGlidesRestsFadesOutAndStartsOver) {
  PointAt(useButton, 1);
  EXPECT_EQ(cursor->GetTransform().SiblingIndex(), 3) << "in front of its siblings";
  Seconds(0.5f);
  EXPECT_EQ(Alpha(), 0.f) << "waiting";
  EXPECT_LT(glm::distance(Where(), Rest()), 1e-4f);
  Seconds(1.f);  // 1.5 s: half faded in, not yet moving
  EXPECT_NEAR(Alpha(), 0.5f, 0.12f);
  EXPECT_LT(glm::distance(Where(), Rest()), 1e-4f);
  Seconds(1.f);  // 2.5 s: halfway there
  EXPECT_EQ(Alpha(), 1.f);
  EXPECT_NEAR(glm::distance(Where(), Rest()), 0.5f * glm::distance(useButton->GetTransform().Position(), Rest()), 60.f);
  Seconds(1.f);  // 3.5 s: resting on the button
  EXPECT_LT(glm::distance(Where(), useButton->GetTransform().Position()), 1e-3f);
  Seconds(1.f);  // 4.5 s: fading out
  EXPECT_NEAR(Alpha(), 0.5f, 0.12f);
  Seconds(1.f);  // 5.5 s: the gesture again, after a second's wait
  EXPECT_EQ(Alpha(), 0.f);
  EXPECT_LT(glm::distance(Where(), Rest()), 1e-4f);
  EXPECT_TRUE(cursor->IsPointing());
  Seconds(3.f);  // 8.5 s: resting on the button again
  EXPECT_LT(glm::distance(Where(), useButton->GetTransform().Position()), 1e-3f);
}

TEST_F(Cursor, ANewTargetTakesOverAtOnce) {
  PointAt(useButton, 0);
  Seconds(1.5f);  // gliding to the use button
  ASSERT_GT(glm::distance(Where(), Rest()), 1.f);
  PointAt(dropButton, 0);
  EXPECT_LT(glm::distance(Where(), Rest()), 1e-4f) << "back to its place at once";
  EXPECT_EQ(Alpha(), 0.f);
  float nearestToUse = 1e9f;
  for (int i = 0; i < 150; ++i) {
    Seconds(kFrame);
    nearestToUse = std::min(nearestToUse, glm::distance(Where(), useButton->GetTransform().Position()));
  }
  EXPECT_LT(glm::distance(Where(), dropButton->GetTransform().Position()), 1e-3f);
  EXPECT_GT(nearestToUse, 100.f) << "it never went on to the old target";
}

TEST_F(Cursor, StopHidesItAtOnceAndForGood) {
  PointAt(useButton, 0);
  Seconds(1.5f);
  {
    sh::Runtime::Scope scope(runtime);
    cursor->Stop();
  }
  EXPECT_EQ(Alpha(), 0.f);
  EXPECT_LT(glm::distance(Where(), Rest()), 1e-4f);
  EXPECT_FALSE(cursor->IsPointing());
  Seconds(4.f);
  EXPECT_EQ(Alpha(), 0.f);
  EXPECT_LT(glm::distance(Where(), Rest()), 1e-4f);
}

TEST_F(Cursor, PointsOnWhileTheWorldIsStopped) {
  runtime.Time().SetTimeScale(0.f);
  PointAt(dropButton, 1);
  Seconds(3.5f);
  EXPECT_EQ(Alpha(), 1.f);
  EXPECT_LT(glm::distance(Where(), dropButton->GetTransform().Position()), 1e-3f);
}

}  // namespace
