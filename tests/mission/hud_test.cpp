// The HUD's aim through the centre of the screen: what it names and offers by priority (an
// interactable object, else a tool, else a networked object), the cursors, locked tools, holding a
// tool (the notebook hides the use button; Q drops), keys F and Q, and the panic's end.

#include <gtest/gtest.h>

#include "location/interactable_object.h"
#include "location/networked_interactable_object.h"
#include "mission/investigation.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/netview/net_view.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "player/player_ui.h"
#include "player/player_ui_controller.h"
#include "player/swap_icon.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "tools/inventory.h"
#include "tools/note.h"
#include "tools/tool_item.h"

namespace mission_test {
namespace {

// The name changes with the lock, so the text on the HUD shows both which object was found and
// that its lock was seen.
class TestDoor : public InteractableObject {
  SH_CLASS_INLINE(TestDoor, InteractableObject)
  std::string objectName() const override { return isLocked() ? "Door locked" : "Open door"; }
};

// Named differently from the door in both states, so when an object is both, the text tells which
// of the two won.
class TestTool : public ToolItem {
  SH_CLASS_INLINE(TestTool, ToolItem)
  std::string objectName() const override { return isLocked() ? "Reader locked" : "EMF Reader"; }
};

// Counts how often its action really ran. It gives no name of its own, so the table below expects
// the name it inherits, "Networked Object".
class TestMonitor : public NetworkedInteractableObject {
  SH_CLASS_INLINE(TestMonitor, NetworkedInteractableObject)
  int performed = 0;

 protected:
  void PerformLocalAction() override { ++performed; }
};

// Peer 0's HUD with its camera at the origin looking along +Z, things to aim at 1.5 m ahead, and a
// hand slot on a player object.
struct Hud {
  Investigation team{1};
  // Null until Start succeeds. The tests assert on Start before they touch the HUD or the
  // inventory.
  PlayerUI* ui = nullptr;
  Inventory* inventory = nullptr;
  sh::GameObject* target = nullptr;  // what stands in front of the camera now
  // Raised by the interactions of the things set up through Place. It is never reset, so the tests
  // compare running totals.
  int acted = 0;

  sh::Runtime& Runtime() { return team[0].GetRuntime(); }
  sh::Scene& Scene() { return team[0].GetScene(); }

  // Builds by hand the HUD parts that the tests look at, together with a player who has a hand.
  // The parts are created and assigned first and Init runs last, so it finds them in place.
  // Returns false when the team could not start, and then leaves ui null.
  bool Start() {
    if (!team.Start()) return false;
    sh::Runtime::Scope scope(Runtime());
    // A fixed size gives the aim through the middle of the screen a known point, here (960, 540).
    sh::RenderSystem::Of(Runtime()).SetScreenSize({1920, 1080});
    ui = Scene().FindObjectOfType<PlayerUI>();
    sh::Transform& hud = ui->GetTransform();
    const auto part = [&](const char* name) {
      sh::GameObject& g = Scene().CreateGameObject(name, &hud);
      g.AddComponent<sh::RectTransform>();
      return &g;
    };
    const auto button = [&](const char* name) { return &part(name)->AddComponent<sh::Button>(); };
    ui->actionButton = button("Action");
    ui->useButton = button("Use");
    ui->dropButton = button("Drop");
    ui->dashBoardButton = button("Journal");
    ui->cursor = part("Cursor");
    ui->cursorBlocked = part("CursorBlocked");
    ui->objectNameText = &part("Name")->AddComponent<sh::Text>();
    sh::GameObject* panic = part("Panic");
    panic->AddComponent<sh::CanvasGroup>();
    ui->panicHole = panic;
    ui->camera = Scene().Find("Camera")->GetComponent<sh::Camera>();
    // Set here rather than taken as found, because the table relies on it: 1.5 m is within reach
    // and 4 m is not.
    ui->interactRange = 2.5f;

    sh::GameObject& player = Scene().CreateGameObject("Player");
    player.AddComponent<sh::NetView>().SetViewId(10);
    inventory = &player.AddComponent<Inventory>();
    sh::GameObject& hand = Scene().CreateGameObject("Hand", &player.GetTransform());
    inventory->_hand = &hand;
    inventory->head = &player;
    ui->inventory = inventory;
    ui->Init();
    return true;
  }

  // Puts a thing with a collider in front of the camera, `metres` ahead.
  template <typename... Parts>
  sh::GameObject& Place(const char* name, float metres, int viewId) {
    sh::Runtime::Scope scope(Runtime());
    // Removed at once, not at the end of the frame. Otherwise the previous thing could still stand
    // in the aim and be hit in place of the new one.
    if (target) Scene().DestroyImmediate(*target);
    sh::GameObject& g = Scene().CreateGameObject(name);
    g.GetTransform().SetPosition({0.f, 0.f, metres});
    // The box is 0.2 deep and centred on the given distance, so a thing placed at 1.5 has its near
    // face at 1.4. Its width and height of 1 m keep it across the camera's axis.
    g.AddComponent<sh::BoxCollider>().SetSize({1.f, 1.f, 0.2f});
    g.AddComponent<sh::NetView>().SetViewId(viewId);
    (g.AddComponent<Parts>(), ...);
    // Only things with an InteractableObject part get the counter. The listener captures this, so
    // the Hud has to stay where it is for as long as the thing can be used.
    if (InteractableObject* thing = g.GetComponent<InteractableObject>())
      thing->onInteract.Add([this](InteractableObject&) { ++acted; });
    target = &g;
    return g;
  }
  void Frame() { team.Frames(1); }
  // Takes two frames, one with the key down and one after the release. A single press must still
  // act only once, and the HUD has had a further frame to refresh by the time this returns.
  void Press(sh::Key key) {
    sh::Input::Of(Runtime()).KeyEvent(key, true);
    Frame();
    sh::Input::Of(Runtime()).KeyEvent(key, false);
    Frame();
  }
  // Invokes the listeners the button has now and runs no frame. Call Frame after changing the aim,
  // otherwise the click still acts on the earlier target.
  void ClickAction() {
    sh::Runtime::Scope scope(Runtime());
    ui->actionButton->onClick.Invoke();
  }
  // Reads the object's own switch, so a part counts as shown even when something above it is
  // hidden.
  static bool Shown(const sh::GameObject* g) { return g && g->ActiveSelf(); }
  static bool Shown(const sh::Component* c) { return c && c->GetGameObject().ActiveSelf(); }
  std::string Seen() const { return ui->objectNameText->GetText(); }
};

TEST(Hud, NamesAndOffersWhatTheAimRestsOnByPriority) {
  // A lock adds the blocked cursor to the ordinary one and leaves the action button on. The
  // monitor is the one kind that offers the action without any cursor. The two mixed rows add
  // their parts in the losing order first, so the first part added cannot simply win.
  struct Case {
    const char* name;
    std::function<void(Hud&)> place;
    std::string shownName;
    bool action, cursor, blocked;
  } cases[] = {
      {"nothing", [](Hud& h) { h.Place<>("Wall", 1.5f, 40); }, "", false, false, false},
      {"out of reach", [](Hud& h) { h.Place<TestDoor>("Door", 4.f, 41); }, "", false, false, false},
      {"a door", [](Hud& h) { h.Place<TestDoor>("Door", 1.5f, 42); }, "Open door", true, true, false},
      {"a locked door",
       [](Hud& h) { h.Place<TestDoor>("Door", 1.5f, 43).GetComponent<TestDoor>()->SetLock(true); }, "Door locked", true,
       true, true},
      {"a tool", [](Hud& h) { h.Place<TestTool>("Tool", 1.5f, 44); }, "EMF Reader", true, true, false},
      {"a locked tool",
       [](Hud& h) { h.Place<TestTool>("Tool", 1.5f, 45).GetComponent<TestTool>()->SetLock(true); }, "Reader locked",
       true, true, true},
      {"a monitor", [](Hud& h) { h.Place<TestMonitor>("Monitor", 1.5f, 46); }, "Networked Object", true, false, false},
      {"a door that is also a tool", [](Hud& h) { h.Place<TestTool, TestDoor>("Both", 1.5f, 47); }, "Open door", true,
       true, false},
      {"a tool that is also a monitor", [](Hud& h) { h.Place<TestMonitor, TestTool>("Both", 1.5f, 48); }, "EMF Reader",
       true, true, false},
  };
  // One HUD goes through the rows in turn, so each row also checks that the previous one was
  // cleared. The blocked cursor of the locked door, for example, has to be gone again for the tool
  // that follows it.
  Hud h;
  ASSERT_TRUE(h.Start()) << h.team.Error();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    k.place(h);
    h.Frame();
    EXPECT_EQ(h.Seen(), k.shownName);
    EXPECT_EQ(Hud::Shown(h.ui->actionButton.Get()), k.action);
    EXPECT_EQ(Hud::Shown(h.ui->cursor.Get()), k.cursor);
    EXPECT_EQ(Hud::Shown(h.ui->cursorBlocked.Get()), k.blocked);
    // A focused tool is expected just where the tool's own name is shown. The door that is also a
    // tool reads "Open door", so its tool part must not be focused.
    EXPECT_EQ(h.ui->focusedTool.Get() != nullptr, k.shownName == "EMF Reader" || k.shownName == "Reader locked");
  }
}

TEST(Hud, TheActionButtonAndFUseWhatIsAimedAtThisFrame) {
  Hud h;
  ASSERT_TRUE(h.Start()) << h.team.Error();
  h.Place<TestDoor>("Door", 1.5f, 42);
  h.Frame();
  // No frame runs between the click and the count, so the door is used during the click itself.
  h.ClickAction();
  EXPECT_EQ(h.acted, 1);
  // The key is down in one frame and released in the next, and the total rises by one only.
  h.Press(sh::Key::F);
  EXPECT_EQ(h.acted, 2);
  // The button's listeners are rebuilt every frame: aimed away, it uses nothing.
  h.Place<>("Wall", 1.5f, 40);
  h.Frame();
  h.ClickAction();
  EXPECT_EQ(h.acted, 2);

  TestMonitor* monitor = h.Place<TestMonitor>("Monitor", 1.5f, 46).GetComponent<TestMonitor>();
  h.Frame();
  h.ClickAction();
  // The monitor's action is given a frame to run before it is counted, unlike the door, which is
  // counted right after the click.
  h.Frame();
  EXPECT_EQ(monitor->performed, 1);
  h.Press(sh::Key::F);
  EXPECT_EQ(monitor->performed, 2);
}

TEST(Hud, ALockedToolIsNamedButNotTakenEvenWithEmptyHands) {
  Hud h;
  ASSERT_TRUE(h.Start()) << h.team.Error();
  TestTool* tool = h.Place<TestTool>("Tool", 1.5f, 44).GetComponent<TestTool>();
  tool->SetLock(true);
  h.Frame();
  // Both ways of taking the tool are tried, the button and the key, so neither can slip past the
  // lock.
  h.ClickAction();
  h.Press(sh::Key::F);
  EXPECT_FALSE(h.inventory->hasTool());
  EXPECT_TRUE(Hud::Shown(h.ui->actionButton.Get())) << "the action button stays over it";
  EXPECT_FALSE(Hud::Shown(h.ui->useButton.Get()));
  // The same tool in the same place is taken once the lock is off, which shows that the lock alone
  // had stopped it before.
  tool->SetLock(false);
  h.Frame();
  h.ClickAction();
  // After the click one more frame lets the HUD show the buttons for the tool now in the hand.
  h.Frame();
  EXPECT_EQ(h.inventory->currentTool.Get(), tool);
  EXPECT_TRUE(Hud::Shown(h.ui->useButton.Get()));
  EXPECT_TRUE(Hud::Shown(h.ui->dropButton.Get()));
}

TEST(Hud, HoldingAToolOffersNoOtherPickUpTheNotebookHidesUseAndQDrops) {
  Hud h;
  ASSERT_TRUE(h.Start()) << h.team.Error();
  // Note is the real class and not a test double, because the use button depends on what kind of
  // tool is held.
  Note* note = h.Place<Note>("Notebook", 1.5f, 50).GetComponent<Note>();
  h.Frame();
  h.Press(sh::Key::F);
  h.Frame();
  ASSERT_EQ(h.inventory->currentTool.Get(), note);
  h.Frame();
  EXPECT_FALSE(Hud::Shown(h.ui->useButton.Get())) << "the notebook is not used from the hand";
  EXPECT_TRUE(Hud::Shown(h.ui->dropButton.Get()));

  {
    sh::Runtime::Scope scope(h.Runtime());
    // Built by hand and not through Place, which would destroy the current target, and that is the
    // notebook in the hand.
    sh::GameObject& other = h.Scene().CreateGameObject("Other");
    // Nearer than the spot where the notebook lay, and within the 2.5 m reach.
    other.GetTransform().SetPosition({0.f, 0.f, 1.2f});
    other.AddComponent<sh::BoxCollider>().SetSize({1.f, 1.f, 0.2f});
    other.AddComponent<sh::NetView>().SetViewId(51);
    other.AddComponent<TestTool>();
  }
  h.Frame();
  // The second tool is still named while the hand is full, so the failed pick-up below is not
  // caused by a missed aim.
  EXPECT_EQ(h.Seen(), "EMF Reader");
  h.ClickAction();
  h.Press(sh::Key::F);
  EXPECT_EQ(h.inventory->currentTool.Get(), note) << "no pick-up while a tool is held";

  h.Press(sh::Key::Q);
  h.Frame();
  // Both buttons are checked after the drop. The use button was hidden before because of the
  // notebook, and now it stays hidden because the hand is empty.
  EXPECT_FALSE(h.inventory->hasTool());
  EXPECT_FALSE(Hud::Shown(h.ui->dropButton.Get()));
  EXPECT_FALSE(Hud::Shown(h.ui->useButton.Get()));
}

TEST(Hud, StopPanicWithoutAPanicOnlyStopsTheSound) {
  Hud h;
  ASSERT_TRUE(h.Start()) << h.team.Error();
  {
    sh::Runtime::Scope scope(h.Runtime());
    // The message is running when the panic is stopped. If stopping ended the HUD's other routines
    // too, the line would no longer be handled as a message. It lasts 3 s, so after 1 s it must
    // still be there.
    h.ui->ShowTemporaryMessage("Secret Room Opened", 3.f);
    h.ui->StopPanic();
  }
  EXPECT_TRUE(h.team[0].Logged().Contains(sh::LogLevel::Info, "Stop panic"));
  h.team.Seconds(1.f);
  EXPECT_TRUE(h.team.TaskLine(0).GetGameObject().ActiveSelf()) << "the message's routine runs on";
  // Stopping a panic that never began must not switch the overlay on.
  EXPECT_FALSE(h.ui->panicHole->ActiveSelf());
}

TEST(Hud, APanicPulsesUntilStoppedAndEndsOnAClearOverlay) {
  Hud h;
  ASSERT_TRUE(h.Start()) << h.team.Error();
  {
    sh::Runtime::Scope scope(h.Runtime());
    h.ui->DoPanic();
  }
  h.team.Seconds(0.5f);
  // The set-up assigns only the panicHole object. The group on it is filled in by the HUD itself.
  const sh::CanvasGroup& overlay = *h.ui->panicHoleCanvasGroup;
  EXPECT_TRUE(h.ui->panicHole->ActiveSelf());
  EXPECT_GT(overlay.Alpha(), 0.f);
  {
    sh::Runtime::Scope scope(h.Runtime());
    h.ui->StopPanic();
  }
  // The overlay is given time to fade, as the pulse need not be at zero when it is stopped.
  h.team.Seconds(2.f);
  EXPECT_FALSE(h.ui->IsPanicking());
  // Exactly 0, since a small remainder would leave a faint tint on the screen.
  EXPECT_EQ(overlay.Alpha(), 0.f);
  EXPECT_TRUE(h.ui->panicHole->ActiveSelf()) << "shown at alpha 0";
}

// The tutorial's task line: fade out (1 s), grow in at the centre (1 s), shrink at double speed,
// slide home (1 s), all in real time, so it plays while the game is paused.
TEST(Hud, TheTaskLineAnimatesInRealTimeWhileThePauseHolds) {
  Hud h;
  ASSERT_TRUE(h.Start()) << h.team.Error();
  PlayerUIController* controller = nullptr;
  sh::Transform* line = nullptr;
  {
    sh::Runtime::Scope scope(h.Runtime());
    sh::GameObject& rest = h.Scene().CreateGameObject("Rest", &h.ui->GetTransform());
    // The resting place matches where the line starts, so the animation has to leave this position
    // for the centre and then come back to it.
    rest.GetTransform().SetLocalPosition({0.f, 400.f, 0.f});
    h.ui->taskViewPosition = &rest.GetTransform();
    h.ui->settingsButton = h.ui->dashBoardButton;  // any button: the tutorial hides it
    line = &h.ui->taskView->GetTransform();
    line->SetLocalPosition({0.f, 400.f, 0.f});
    h.ui->taskView->SetText("Find the truck");
    controller = &h.ui->GetGameObject().AddComponent<PlayerUIController>();
    controller->Init();
    // The pause begins before the task is updated, so the whole animation runs at a time scale of
    // 0. If any step used game time it would never finish.
    h.Runtime().Time().SetTimeScale(0.f);
    controller->UpdateTask("Take the EMF reader");
  }
  EXPECT_FALSE(Hud::Shown(h.ui->settingsButton.Get()));
  EXPECT_TRUE(h.ui->taskView->GetGameObject().ActiveSelf());
  const sh::CanvasGroup& group = *controller->taskViewCanvasGroup;
  // Half of the first second: the fade-out stands near 0.5 and the old text is still there, as it
  // must not change while it can be read.
  h.team.Seconds(0.5f);
  EXPECT_NEAR(group.Alpha(), 0.5f, 0.05f);
  EXPECT_EQ(h.ui->taskView->GetText(), "Find the truck");
  // 0.5 + 0.56 = 1.06 s, just past the end of the fade-out. The text and the position are changed
  // at this point, while the line is clear.
  h.team.Seconds(0.56f);
  EXPECT_EQ(h.ui->taskView->GetText(), "Take the EMF reader");
  EXPECT_EQ(line->LocalPosition(), glm::vec3(0.f)) << "it grows in at the centre";
  // Now at 1.56 s, a little over halfway through the growth, which is why both checks allow some
  // tolerance.
  h.team.Seconds(0.5f);
  EXPECT_NEAR(group.Alpha(), 0.5f, 0.06f);
  EXPECT_NEAR(line->LocalScale().x, 1.375f, 0.05f);
  float largest = 0.f;
  int framesAtOne = 0;
  for (int frame = 0; frame < 75; ++frame) {  // the end of the growth, then the shrinking second
    h.Frame();
    // The peak may last for a single frame, so the scale is sampled after each one instead of at a
    // chosen time.
    largest = std::max(largest, line->LocalScale().x);
    // An exact comparison, so a scale that only comes close to 1 is not counted. The number of
    // such frames shows that the line waits at its size after shrinking in half the time.
    if (line->LocalScale() == glm::vec3(1.f)) ++framesAtOne;
  }
  EXPECT_EQ(largest, controller->encreasedScale.x) << "it ends its growth at the increased scale";
  EXPECT_EQ(line->LocalScale(), glm::vec3(1.f));
  EXPECT_GE(framesAtOne, 20) << "back to its size after half of the shrinking second, then held";
  h.team.Seconds(1.1f);
  // Compared exactly, so a slide that stops slightly short of its place fails.
  EXPECT_EQ(line->LocalPosition(), glm::vec3(0.f, 400.f, 0.f)) << "it ends exactly at rest";
  EXPECT_FALSE(controller->TaskAnimating());
  // The animation must leave the time scale alone, or a task update would end the pause.
  EXPECT_EQ(h.Runtime().Time().TimeScale(), 0.f);
}

TEST(Hud, ThePromptFadesInHoldsThreeSecondsAndFadesOutAndANewOneReplacesIt) {
  Hud h;
  ASSERT_TRUE(h.Start()) << h.team.Error();
  PlayerUIController* controller = nullptr;
  {
    sh::Runtime::Scope scope(h.Runtime());
    sh::GameObject& prompt = h.Scene().CreateGameObject("Prompt", &h.ui->GetTransform());
    prompt.AddComponent<sh::RectTransform>();
    h.ui->extraPrompts = &prompt.AddComponent<sh::Text>();
    controller = &h.ui->GetGameObject().AddComponent<PlayerUIController>();
    controller->Init();
    // Starts from clear, so an alpha of 1 later can only come from the fade-in.
    controller->extraPromptsCanvasGroup->SetAlpha(0.f);
    h.Runtime().Time().SetTimeScale(0.f);
    // Two prompts are set with no frame between them. The first must lose its text and also its
    // timing: if its fade went on beside the second one, the alpha values below would not hold.
    controller->SetPrompt("Old", sh::Color{1.f});
    controller->SetPrompt("Press the journal button", sh::Color{0.9f, 0.3f, 0.2f, 1.f});
  }
  const sh::CanvasGroup& group = *controller->extraPromptsCanvasGroup;
  h.Frame();
  EXPECT_EQ(h.ui->extraPrompts->GetText(), "Press the journal button");
  // Red alone tells the two colours apart, as the first prompt had 1 and the second has 0.9.
  EXPECT_EQ(h.ui->extraPrompts->GetColor().r, 0.9f);
  // Just past the fade-in of 1 s. With the hold of 3 s and a fade-out of 1 s, the prompt should be
  // gone after about 5 s.
  h.team.Seconds(1.05f);
  EXPECT_EQ(group.Alpha(), 1.f);
  // About 3.95 s in, shortly before the hold ends at 4 s.
  h.team.Seconds(2.9f);
  EXPECT_EQ(group.Alpha(), 1.f) << "held for 3 s";
  // About 4.55 s, well into the fade-out. The next 0.6 s passes the 5 s mark, where the alpha must
  // be exactly 0.
  h.team.Seconds(0.6f);
  EXPECT_LT(group.Alpha(), 0.9f);
  h.team.Seconds(0.6f);
  EXPECT_EQ(group.Alpha(), 0.f);
  EXPECT_FALSE(controller->PromptAnimating());
}

TEST(Hud, ASwapIconFlipsItsPictureAndTellsOnlyWhenPressed) {
  Hud h;
  ASSERT_TRUE(h.Start()) << h.team.Error();
  SwapIcon* icon = nullptr;
  sh::UiImage* image = nullptr;
  // Two empty textures are enough, because only their addresses are compared to see which picture
  // is shown.
  sh::Texture on, off;
  std::vector<bool> heard;
  {
    sh::Runtime::Scope scope(h.Runtime());
    sh::Scene::LoadingScope loading(h.Scene());  // the fields are in place before Awake, as loaded
    sh::GameObject& g = h.Scene().CreateGameObject("Music");
    g.AddComponent<sh::RectTransform>();
    image = &g.AddComponent<sh::UiImage>();
    icon = &g.AddComponent<SwapIcon>();
    icon->button = &g.AddComponent<sh::Button>();
    icon->defaultSprite = &on;
    icon->toggledSprite = &off;
    icon->outputTarget = "Music";
  }
  EXPECT_TRUE(icon->isToggled) << "music is on when never switched off";
  // Added after the icon has started, so the list holds only what is told from here on. It keeps
  // the order as well as the number of calls.
  icon->onToggled.AddListener([&](bool value) { heard.push_back(value); });
  h.team.Click(0, icon->button.Get());
  EXPECT_FALSE(icon->isToggled);
  EXPECT_EQ(image->Sprite(), &off);
  h.team.Click(0, icon->button.Get());
  EXPECT_EQ(image->Sprite(), &on);
  // Setting the state from code changes the picture like a click does, but it must stay silent.
  icon->SetToggle(false);
  EXPECT_EQ(image->Sprite(), &off);
  // Two entries for the two clicks, off and then on. A third entry would mean that SetToggle had
  // told its listeners.
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace mission_test
