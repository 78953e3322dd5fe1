// Animator controllers: triggers fire one transition, bools hold states, unscaled controllers run at
// time scale 0, clips key transform, UI and material properties, and authored clips and controllers
// load from data.
#include <gtest/gtest.h>

#include <map>

#include "platform/anim/animation_bindings.h"
#include "platform/anim/animator.h"
#include "platform/anim/register_anim.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/prefs/temp_folder.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"

namespace sh {

// Stands in for a renderer's material holder: parameters set by name.
class FakeMaterialHolder : public Behaviour {
  // The class needs a name and a StaticClass() here, because bindings are registered by class and
  // curves name their component by text.
  SH_CLASS(FakeMaterialHolder, Behaviour)

 public:
  // Reading through operator[] adds a missing parameter with the value 0, so a getter works before
  // anything was set.
  std::map<std::string, float, std::less<>> floats;
};
SH_DESCRIBE(FakeMaterialHolder) {}

namespace {

// Frame counts below turn into seconds with this: 15 frames are 0.25 s, 30 are 0.5 s and 90 are
// 1.5 s.
constexpr float kFrame = 1.f / 60.f;

// Makes a clip with a single curve and hands its ownership to `keep`. The returned reference stays
// good as more clips are added, since the vector moves the pointers and not the clips. An empty
// path means the animator's own object.
AnimationClip& Clip(std::vector<std::unique_ptr<AnimationClip>>& keep, std::string path, std::string component,
                    std::string property, AnimationCurve curve, bool loop = false) {
  auto clip = std::make_unique<AnimationClip>();
  clip->AddCurve({std::move(path), std::move(component), std::move(property), std::move(curve)});
  clip->SetLoop(loop);
  keep.push_back(std::move(clip));
  return *keep.back();
}

// With no conditions and exitTime set, the transition is taken once the clip has played. The blend
// duration keeps its default; the cross-fade test sets its own.
AnimatorTransition When(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                        bool exitTime = false) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = std::move(conditions);
  t.hasExitTime = exitTime;
  return t;
}

// Skin and animator are references to objects the scene owns. Each initialiser uses the member
// before it, so runtime, skin and animator must keep this order.
struct AnimatorTest : ::testing::Test {
  Runtime runtime;
  std::vector<std::unique_ptr<AnimationClip>> clips;
  AnimatorController controller;
  GameObject& skin = runtime.ActiveScene().CreateGameObject("Skin");
  Animator& animator = skin.AddComponent<Animator>();
};

TEST_F(AnimatorTest, ATriggerFiresOneTransitionOnly) {
  controller.AddParameter("Screamer", AnimatorParameterType::Trigger);
  // The state added first is the one the animator starts in, as the check after three frames
  // shows.
  controller.AddState("Idle", &Clip(clips, "", "Transform", "localPosition.y", AnimationCurve::Constant(0, 1, 0)));
  controller.AddState("Screamer", &Clip(clips, "", "Transform", "localPosition.y", AnimationCurve::Linear(0, 0, 0.5f, 2)));
  // Leads out of whichever state is current, Screamer included, so a trigger that was not used up
  // would start the state again and again.
  controller.AddTransition(When(AnimatorController::kAnyState, "Screamer", {{"Screamer", ConditionMode::If, 0}}));
  controller.AddTransition(When("Screamer", "Idle", {}, true));
  animator.SetController(&controller);
  runtime.Run(3, kFrame);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  animator.SetTrigger("Screamer");
  animator.SetTrigger("Screamer");  // set twice before use: still one firing
  int entered = 0;
  bool wasScreaming = false;
  float highest = 0.f;
  // Two seconds, four times the length of the clip, which leaves room for a second firing to show.
  for (int i = 0; i < 120; ++i) {
    runtime.Frame(kFrame);
    const bool screaming = animator.IsInState("Screamer");
    // Counts entries, not frames: off, on, on, off adds one.
    if (screaming && !wasScreaming) ++entered;
    wasScreaming = screaming;
    highest = std::max(highest, skin.GetTransform().LocalPosition().y);
  }
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(animator.CurrentStateName(), "Idle") << "back once the clip has played";
  // The curve climbs about 0.067 a frame, so one frame short of its end it would be at 1.93 and
  // fail; the clip has to play to its last key.
  EXPECT_NEAR(highest, 2.f, 0.05f) << "the clip moved the skin";
  // The constant curve of Idle writes the height back to 0.
  EXPECT_EQ(skin.GetTransform().LocalPosition().y, 0.f);
}

TEST_F(AnimatorTest, ABoolHoldsItsStateUntilCleared) {
  controller.AddParameter("crossActive", AnimatorParameterType::Bool);
  controller.AddParameter("HasTool", AnimatorParameterType::Bool);
  controller.AddParameter("Death", AnimatorParameterType::Trigger);
  // Swings from 0 to 1 and back within one second; looping keeps Walk going for longer than that.
  AnimationCurve walk({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
  controller.AddState("Walk", &Clip(clips, "", "Transform", "localEulerAngles.z", walk, true));
  // A state without a clip still takes part in transitions but animates nothing.
  controller.AddState("Paralysed", nullptr);
  controller.AddState("WalkWithTool", nullptr);
  controller.AddState("Death", nullptr);
  controller.AddTransition(When("Walk", "Paralysed", {{"crossActive", ConditionMode::If, 0}}));
  controller.AddTransition(When("Paralysed", "Walk", {{"crossActive", ConditionMode::IfNot, 0}}));
  controller.AddTransition(When("Walk", "WalkWithTool", {{"HasTool", ConditionMode::If, 0}}));
  controller.AddTransition(When("WalkWithTool", "Walk", {{"HasTool", ConditionMode::IfNot, 0}}));
  // No transition leads out of Death, so the state is final once entered.
  controller.AddTransition(When(AnimatorController::kAnyState, "Death", {{"Death", ConditionMode::If, 0}}));
  animator.SetController(&controller);
  struct Step {
    std::function<void()> set;
    const char* state;
  };
  // The steps build on each other. The empty ones check that a state holds with nothing set, and
  // the last that clearing HasTool does not leave Death, since that transition starts from
  // WalkWithTool.
  const Step steps[] = {
      {[] {}, "Walk"},
      {[&] { animator.SetBool("crossActive", true); }, "Paralysed"},
      {[] {}, "Paralysed"},
      {[&] { animator.SetBool("crossActive", false); }, "Walk"},
      {[&] { animator.SetBool("HasTool", true); }, "WalkWithTool"},
      {[&] { animator.SetTrigger("Death"); }, "Death"},
      {[&] { animator.SetBool("HasTool", false); }, "Death"},
  };
  for (const Step& s : steps) {
    s.set();
    runtime.Run(90, kFrame);  // a second and a half: the state holds
    EXPECT_EQ(animator.CurrentStateName(), s.state);
  }
  EXPECT_TRUE(animator.GetBool("crossActive") == false);
  // Attached after the steps, so the count covers the two calls below and nothing earlier.
  LogCapture log(runtime.Log());
  // Parameter names are case-sensitive. The wrong one is set twice and warned about once, which
  // keeps a call made each frame from flooding the log.
  animator.SetBool("crossactive", true);
  animator.SetBool("crossactive", true);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on 'Skin': no Bool parameter 'crossactive'"), 1);
}

TEST_F(AnimatorTest, AnUnscaledControllerRunsWhileTheTimeScaleIsZero) {
  GameObject& panel = runtime.ActiveScene().CreateGameObject("Cursor");
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
  Animator& unscaled = panel.AddComponent<Animator>();
  CanvasGroup& skinGroup = skin.AddComponent<CanvasGroup>();
  controller.AddState("FadeIn", &Clip(clips, "", "CanvasGroup", "alpha", AnimationCurve::Linear(0, 0, 1, 1)));
  // Both animators share one controller, so state and playing time must belong to the animator and
  // not to the controller.
  animator.SetController(&controller);
  unscaled.SetController(&controller);
  unscaled.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  runtime.Time().SetTimeScale(0.f);
  runtime.Run(30, kFrame);
  // The clip rises from 0 to 1 in one second, so alpha equals the seconds played: 30 unscaled
  // frames give 0.5.
  EXPECT_NEAR(group.Alpha(), 0.5f, 1e-4f);
  // The value of the clip at time 0: the state is applied even though its time does not move.
  EXPECT_EQ(skinGroup.Alpha(), 0.f) << "game time stands still";
  runtime.Time().SetTimeScale(1.f);
  // The scaled animator starts from 0 and reaches 0.25; the unscaled one goes on from 0.5 to 0.75.
  runtime.Run(15, kFrame);
  EXPECT_NEAR(skinGroup.Alpha(), 0.25f, 1e-4f);
  EXPECT_NEAR(group.Alpha(), 0.75f, 1e-4f);
}

TEST_F(AnimatorTest, ClipsKeyUiPropertiesTheTransformAndRegisteredMaterialParameters) {
  // Names and nesting matter: the curves find these objects by paths relative to the skin,
  // "PhrasePanel" and "PhrasePanel/Icon".
  GameObject& panel = runtime.ActiveScene().CreateGameObject("PhrasePanel", &skin.GetTransform());
  RectTransform& rect = panel.AddComponent<RectTransform>();
  UiImage& image = panel.AddComponent<UiImage>();
  GameObject& icon = runtime.ActiveScene().CreateGameObject("Icon", &panel.GetTransform());
  FakeMaterialHolder& wave = skin.AddComponent<FakeMaterialHolder>();
  // Teaches the animation system to reach a component it does not know, by returning a setter and
  // a getter for each property it asks about.
  AnimationBindings::Of(runtime).Register(
      FakeMaterialHolder::StaticClass(),
      [](Component& c, std::string_view property) -> std::optional<AnimatedProperty> {
        // An empty result says that the property is not one this binding handles.
        if (!property.starts_with("material.")) return std::nullopt;
        auto* holder = static_cast<FakeMaterialHolder*>(&c);
        // The prefix is nine characters long, so "material.amplitude" leaves "amplitude". The name
        // is copied because the two lambdas outlive this call, and the view may not.
        std::string name(property.substr(9));
        return AnimatedProperty{[holder, name](float v) { holder->floats[name] = v; },
                                [holder, name] { return holder->floats[name]; }};
      });
  // Built by hand because this clip needs five curves and the helper makes one.
  auto clip = std::make_unique<AnimationClip>();
  clip->AddCurve({"PhrasePanel", "RectTransform", "anchoredPosition.x", AnimationCurve::Linear(0, -600, 0.5f, 0)});
  clip->AddCurve({"PhrasePanel", "Transform", "localScale.y", AnimationCurve::Linear(0, 1, 0.5f, 2)});
  clip->AddCurve({"PhrasePanel", "Image", "color.a", AnimationCurve::Linear(0, 0, 0.5f, 1)});
  // Holds 0 for the whole clip, and 0 keyed on "active" switches the object off.
  clip->AddCurve({"PhrasePanel/Icon", "GameObject", "active", AnimationCurve::Constant(0, 0.5f, 0)});
  clip->AddCurve({"", "FakeMaterialHolder", "material.amplitude", AnimationCurve::Linear(0, 0, 0.5f, 0.25f)});
  controller.AddParameter("Switch", AnimatorParameterType::Trigger);
  controller.AddState("Hidden", nullptr);
  controller.AddState("Shown", clip.get());
  // One trigger serves both directions. It must be used up by the first transition, or the panel
  // would go straight back to Hidden.
  controller.AddTransition(When("Hidden", "Shown", {{"Switch", ConditionMode::If, 0}}));
  controller.AddTransition(When("Shown", "Hidden", {{"Switch", ConditionMode::If, 0}}));
  animator.SetController(&controller);
  animator.SetTrigger("Switch");
  runtime.Run(15, kFrame);  // a quarter of a second: half way
  // Halfway through half a second: -600 has come to -300, the scale from 1 to 1.5, the alpha to
  // 0.5 and the amplitude to half of 0.25.
  EXPECT_NEAR(rect.AnchoredPosition().x, -300.f, 0.5f);
  EXPECT_NEAR(panel.GetTransform().LocalScale().y, 1.5f, 1e-3f);
  EXPECT_NEAR(image.GetColor().a, 0.5f, 1e-3f);
  EXPECT_FALSE(icon.ActiveSelf());
  EXPECT_NEAR(wave.floats["amplitude"], 0.125f, 1e-4f);
  // Brings the clip to 0.75 s, a quarter of a second past its end, where a looping clip would have
  // started over.
  runtime.Run(30, kFrame);
  EXPECT_NEAR(rect.AnchoredPosition().x, 0.f, 1e-3f) << "the slide holds its last key";
  animator.SetTrigger("Switch");
  runtime.Run(2, kFrame);
  EXPECT_EQ(animator.CurrentStateName(), "Hidden");
  // The controller keeps a plain pointer to this clip. Passing ownership to the fixture lets it
  // outlive the test body, and the clip itself stays where it is.
  clips.push_back(std::move(clip));
}

TEST_F(AnimatorTest, ACrossFadeBlendsTheTwoStates) {
  controller.AddParameter("Run", AnimatorParameterType::Bool);
  // Both states hold constant values, 0 and 10, so the position shows the blend's weight and
  // nothing else.
  controller.AddState("A", &Clip(clips, "", "Transform", "localPosition.x", AnimationCurve::Constant(0, 1, 0), true));
  controller.AddState("B", &Clip(clips, "", "Transform", "localPosition.x", AnimationCurve::Constant(0, 1, 10), true));
  AnimatorTransition t = When("A", "B", {{"Run", ConditionMode::If, 0}});
  // After 15 frames the fade is half done: 0.5 x 0 + 0.5 x 10 = 5. After 45 frames it is past its
  // end and B stands alone.
  t.duration = 0.5f;
  controller.AddTransition(t);
  animator.SetController(&controller);
  // Lets A become the current state first, so that there is something to fade from.
  runtime.Run(2, kFrame);
  animator.SetBool("Run", true);
  runtime.Run(15, kFrame);
  EXPECT_TRUE(animator.InTransition());
  EXPECT_NEAR(skin.GetTransform().LocalPosition().x, 5.f, 0.01f);
  runtime.Run(30, kFrame);
  EXPECT_FALSE(animator.InTransition());
  EXPECT_EQ(animator.CurrentStateName(), "B");
  EXPECT_FLOAT_EQ(skin.GetTransform().LocalPosition().x, 10.f);
}

TEST(AnimatorData, AuthoredClipsAndControllersLoadAndPlay) {
  test::TempFolder dir;
  const std::filesystem::path root = dir.Path() / "assets";
  // The slope of 2 on both keys equals the rise of 1 over 0.5 s, which makes the curve a straight
  // line and its middle exactly 0.5.
  test::WriteFile(root / "Animations/PanelIn.json", R"({"kind": "record", "class": "AnimationClip", "fields": {
    "curves": [{"path": "Panel", "component": "CanvasGroup", "property": "alpha",
                "curve": {"keys": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 0.5, "value": 1, "inTangent": 2}]}}]}})");
  // The clip is named by its path below the root, without the ending; the prefab names this
  // controller in the same way.
  test::WriteFile(root / "Animators/Panel.json", R"({"kind": "record", "class": "AnimatorController", "fields": {
    "parameters": [{"name": "Switch", "type": "Trigger"}],
    "states": [{"name": "Hidden"}, {"name": "Shown", "clip": "Animations/PanelIn"}],
    "transitions": [{"from": "Hidden", "to": "Shown", "conditions": [{"parameter": "Switch", "mode": "If"}]}]}})");
  // The child's name must match the "Panel" path in the clip, and its alpha starts at 0, so a
  // later value has to come from the animation.
  test::WriteFile(root / "Prefabs/Phrases.json", R"({"kind": "prefab", "root": {"name": "Phrases",
    "components": [{"class": "Animator", "fields": {"controller": "Animators/Panel", "updateMode": "UnscaledTime"}}],
    "children": [{"name": "Panel", "components": [{"class": "CanvasGroup", "fields": {"alpha": 0}}]}]}})");
  Runtime runtime;
  // Registered before the store loads anything, because the files name their classes.
  RegisterAnimClasses(runtime.Classes());
  RegisterUiClasses(runtime.Classes());
  AssetStore store(runtime, root);
  GameObject* phrases = store.Instantiate("Prefabs/Phrases");
  ASSERT_NE(phrases, nullptr);
  auto* animator = phrases->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  // Set before the first frame, and still waiting when the animator first updates.
  animator->SetTrigger("Switch");
  // With game time stopped the clip advances just because "UnscaledTime" was read from the prefab,
  // so this tests that field too.
  runtime.Time().SetTimeScale(0.f);
  runtime.Run(15, kFrame);
  EXPECT_NEAR(phrases->GetTransform().Find("Panel")->GetGameObject().GetComponent<CanvasGroup>()->Alpha(), 0.5f, 1e-3f);
  EXPECT_EQ(animator->CurrentStateName(), "Shown");

  test::WriteFile(root / "Animators/Broken.json", R"({"kind": "record", "class": "AnimatorController", "fields": {
    "transitions": [{"from": "Hidden", "to": "Shown", "conditions": [{"parameter": "Switch", "mode": "Sometimes"}]}]}})");
  AssetStore fresh(runtime, root);
  std::string error;
  // An unknown condition mode makes the whole load fail with null instead of falling back to a
  // default, and the error quotes the word, so the author of the data can find it.
  EXPECT_EQ(fresh.Load<AnimatorController>("Animators/Broken", &error), nullptr);
  EXPECT_NE(error.find("unknown enumerator \"Sometimes\""), std::string::npos) << error;
}

}  // namespace
}  // namespace sh
