// The window templates the game ships (assets/Windows): each opens through the window manager with
// its window class, its buttons are wired and large enough to touch (90 px on the 1920 x 1080
// canvas), its texts fit inside its panel, and each is drawn headless into the build folder
// (window-templates/<name>.png) to be looked at.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/game_classes.h"
#include "core/injector.h"
#include "core/leave_window.h"
#include "core/loading_screen.h"
#include "core/window.h"
#include "core/windows_manager.h"
#include "platform/app/headless_host.h"
#include "platform/app/host_run.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

constexpr float kMinTouch = 90.f;

class WindowTemplate : public ::testing::TestWithParam<WindowType> {
 protected:
  // The scope makes this runtime the current one while objects and components are created. Classes
  // and loaders are registered first because opening a template later depends on both. The manager
  // and the canvas go into the injector before Inject runs, so that the manager's own injected
  // fields can be filled from them.
  WindowTemplate() {
    sh::Runtime::Scope scope(runtime);
    RegisterGameClasses(runtime.Classes());
    RegisterGameLoaders(assets);
    sh::Scene& scene = runtime.ActiveScene();
    sh::GameObject& eye = scene.CreateGameObject("Eye");
    sh::Camera& camera = eye.AddComponent<sh::Camera>();
    // A plain dark ground, so that the saved picture shows the window and nothing behind it.
    camera.clearFlags = sh::ClearMode::SolidColor;
    camera.backgroundColor = {0.10f, 0.11f, 0.13f, 1.f};
    canvas = &scene.CreateGameObject("UI").AddComponent<sh::Canvas>();
    manager = &scene.CreateGameObject("Windows").AddComponent<WindowsManager>();
    injector.Add(manager);
    injector.Add(canvas);
    injector.Inject(manager);
  }

  // Declared first because the log capture, the asset store and the injector are all built from
  // it; members are destroyed in reverse order, so it also outlives them.
  sh::Runtime runtime{"templates"};
  sh::LogCapture log{runtime.Log()};
  sh::AssetStore assets{runtime, std::filesystem::path(SH_SOURCE_DIR) / "assets"};
  Injection::Injector injector{&runtime.Log()};
  // Both point at components owned by the scene and stay valid as long as the runtime does.
  sh::Canvas* canvas = nullptr;
  WindowsManager* manager = nullptr;
};

TEST_P(WindowTemplate, OpensWiredTouchableAndTidy) {
  const WindowType type = GetParam();
  sh::app::HeadlessHost host(runtime, sh::app::HeadlessOptions{{1920, 1080}, true});
  Window* window = nullptr;
  {
    sh::Runtime::Scope scope(runtime);
    // Every type is handed the same string, but only the loading screen is checked for showing it.
    window = manager->Open(type, std::string("Connecting to random team"));
  }
  ASSERT_NE(window, nullptr);
  sh::app::HostRun run;
  // The rectangles below are read after these frames. The run must also stay short: the loading
  // text is expected without dots, so it has to end before the first dot is added.
  run.frames = 3;
  // The path is relative, so the picture lands under the directory the test is run from, one file
  // per window type.
  run.screenshot = std::filesystem::path("window-templates") / (std::string(NameOf(type)) + ".png");
  host.Run(run);

  const sh::UiSystem& ui = sh::UiSystem::Of(runtime);
  const std::vector<sh::Button*> buttons = window->GetComponentsInChildren<sh::Button>();
  if (type == WindowType::LoadingScreen) {
    EXPECT_TRUE(buttons.empty());
    EXPECT_EQ(dynamic_cast<LoadingScreen*>(window)->loadingText->GetText(), "Connecting to random team");
  } else {
    EXPECT_FALSE(buttons.empty());
  }
  // These checks go by the class of the window and not by its type, so one cast covers Welcome,
  // Hide and TakeThePicture, which share PromptWindow.
  if (auto* prompt = dynamic_cast<PromptWindow*>(window)) {
    EXPECT_NE(prompt->_closeButton(), nullptr);
  }
  if (auto* leave = dynamic_cast<LeaveWindow*>(window)) {
    EXPECT_TRUE(leave->leaveTeam);
  }
  for (sh::Button* button : buttons) {
    SCOPED_TRACE(button->Name());
    const glm::vec2 size = ui.ScreenRectOf(*button->GetComponent<sh::RectTransform>()).Size();
    // Width and height are tested separately: a button of 300 x 60 passes here and fails on the
    // next line.
    EXPECT_GE(size.x, kMinTouch);
    EXPECT_GE(size.y, kMinTouch);
  }
  // Every text of a panel lies inside the panel, and each is laid out without running out of room.
  sh::Transform* panel = window->GetTransform().Find("Panel");
  // A window without a child named "Panel" is held to the whole screen, whose size must match the
  // one given to the headless host above.
  const sh::UiRect frame =
      panel ? ui.ScreenRectOf(*panel->GetGameObject().GetComponent<sh::RectTransform>()) : sh::UiRect{{0, 0}, {1920, 1080}};
  for (sh::Text* text : window->GetComponentsInChildren<sh::Text>()) {
    SCOPED_TRACE(text->Name() + ": " + text->GetText());
    // An empty text would fit any box and pass the checks below, so it is refused on its own.
    EXPECT_FALSE(text->GetText().empty());
    const sh::UiRect box = ui.ScreenRectOf(*text->GetComponent<sh::RectTransform>());
    EXPECT_GE(box.min.x, frame.min.x);
    EXPECT_LE(box.max.x, frame.max.x);
    EXPECT_GE(box.min.y, frame.min.y);
    EXPECT_LE(box.max.y, frame.max.y);
    // The text is laid out again in a box of the same size moved to the origin, since only its
    // extent is compared. One pixel of slack absorbs rounding: in a box 400 wide, 400.6 passes and
    // 401.5 fails.
    const sh::TextLayout layout = text->Layout(sh::UiRect{{0, 0}, box.Size()}, 1.f);
    EXPECT_LE(layout.extent.x, box.Size().x + 1.f) << "wider than its box";
    EXPECT_LE(layout.extent.y, box.Size().y + 1.f) << "taller than its box";
  }
  // The parts of a panel (kicker, title, divider, body, buttons) do not overlap.
  if (panel) {
    // Direct children only, each with its name for the failure message. A label inside a button is
    // one level deeper and is not compared with the button it covers.
    std::vector<std::pair<std::string, sh::UiRect>> parts;
    for (sh::Transform* child : panel->Children())
      parts.emplace_back(child->GetGameObject().Name(),
                         ui.ScreenRectOf(*child->GetGameObject().GetComponent<sh::RectTransform>()));
    // Starting j at i + 1 compares each pair once and no part with itself: five parts give ten
    // pairs.
    for (std::size_t i = 0; i < parts.size(); ++i)
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        const sh::UiRect& a = parts[i].second;
        const sh::UiRect& b = parts[j].second;
        // Two rectangles overlap when their ranges cross on both axes. The comparisons are strict,
        // so parts that merely touch are accepted: one ending at x = 500 beside one starting at
        // 500 gives 500 < 500, which is false.
        const bool overlap = a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
        EXPECT_FALSE(overlap) << parts[i].first << " and " << parts[j].first;
      }
  }
  // The capture has been listening since before the fixture's setup, so an error from registering,
  // injecting, opening or drawing fails the test even when the window looks right.
  for (const sh::LogMessage& message : log.Messages()) EXPECT_NE(message.level, sh::LogLevel::Error) << message.text;
}

// Every window type the game opens has its template under "Windows/", whose root carries the window
// class of that type.
TEST(WindowTemplates, EveryTypeHasATemplateWithItsWindowClass) {
  sh::Runtime runtime("every-template");
  sh::Runtime::Scope scope(runtime);
  RegisterGameClasses(runtime.Classes());
  sh::AssetStore assets(runtime, std::filesystem::path(SH_SOURCE_DIR) / "assets");
  RegisterGameLoaders(assets);
  // The exceptions, whose class is not named after the type. A type missing from this map is
  // expected to have a class of its own name.
  const std::map<WindowType, std::string> windowClass = {
      {WindowType::CreateCharacter, "CharacterSelection"}, {WindowType::Welcome, "PromptWindow"},
      {WindowType::Hide, "PromptWindow"}, {WindowType::TakeThePicture, "PromptWindow"}};
  // The index is cast straight to the enum, which relies on its values running from 0 without gaps
  // in the order of the names. A newly added type is covered without touching this loop.
  for (std::size_t i = 0; i < sh::EnumNames<WindowType>::names.size(); ++i) {
    const auto type = static_cast<WindowType>(i);
    const std::string name(NameOf(type));
    SCOPED_TRACE(name);
    const std::string path = std::string(WindowsManager::templateFolder) + name;
    const sh::GameObject* root = assets.Load<sh::GameObject>(path);
    ASSERT_NE(root, nullptr);
    const Window* window = root->GetComponent<Window>();
    ASSERT_NE(window, nullptr);
    const auto special = windowClass.find(type);
    // GetComponent above accepts any subclass of Window, so the exact class is compared here:
    // LeaveWindow must carry "LeaveWindow", while Welcome must carry "PromptWindow".
    EXPECT_EQ(window->GetClass().Name(), special == windowClass.end() ? name : special->second);
  }
}

// This list is kept by hand: a type that is not added here is still checked for its template and
// class above, but is not opened, measured or drawn. The last argument names each case after its
// type, so the names must be unique.
INSTANTIATE_TEST_SUITE_P(Shipped, WindowTemplate,
                         ::testing::Values(WindowType::LoadingScreen, WindowType::LeaveWindow, WindowType::Welcome,
                                           WindowType::Hide, WindowType::TakeThePicture, WindowType::TutorialRevive),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
