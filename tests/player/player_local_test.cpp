// The local player in single play (an offline room of one) in the mission fixture: its parts and
// the flash-light button, the phrase panel
// (its captioned buttons in phrase order, the switch that slides it in, a press that says the phrase
// once and blocks both buttons for 1.25 s, all through taps on the screen), the voice sets a clip
// may come from, the blur, and the controller and the revive window: with a window open the player
// walks but does not look around, and the window's one button closes it; the HUD's joystick walks.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/windows_manager.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/post_process.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "player/phrase_button.h"
#include "player/phrase_container.h"
#include "player/player_behaviour.h"
#include "player/player_controller.h"
#include "player/player_team.h"
#include "player/player_ui.h"
#include "player/revive.h"
#include "tools/inventory.h"

namespace player_test {
namespace {

// Each test gets its own instance, and so its own one-player team that is started and laid out
// before the body runs. The helpers act on that player; direct calls into game code are wrapped by
// the tests in a `Scope` of its runtime.
class SinglePlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(team.Start()) << team.Error();
    // Widget centres and finger positions are in pixels of this window, and 1920 is the right edge
    // the panel test compares with. The size must be set before the frames below run, or the first
    // taps would aim at places from another layout.
    sh::Input::Of(Runtime()).SetWindowSize({1920.f, 1080.f});
    team.RunFrames(2);  // laid out for that window
  }
  void TearDown() override {
    // Any error logged during a test fails it, even if its own checks passed. A test that provokes
    // errors sets `errorsExpected_` first and then checks the log itself.
    if (!errorsExpected_) {
      EXPECT_EQ(team.Errors(), "");
    }
  }
  sh::Runtime& Runtime() { return team[0].GetRuntime(); }
  PlayerBehaviour& Player() { return team.Own(0); }
  PhraseContainer& Panel() { return *Player().phraseContainer; }
  // The position is read at the moment of the call, so a widget that slides has to be asked again
  // after it has moved. The widget's own object must carry a `RectTransform`, because the result
  // is dereferenced unchecked.
  glm::vec2 CenterOf(const sh::Component& widget) {
    return sh::UiSystem::Of(Runtime()).ScreenCenterOf(*widget.GetComponent<sh::RectTransform>());
  }
  // Taps `widget` where it is on the screen now, then lets a frame pass.
  void Tap(sh::InputScript& script, const sh::Component& widget) {
    script.Tap(0, CenterOf(widget));
    team.RunFrames(3);
  }

  PlayerTeam team{1, "single"};
  bool errorsExpected_ = false;  // a test of what is logged when something is missing
};

TEST_F(SinglePlayer, TheOwnersPlayerHasItsEyesLightsHudHandAndControllerAndTheButtonSwitchesTheFlashLight) {
  PlayerBehaviour& player = Player();
  ASSERT_NE(player.camera, nullptr);
  EXPECT_NE(player.camera->GetComponent<sh::Camera>(), nullptr);
  EXPECT_NE(player.camera->GetComponent<sh::AudioListener>(), nullptr);
  ASSERT_NE(player.headLight, nullptr);
  EXPECT_NE(player.headLight->GetComponent<sh::Light>(), nullptr);
  ASSERT_NE(player.flashLight, nullptr);
  EXPECT_EQ(player.flashLight->GetComponent<sh::Light>()->type, sh::LightType::Spot);
  ASSERT_NE(player.playerUI(), nullptr);
  EXPECT_NE(player.playerUI()->GetComponent<sh::Canvas>(), nullptr);
  ASSERT_NE(player.inventory, nullptr);
  EXPECT_EQ(player.hand(), player.GetTransform().Find("Head/Inventory/Hand"));
  ASSERT_NE(player.currentPlayer, nullptr);
  EXPECT_EQ(player.currentPlayer->head.Get(), player.GetTransform().Find("Head"));
  ASSERT_NE(player.phraseContainer, nullptr);
  // This compares identity, not mere presence: the phrase panel has to use the very source that
  // sits on the player's camera.
  EXPECT_EQ(player.phraseContainer->cameraAudioSource.Get(), player.camera->GetComponent<sh::AudioSource>());

  sh::InputScript script(Runtime());
  // The starting state is recorded instead of assumed, so the two taps are judged as "changed" and
  // "changed back" whichever way the light begins.
  const bool lit = player.flashLight->ActiveSelf();
  Tap(script, *player.playerUI()->flashLightButton);
  EXPECT_NE(player.flashLight->ActiveSelf(), lit) << "the button switches it";
  Tap(script, *player.playerUI()->flashLightButton);
  EXPECT_EQ(player.flashLight->ActiveSelf(), lit) << "and back";
  player.DisableFlashLight();
  EXPECT_FALSE(player.flashLight->ActiveSelf());
}

TEST_F(SinglePlayer, ThePanelHoldsOneCaptionedButtonPerPhraseInPhraseOrder) {
  PhraseContainer& panel = Panel();
  ASSERT_EQ(panel.phraseButtons.size(), 2u);
  const std::pair<Phrase, const char*> expected[] = {{Phrase::GiveMeASign, "Give me a sign!"},
                                                     {Phrase::AreYouAngry, "Are you angry?"}};
  // The buttons are expected beside the hidden template, under the same parent, which is why the
  // template's parent serves as the list.
  sh::Transform* list = panel.phraseButtonTemplate->GetTransform().Parent();
  for (std::size_t i = 0; i < 2; ++i) {
    PhraseButton& button = *panel.phraseButtons[i];
    EXPECT_EQ(button.currentPhrase, expected[i].first) << i;
    EXPECT_EQ(button.text->GetText(), expected[i].second) << i;
    EXPECT_EQ(button.GetTransform().Parent(), list) << i;
    EXPECT_TRUE(button.GetGameObject().ActiveSelf()) << i;
  }
  EXPECT_FALSE(panel.phraseButtonTemplate->ActiveSelf()) << "the template is hidden";
  EXPECT_EQ(panel.playerSex(), kSkins[PlayerTeam::SkinOf(0)].sex) << "the local player's voice set";
}

TEST_F(SinglePlayer, APressSaysThePhraseOnceAndBlocksBothButtonsForOneAndAQuarterSeconds) {
  PhraseContainer& panel = Panel();
  // Both handlers write into one list, so a single comparison proves the number of calls as well
  // as their order: the click has to come before the phrase.
  std::vector<std::string> heard;
  panel.onButtonClicked.Add([&] { heard.push_back("clicked"); });
  panel.onPhraseSaid.Add([&](Phrase phrase) { heard.push_back(std::string(NameOf(phrase))); });
  sh::InputScript script(Runtime());

  // The panel starts out of sight; its switch slides it in.
  sh::RectTransform& slide = *panel.GetComponent<sh::RectTransform>();
  EXPECT_GT(CenterOf(*panel.phraseButtons[0]).x, 1920.f) << "off the screen at first";
  Tap(script, *panel.switchButton);
  // The slide is animated, so the state, the resting offset of 0 and the buttons' positions are
  // checked only after this wait. Tapping a phrase button sooner could miss it, since its centre
  // is still moving.
  team.RunSeconds(0.4f);
  EXPECT_TRUE(panel.animator->IsInState("Shown"));
  EXPECT_NEAR(slide.AnchoredPosition().x, 0.f, 1e-3f);
  ASSERT_LT(CenterOf(*panel.phraseButtons[1]).x, 1920.f) << "on the screen";

  Tap(script, *panel.phraseButtons[1]);
  EXPECT_EQ(heard, (std::vector<std::string>{"clicked", "AreYouAngry"})) << "one press, the click first";
  // The second button was pressed, yet both must refuse input: the block belongs to the panel and
  // not to the pressed button.
  for (const sh::Ref<PhraseButton>& button : panel.phraseButtons) EXPECT_FALSE(button->button()->Interactable());

  team.RunSeconds(1.1f);  // 1.16 s after the press
  // With the three frames of a tap counted as 0.06 s, 0.06 + 1.1 gives 1.16 s and this tap ends at
  // 1.22 s, just inside the 1.25 s block. The 0.1 s that follows leads to 1.32 s, just past it.
  // Changing any of these waits can move a check to the wrong side of the limit.
  Tap(script, *panel.phraseButtons[0]);  // 1.22 s: still blocked
  EXPECT_EQ(heard.size(), 2u) << "a blocked button says nothing";
  EXPECT_TRUE(panel.IsBlocked());
  team.RunSeconds(0.1f);
  for (const sh::Ref<PhraseButton>& button : panel.phraseButtons) EXPECT_TRUE(button->button()->Interactable());
  Tap(script, *panel.phraseButtons[0]);
  EXPECT_EQ(heard, (std::vector<std::string>{"clicked", "AreYouAngry", "clicked", "GiveMeASign"}));

  // The switch slides it out again.
  team.RunSeconds(1.3f);
  // The 1.3 s before this tap outlast the 1.25 s block started by the second phrase.
  Tap(script, *panel.switchButton);
  team.RunSeconds(0.4f);
  EXPECT_TRUE(panel.animator->IsInState("Hidden"));
  EXPECT_GT(CenterOf(*panel.phraseButtons[0]).x, 1920.f);
}

TEST_F(SinglePlayer, PhraseClipsComeOnlyFromAVoiceSetsOwnFolder) {
  // The refused voice sets log errors on purpose, which `TearDown` would otherwise count as a
  // failure.
  errorsExpected_ = true;
  struct Case {
    const char* voiceSet;
    bool loads;
  };
  // The last two names are relative paths. "Male/../Female" would lead to a real voice set if it
  // were simply joined into a path, and it must be refused all the same: only the plain set names
  // load.
  const Case cases[] = {{"Male", true}, {"Female", true}, {"Robot", false}, {"", false},
                        {"../GameSounds", false}, {"Male/../Female", false}};
  for (const Case& c : cases) {
    sh::Runtime::Scope scope(Runtime());
    // The log is emptied for each case, so a message left by an earlier refusal cannot satisfy or
    // spoil this one.
    team[0].Logged().Clear();
    sh::AudioClip* clip = LoadPhraseClip(Runtime(), c.voiceSet, Phrase::GiveMeASign);
    EXPECT_EQ(clip != nullptr, c.loads) << "'" << c.voiceSet << "'";
    EXPECT_EQ(team[0].Logged().ContainsFragment("Phrases:"), !c.loads) << "'" << c.voiceSet << "': a failure says why";
  }
}

TEST_F(SinglePlayer, TheBlurLastsOneSecondAndAProfileWithoutDepthOfFieldSaysSo) {
  errorsExpected_ = true;
  PlayerBehaviour& player = Player();
  ASSERT_NE(player.postProcessingVolume, nullptr) << "the tagged volume";
  sh::DepthOfField* blur = player.postProcessingVolume->GetDepthOfField();
  ASSERT_NE(blur, nullptr);
  {
    sh::Runtime::Scope scope(Runtime());
    player.ApplyBlurEffect();
  }
  EXPECT_TRUE(blur->active);
  EXPECT_TRUE(team[0].Logged().Contains("Blur effect applied."));
  // The two waits enclose the one second from both sides: still on at 0.9 s, off by 1.1 s.
  team.RunSeconds(0.9f);
  EXPECT_TRUE(blur->active);
  team.RunSeconds(0.2f);
  EXPECT_FALSE(blur->active);
  EXPECT_TRUE(team[0].Logged().Contains("Blur effect deactivated."));

  // The effect is taken away to reach the error branch. `blur` came from this volume and must not
  // be used from here on.
  player.postProcessingVolume->depthOfField.reset();
  {
    sh::Runtime::Scope scope(Runtime());
    player.ApplyBlurEffect();
  }
  EXPECT_TRUE(team[0].Logged().ContainsFragment("Depth of Field is not found"));
}

TEST_F(SinglePlayer, TheThumbOnTheHudsJoystickWalksTheBodyForwardWithoutTurningIt) {
  PlayerBehaviour& player = Player();
  PlayerController& controller = *player.currentPlayer;
  ASSERT_NE(controller.joystick, nullptr);
  const glm::vec2 stick = CenterOf(*controller.joystick);
  // The look line splits the screen; a press beyond it would be a look gesture and not a push of
  // the stick, so the test stops here if the layout puts the joystick there.
  ASSERT_LT(stick.x, PlayerController::kLookLineX) << "the joystick is on the thumb's side";
  const glm::vec3 start = player.GetTransform().Position();
  const glm::vec3 forward = player.GetTransform().Forward();
  const float yaw = controller.targetXrotation;
  const float pitch = controller.targetYrotation;

  sh::InputScript script(Runtime());
  script.Press(2, stick).Wait().Drag(2, stick + glm::vec2(0.f, -400.f), 5).Wait(40).Release(2);
  team.RunFrames(48);
  // This guards the frame count above: if the script grew longer than the frames run, the walk
  // would be measured before it ended.
  ASSERT_TRUE(script.Done());
  const glm::vec3 walked = player.GetTransform().Position() - start;
  // The dot product is the distance covered along `forward`, and what remains after subtracting it
  // is sideways drift. With forward (0, 0, 1) and a walk of (0.1, 0, 2), that is 2 forward and 0.1
  // aside, which passes both checks.
  EXPECT_GT(glm::dot(walked, forward), 1.f) << "pushed up, it walks forward";
  EXPECT_LT(glm::length(walked - forward * glm::dot(walked, forward)), 0.2f) << "and straight";
  EXPECT_EQ(controller.targetXrotation, yaw);
  EXPECT_EQ(controller.targetYrotation, pitch);
}

TEST_F(SinglePlayer, WithAWindowOpenThePlayerWalksButDoesNotLookAroundUntilTheWindowCloses) {
  PlayerBehaviour& player = Player();
  PlayerController& controller = *player.currentPlayer;
  WindowsManager& manager = *team[0].GetScene().FindObjectOfType<WindowsManager>();
  Window* window = nullptr;
  {
    sh::Runtime::Scope scope(Runtime());
    window = manager.Open(WindowType::Revive);
  }
  // The cast proves the window's type, which the unchecked `static_cast` further down relies on.
  ASSERT_NE(dynamic_cast<Revive*>(window), nullptr);
  ASSERT_EQ(manager.windows().size(), 1u);

  sh::InputScript script(Runtime());
  const glm::vec3 start = player.GetTransform().Position();
  const float yaw = controller.targetXrotation;
  // W held while a finger drags on the right.
  script.KeyDown(sh::Key::W).Press(3, {1300.f, 500.f}).Drag(3, {1500.f, 400.f}, 10).Release(3).Wait(20).KeyUp(sh::Key::W);
  team.RunFrames(33);
  ASSERT_TRUE(script.Done());
  const glm::vec3 walked = player.GetTransform().Position() - start;
  // Height is left out, so a body that merely settles on the floor does not count as walking.
  EXPECT_GT(glm::length(glm::vec2(walked.x, walked.z)), 0.5f) << "walking goes on";
  EXPECT_EQ(controller.targetXrotation, yaw) << "no look while the window is open";

  Revive& revive = *static_cast<Revive*>(window);
  script.Tap(0, CenterOf(*revive.reviveButton));
  team.RunFrames(3);
  // The window is gone after the tap, so `revive` and `window` must not be used below.
  EXPECT_TRUE(manager.windows().empty()) << "the revive button closes it";
  EXPECT_EQ(team[0].GetScene().FindObjectOfType<Revive>(), nullptr);

  // This is the same drag as before, now with no window open. That it turns the player here shows
  // that the window, and not the gesture, held the view still earlier.
  script.Press(3, {1300.f, 500.f}).Drag(3, {1500.f, 400.f}, 10).Release(3);
  team.RunFrames(13);
  EXPECT_GT(controller.targetXrotation, yaw) << "a drag to the right turns right again";
}

}  // namespace
}  // namespace player_test
