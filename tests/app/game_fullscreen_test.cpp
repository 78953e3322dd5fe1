// The player's fullscreen choice outlives the run: F11 is kept in the settings and the next start
// comes up in the kept mode. The screen is a stand-in for the window host (no window is needed).

#include <gtest/gtest.h>

#include <memory>

#include "app/game_fullscreen.h"
#include "flow/game_settings.h"
#include "platform/app/screen_mode.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_folder.h"

namespace sh::app {
namespace {

class StandInScreen : public ScreenMode {
 public:
  bool Fullscreen() const override { return fullscreen_; }
  void SetFullscreen(bool fullscreen) override {
    fullscreen_ = fullscreen;
    ++changes_;
  }
  int Changes() const { return changes_; }

 private:
  bool fullscreen_ = false;  // a new window is a window
  int changes_ = 0;
};

// One run of the game on the player's data folder.
struct Start {
  explicit Start(const std::filesystem::path& data) : prefs(runtime, data), preference(runtime, screen) {}
  Runtime runtime{"fullscreen"};
  PrefsStore prefs;
  StandInScreen screen;
  FullscreenPreference preference;
};

TEST(FullscreenPreference, WhatF11ChoseIsKeptAndTheNextStartComesUpSo) {
  test::TempFolder data;
  {
    Start first(data.Path());
    EXPECT_FALSE(first.screen.Fullscreen());
    EXPECT_EQ(first.screen.Changes(), 0) << "nothing kept yet: the window stays as it opened";
    first.screen.ToggleFullscreen();
    EXPECT_TRUE(first.screen.Fullscreen());
    EXPECT_EQ(first.screen.Changes(), 1) << "the kept choice does not switch the screen again";
    EXPECT_TRUE(GameSettings(first.runtime).Fullscreen());
  }
  {
    Start second(data.Path());
    EXPECT_TRUE(second.screen.Fullscreen()) << "the kept choice is put on at start";
    second.screen.ToggleFullscreen();
    EXPECT_FALSE(GameSettings(second.runtime).Fullscreen());
  }
  Start third(data.Path());
  EXPECT_FALSE(third.screen.Fullscreen());
  EXPECT_EQ(third.screen.Changes(), 0);
}

TEST(FullscreenPreference, TheSettingsWindowSwitchesTheScreenAndAGonePreferenceHearsNoMore) {
  test::TempFolder data;
  auto start = std::make_unique<Start>(data.Path());
  GameSettings(start->runtime).SetFullscreen(true);  // as the settings window's toggle does
  EXPECT_TRUE(start->screen.Fullscreen());

  StandInScreen other;
  {
    FullscreenPreference gone(start->runtime, other);
    EXPECT_TRUE(other.Fullscreen());
  }
  other.ToggleFullscreen();
  EXPECT_TRUE(GameSettings(start->runtime).Fullscreen()) << "a toggle after the preference went is not kept";
  GameSettings(start->runtime).SetFullscreen(true);
  EXPECT_FALSE(other.Fullscreen()) << "nor does the gone preference switch its screen";
  EXPECT_EQ(other.Changes(), 2);
  EXPECT_TRUE(start->screen.Fullscreen());
}

}  // namespace
}  // namespace sh::app
