// The window manager and its windows on small templates (tests/fixtures/core/Windows): opening by
// type, the list of open windows, closing one and closing all, filling from the Injector, prompts,
// the loading message's dots in real time, and the lobby's leave dialogue.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/game_classes.h"
#include "core/injector.h"
#include "core/leave_window.h"
#include "core/loading_screen.h"
#include "flow/multiplayer_start_screen_initer.h"
#include "flow/players_room.h"
#include "flow/team_hub_presenter.h"
#include "core/window.h"
#include "core/windows_manager.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/runtime.h"
#include "platform/net/net_session.h"
#include "platform/netview/net_objects.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// A window that counts the calls of its Close and shows what it was filled with.
class CountingWindow : public Window {
  // Gives the class its name and base for the class registry. The fixture registers it before
  // opening the Dashboard template, whose window is of this class.
  SH_CLASS_INLINE(CountingWindow, Window)
  int closes = 0;
  WindowsManager* Manager() const { return windowsManager.Get(); }
  void Close() override {
    // Counts calls and not successful closings, so a repeated Close would show up here. The base
    // class still does the actual closing.
    ++closes;
    Window::Close();
  }
};

class Windows : public ::testing::Test {
 protected:
  // The scope is needed while components are created. CountingWindow is registered beside the
  // game's classes before any template is opened, and the injector is filled before the manager is
  // injected.
  Windows() {
    sh::Runtime::Scope scope(runtime);
    RegisterGameClasses(runtime.Classes());
    runtime.Classes().Register<CountingWindow>();
    RegisterGameLoaders(assets);
    sh::Scene& scene = runtime.ActiveScene();
    sh::GameObject& ui = scene.CreateGameObject("UI");
    canvas = &ui.AddComponent<sh::Canvas>();
    manager = &scene.CreateGameObject("Windows").AddComponent<WindowsManager>();
    // The injector offers itself as well, so that a part asking for an Injector can be given this
    // one.
    injector.Add(&injector);
    injector.Add(manager);
    injector.Add(canvas);
    injector.Inject(manager);
  }
  // Enters the runtime for the length of the call, because the tests run outside it. The result is
  // null when the window could not be opened, so a test must check it before use.
  Window* Open(WindowType type, const std::any& data = {}) {
    sh::Runtime::Scope scope(runtime);
    return manager->Open(type, data);
  }
  // Turns the manager's references into plain pointers in the manager's order, so that one
  // comparison checks both which windows are open and their order.
  std::vector<Window*> Listed() const {
    std::vector<Window*> listed;
    for (const sh::Ref<Window>& w : manager->windows()) listed.push_back(w.Get());
    return listed;
  }
  void Click(sh::Button* button) {
    sh::Runtime::Scope scope(runtime);
    // A failed ASSERT in a helper leaves the helper and not the test, so the test goes on after
    // the failure is recorded. The click itself calls the button's listeners directly, without any
    // pointer or touch input.
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
  }
  // Gives null both when nothing lies at the path and when the object found there has no button;
  // Click then reports either case.
  static sh::Button* ButtonAt(Window* window, std::string_view path) {
    sh::Transform* found = window->GetTransform().Find(path);
    return found ? found->GetGameObject().GetComponent<sh::Button>() : nullptr;
  }

  sh::Runtime runtime{"windows"};
  sh::LogCapture log{runtime.Log()};
  sh::AssetStore assets{runtime, std::filesystem::path(SH_SOURCE_DIR) / "tests/fixtures/core"};
  Injection::Injector injector{&runtime.Log()};
  sh::Canvas* canvas = nullptr;
  WindowsManager* manager = nullptr;
};

TEST_F(Windows, EveryOpenMakesANewWindowUnderTheCanvasFilledAndListed) {
  Window* first = Open(WindowType::Dashboard);
  Window* second = Open(WindowType::Dashboard);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(Listed(), (std::vector<Window*>{first, second}));
  EXPECT_EQ(first->GetTransform().Parent(), &canvas->GetTransform());
  auto* counting = dynamic_cast<CountingWindow*>(first);
  ASSERT_NE(counting, nullptr);
  EXPECT_EQ(counting->Manager(), manager) << "the base class's injected field is filled";
}

TEST_F(Windows, TheCloseButtonClosesItsWindowOnlyAndTwiceIsOnce) {
  Window* first = Open(WindowType::Dashboard);
  Window* second = Open(WindowType::Welcome);
  // The test adds no listener of its own, so the click has an effect only because opening the
  // window wired its button.
  Click(ButtonAt(first, "Close"));
  // The window leaves the list at once, while its object lives until the end of the frame. That is
  // why first can still be read and closed again below.
  EXPECT_EQ(Listed(), (std::vector<Window*>{second}));
  EXPECT_EQ(dynamic_cast<CountingWindow*>(first)->closes, 1);
  // Taken while the window exists, because after the frame the plain pointer dangles and only a
  // reference can tell that the object is gone.
  sh::Ref<Window> gone(first);
  {
    sh::Runtime::Scope scope(runtime);
    // Closing a window that has already left the list must neither remove another one nor fail.
    first->Close();
  }
  EXPECT_EQ(Listed(), (std::vector<Window*>{second}));
  runtime.Frame(kFrame);
  EXPECT_FALSE(gone) << "destroyed at the end of the frame";
  EXPECT_EQ(Listed(), (std::vector<Window*>{second}));
}

TEST_F(Windows, CloseAllEmptiesTheListWithoutCallingClose) {
  auto* a = dynamic_cast<CountingWindow*>(Open(WindowType::Dashboard));
  auto* b = dynamic_cast<CountingWindow*>(Open(WindowType::Dashboard));
  ASSERT_TRUE(a && b);
  sh::Ref<Window> refA(a), refB(b);
  {
    sh::Runtime::Scope scope(runtime);
    manager->CLoseAll();
  }
  EXPECT_TRUE(manager->windows().empty());
  // Clean-up placed in an override of Close does not run on this path. Both windows may still be
  // read here because no frame has passed since they were closed.
  EXPECT_EQ(a->closes + b->closes, 0);
  runtime.Frame(kFrame);
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refB);
}

TEST_F(Windows, AWindowWithoutACloseButtonOpensAndAPromptLendsItsButton) {
  Window* revive = Open(WindowType::Revive);
  ASSERT_NE(revive, nullptr);
  // A missing close button is a valid state of a prompt, so callers have to test the pointer
  // before adding a listener.
  EXPECT_EQ(dynamic_cast<PromptWindow*>(revive)->_closeButton(), nullptr);

  auto* welcome = dynamic_cast<PromptWindow*>(Open(WindowType::Welcome));
  ASSERT_NE(welcome, nullptr);
  ASSERT_NE(welcome->_closeButton(), nullptr);
  int heard = 0;
  // This listener sits beside the window's own: the single click must both reach it and close the
  // prompt, leaving only the revive window listed.
  welcome->_closeButton()->onClick.AddListener([&] { ++heard; });
  Click(welcome->_closeButton());
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(Listed(), (std::vector<Window*>{revive}));
}

TEST_F(Windows, WhatCannotOpenSaysWhyAndLeavesNothing) {
  // Two different failures: this type has no template at all, while Gallery's template loads but
  // its root carries no Window.
  EXPECT_EQ(Open(WindowType::CameraConfig), nullptr);
  EXPECT_TRUE(log.Contains(sh::LogLevel::Error, "WindowsManager: no window template Windows/CameraConfig"));
  EXPECT_EQ(Open(WindowType::Gallery), nullptr);
  EXPECT_TRUE(log.Contains(sh::LogLevel::Error, "WindowsManager: the root of Windows/Gallery has no Window"));
  // Destroyed objects go at the end of a frame, so one frame must pass before the children of the
  // canvas are counted.
  runtime.Frame(kFrame);
  EXPECT_EQ(canvas->GetTransform().ChildCount(), 0);
  EXPECT_TRUE(manager->windows().empty());
}

TEST_F(Windows, TheLoadingMessageCountsDotsInRealTimeWhilePaused) {
  auto* loading = dynamic_cast<LoadingScreen*>(Open(WindowType::LoadingScreen, std::string("Loading")));
  ASSERT_NE(loading, nullptr);
  // Stops game time, so the dots can advance only if they are counted in real time.
  runtime.Time().SetTimeScale(0.f);
  // The cycle has four steps, from no dots to three; six entries carry the test past the wrap back
  // to none.
  const char* expected[] = {"Loading", "Loading.", "Loading..", "Loading...", "Loading", "Loading."};
  for (int step = 0; step < 6; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(loading->loadingText->GetText(), expected[step]);
    runtime.Run(7, 0.05f);  // 0.35 s: not yet the next step
    EXPECT_EQ(loading->loadingText->GetText(), expected[step]);
    // The eighth frame brings the step to 0.40 s and the text moves on. Step n therefore starts at
    // 0.4 n seconds, and step 4, at 1.6 s, shows the bare message again.
    runtime.Run(1, 0.05f);
  }
  // The dots are added only to what is shown; the stored message stays as it was given.
  EXPECT_EQ(loading->text, "Loading");
  EXPECT_EQ(Listed(), (std::vector<Window*>{loading}));
}

// The lobby's leave dialogue, in a team's room (offline: a room of one).
TEST_F(Windows, LeavingTheTeamGoesBackToTheTeamsWindow) {
  // The session is local to the test while the runtime belongs to the fixture, so it has to be
  // unbound and removed again before the test ends.
  sh::NetSession session(runtime.Log(), nullptr);
  runtime.AddSystem(session);
  sh::NetObjects::For(runtime).Bind(session);
  session.StartOffline();
  session.CreateRoom("ABC12");
  // The room is used only after these frames and the check below, since the dialogue is about
  // leaving a room the session is really in.
  runtime.Run(2, kFrame);
  ASSERT_TRUE(session.InRoom());

  sh::Scene& scene = runtime.ActiveScene();
  MultiplayerStartScreenIniter* lobby = nullptr;
  {
    sh::Runtime::Scope scope(runtime);
    sh::GameObject& hub = scene.CreateGameObject("Hub");
    hub.AddComponent<sh::NetView>().SetViewId(1);
    hub.AddComponent<TeamHubPresenter>();
    scene.CreateGameObject("PlayersRoom").AddComponent<PlayersRoom>();
    sh::GameObject& background = scene.CreateGameObject("Background");
    // Starts inactive, so that finding it active later proves that leaving the team switched it
    // on.
    background.SetActive(false);
    lobby = &scene.CreateGameObject("Lobby").AddComponent<MultiplayerStartScreenIniter>();
    lobby->background = &background;
    // The lobby joins the injector after the fixture's setup but before the leave window opens,
    // because that window's reference to the lobby is filled on opening.
    injector.Add(lobby);
  }
  // A second open window, there to show that leaving closes more than the dialogue itself.
  Window* other = Open(WindowType::Welcome);
  auto* leave = dynamic_cast<LeaveWindow*>(Open(WindowType::LeaveWindow));
  ASSERT_NE(leave, nullptr);
  EXPECT_EQ(leave->multiplayerIniter.Get(), lobby);
  ASSERT_TRUE(leave->teamHubPresenter);
  sh::Ref<Window> otherRef(other);

  Click(leave->leaveTeam.Get());
  // Welcome and the dialogue are both gone and one new window stands in their place; its object
  // bears the name of its type.
  ASSERT_EQ(manager->windows().size(), 1u);
  EXPECT_EQ(manager->windows()[0]->GetGameObject().Name(), "MultiplayerTeamsManager");
  EXPECT_TRUE(lobby->background->ActiveSelf());
  // The test made no camera, so this one must have come from leaving the team.
  sh::GameObject* camera = scene.Find("Main camera");
  ASSERT_NE(camera, nullptr);
  EXPECT_NE(camera->GetComponent<sh::Camera>(), nullptr);
  EXPECT_NE(camera->GetComponent<sh::AudioListener>(), nullptr);
  // The room, the PlayersRoom object and the old window are checked after these frames, as leaving
  // and destroying are not finished within the click.
  runtime.Run(2, kFrame);
  EXPECT_FALSE(session.InRoom());
  EXPECT_EQ(scene.Find("PlayersRoom"), nullptr);
  EXPECT_FALSE(otherRef);
  sh::NetObjects::For(runtime).Unbind();
  runtime.RemoveSystem(session);
}

}  // namespace
