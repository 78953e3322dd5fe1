// The whole tutorial, headless, driven by a player's presses and moves: from the welcome window to
// the drive home, every task line in its order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/window.h"
#include "platform/core/runtime.h"
#include "platform/ui/button.h"
#include "player/player_ui.h"
#include "tutorial/tutorial_controller.h"
#include "tutorial/tutorial_run.h"

namespace tutorial_test {
namespace {

TEST(TutorialRun, ClosingTheWelcomeWindowAsksForTheEmfReader) {
  TutorialRun run;
  ASSERT_TRUE(run.Start()) << run.Error();
  EXPECT_EQ(run.Controller().Stage(), -1) << "nothing runs before the welcome window closes";
  run.CloseWindow("Welcome");
  EXPECT_EQ(run.Controller().Stage(), 0);
  EXPECT_TRUE(run.RunUntilTask("Take the EMF detector.")) << run.Task();
  for (const sh::LogMessage& message : run.Peer().Logged().Messages())
    EXPECT_NE(message.level, sh::LogLevel::Error) << message.text;
}

}  // namespace
}  // namespace tutorial_test
