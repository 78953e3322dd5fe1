// The scene's dependency container: exact-class registration and filling of [Inject] fields.

#include <gtest/gtest.h>

#include "core/injector.h"
#include "platform/core/runtime.h"

namespace game {

// The virtual destructor makes the services polymorphic, so typeid on a base pointer gives the
// run-time class that the registration tests rely on.
class Service : public sh::Reflected {
 public:
  virtual ~Service() = default;
};
class SaveManager : public Service {};
class WindowsManager : public Service {};
class FancyWindowsManager : public WindowsManager {};
struct PlainSettings {  // not polymorphic: registered under its static class
  int volume = 3;
};

class Window : public sh::Reflected {
  SH_CLASS(Window, sh::Reflected)
 public:
  WindowsManager* windowsManager = nullptr;
};
// The base class marks its own field here; SettingsWindow does not repeat it, so filling that
// class has to go through its base's description too.
SH_DESCRIBE(Window) { d.Inject("windowsManager", &Window::windowsManager); }

class SettingsWindow : public Window {
  SH_CLASS(SettingsWindow, Window)
 public:
  SaveManager* saveManager = nullptr;
  SaveManager* unmarked = nullptr;
  Service* anyService = nullptr;  // marked, but declared as a base class
  Injection::Injector* injector = nullptr;
  PlainSettings* settings = nullptr;
};
// The description decides what is filled: unmarked has the same type as saveManager but is left
// out here, so it must stay null.
SH_DESCRIBE(SettingsWindow) {
  d.Inject("saveManager", &SettingsWindow::saveManager)
      .Inject("anyService", &SettingsWindow::anyService)
      .Inject("injector", &SettingsWindow::injector)
      .Inject("settings", &SettingsWindow::settings);
}

// The log comes first because the capture and the injector both hold on to it, and members are
// destroyed in reverse order.
class InjectorTest : public ::testing::Test {
 protected:
  sh::Log log;
  sh::LogCapture capture{log};
  Injection::Injector injector{&log};
  SaveManager save;
  WindowsManager windows;
  SettingsWindow window;
};

TEST_F(InjectorTest, FillsMarkedFieldsOfTheClassAndItsBasesByExactDeclaredType) {
  PlainSettings settings;
  // The injector is registered like any other service, which lets a window ask for it and make
  // further injections itself.
  injector.Add(&injector);
  injector.Add(&save);
  injector.Add(&windows);
  injector.Add(&settings);
  injector.Inject(&window);
  EXPECT_EQ(window.windowsManager, &windows) << "declared in the base class";
  EXPECT_EQ(window.saveManager, &save);
  EXPECT_EQ(window.injector, &injector);
  EXPECT_EQ(window.settings, &settings);
  // Both save and windows derive from Service, yet neither is used for the field: the lookup
  // compares the declared type exactly. The empty log below shows that this miss is silent.
  EXPECT_EQ(window.anyService, nullptr) << "a base class of a registered object is not filled";
  EXPECT_EQ(window.unmarked, nullptr) << "unmarked fields are never filled";
  EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(InjectorTest, RegistersUnderTheRunTimeClassNotTheStaticOne) {
  FancyWindowsManager fancy;
  // The static type passed to Add is WindowsManager, the run-time type FancyWindowsManager. Only
  // the second becomes the key, so a subclass cannot stand in for the class a field declares.
  WindowsManager* asBase = &fancy;
  injector.Add(asBase);
  injector.Inject(&window);
  EXPECT_EQ(window.windowsManager, nullptr) << "the field wants WindowsManager; a FancyWindowsManager is registered";
  EXPECT_TRUE(injector.Has(typeid(FancyWindowsManager)));
  EXPECT_FALSE(injector.Has(typeid(WindowsManager)));
}

TEST_F(InjectorTest, SecondObjectOfAClassReplacesTheFirstWithOneWarning) {
  SaveManager second;
  injector.Add(&save);
  injector.Add(&second);
  ASSERT_EQ(capture.Messages().size(), 1u);
  EXPECT_EQ(capture.Messages()[0].level, sh::LogLevel::Warning);
  // The message is compared whole, so any change to its wording, even of its grammar, fails this
  // test.
  EXPECT_EQ(capture.Messages()[0].text, "SaveManager already installed and be overwrited");
  injector.Inject(&window);
  EXPECT_EQ(window.saveManager, &second);
}

TEST_F(InjectorTest, NullInstanceIsAnErrorAndRegistersNothing) {
  // A typed null is needed, since Add takes the class from its argument; with no object behind it
  // there is no run-time class to read.
  SaveManager* none = nullptr;
  try {
    injector.Add(none);
    FAIL() << "expected an error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Instance reference are null");
  }
  EXPECT_FALSE(injector.Has(typeid(SaveManager)));
}

// Inject fills from what is registered at that moment and does not remember the window, so a
// service added later reaches it only through a second Inject.
TEST_F(InjectorTest, FillingBeforeRegistrationIsNotUndoneByALaterRegistration) {
  injector.Inject(&window);
  injector.Add(&save);
  EXPECT_EQ(window.saveManager, nullptr);
  // The second Inject finds no WindowsManager, and must leave the pointer as it is and not clear
  // it.
  window.windowsManager = &windows;  // set by hand: an unregistered type keeps its value
  injector.Inject(&window);
  EXPECT_EQ(window.windowsManager, &windows);
  EXPECT_EQ(window.saveManager, &save);
}

// Services that are engine objects: a behaviour registered as a service, and a window wanting it.
class SoundBoard : public sh::Behaviour {
  SH_CLASS(SoundBoard, sh::Behaviour)
};
SH_DESCRIBE(SoundBoard) {}

class ResultsWindow : public sh::Behaviour {
  SH_CLASS(ResultsWindow, sh::Behaviour)
 public:
  sh::Ref<SoundBoard> sounds;
};
SH_DESCRIBE(ResultsWindow) { d.Inject("sounds", &ResultsWindow::sounds); }

// Early is filled while the service lives and late after it is gone, so the test covers both a
// reference already handed out and a registration that has outlived its object.
TEST(InjectorObjects, ADestroyedServiceIsNotHandedOutAndTheLogSaysWhichWasGone) {
  sh::Runtime runtime;
  sh::LogCapture capture(runtime.Log());
  sh::Scene& scene = runtime.ActiveScene();
  SoundBoard& board = scene.CreateGameObject("Sounds").AddComponent<SoundBoard>();
  Injection::Injector injector(&runtime.Log());
  injector.Add(&board);
  auto& early = scene.CreateGameObject("Early").AddComponent<ResultsWindow>();
  injector.Inject(&early);
  EXPECT_EQ(early.sounds.Get(), &board);

  scene.Destroy(board.GetGameObject());
  runtime.Frame(0.02f);  // the board is torn down and freed
  EXPECT_FALSE(early.sounds) << "a Ref field reads null once its service is gone";
  EXPECT_FALSE(injector.Has(typeid(SoundBoard)));
  auto& late = scene.CreateGameObject("Late").AddComponent<ResultsWindow>();
  injector.Inject(&late);
  EXPECT_FALSE(late.sounds);
  EXPECT_TRUE(capture.Contains(sh::LogLevel::Warning,
                               "Cannot inject SoundBoard into ResultsWindow.sounds of 'Late': the service was destroyed"));
}

TEST(InjectorLog, WarnsThroughTheCurrentRuntimeWhenGivenNoLog) {
  sh::Runtime runtime;
  sh::LogCapture capture(runtime.Log());
  // The injector gets no log, so it has to find one through the current runtime; the scope must be
  // open when the second Add warns.
  sh::Runtime::Scope scope(runtime);
  Injection::Injector injector;
  SaveManager a, b;
  injector.Add(&a);
  injector.Add(&b);
  EXPECT_TRUE(capture.Contains(sh::LogLevel::Warning, "SaveManager already installed and be overwrited"));
}

}  // namespace game
