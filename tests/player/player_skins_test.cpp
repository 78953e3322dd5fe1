// The characters the game ships under "Skins/": each has a head that speaks in a voice set the game
// has clips for, one hand a tool can sit in, and a body that stands, walks, holds a tool up and
// falls dead on the floor.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/game_classes.h"
#include "core/game_types.h"
#include "flow/skin_data.h"
#include "platform/anim/animator.h"
#include "platform/assets/asset_store.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "player/hand_point.h"
#include "player/phrase_container.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// The constructor body runs once all three members are built. Members are built in declaration
// order, so the runtime has to stay declared before the asset store and the skin database, which
// both take it. The game's classes and loaders are registered before the skins are loaded.
class ShippedSkins : public ::testing::Test {
 protected:
  ShippedSkins() {
    RegisterGameClasses(runtime.Classes());
    RegisterGameLoaders(assets);
    skins.LoadSkins();
  }
  // Puts a copy of the skin at the origin, unrotated (glm::quat takes w first). The id is not
  // checked here, so callers keep it below GetSkins().size().
  sh::GameObject& Place(int id) { return runtime.ActiveScene().Instantiate(*skins.GetSkinByID(id), glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f)); }

  sh::Runtime runtime{"skins"};
  sh::AssetStore assets{runtime, std::filesystem::path(SH_SOURCE_DIR) / "assets"};
  SkinDataBase skins{runtime};
};

TEST_F(ShippedSkins, EachHasAHeadAVoiceWithClipsAndOneHand) {
  ASSERT_GE(skins.GetSkins().size(), 4u);
  // Skins that share a voice fall together in the set, so the comparison after the loop asks that
  // both voices are in use and that there is no third.
  std::set<std::string> voices;
  for (int id = 0; id < static_cast<int>(skins.GetSkins().size()); ++id) {
    const sh::GameObject& skin = *skins.GetSkinByID(id);
    const SkinData* data = skin.GetComponent<SkinData>();
    // ASSERT rather than EXPECT, because the lines below go through the pointer.
    ASSERT_NE(data, nullptr) << skin.Name();
    ASSERT_NE(data->head(), nullptr) << skin.Name();
    EXPECT_GT(data->head()->Position().y, 1.4f) << skin.Name() << ": the voice comes from head height";
    voices.insert(data->sex());
    for (Phrase phrase : AllValues<Phrase>())
      EXPECT_NE(LoadPhraseClip(runtime, data->sex(), phrase), nullptr) << skin.Name() << ", " << NameOf(phrase);
    EXPECT_EQ(skin.GetComponentsInChildren<HandPoint>(true).size(), 1u) << skin.Name();
    const sh::Animator* animator = skin.GetComponent<sh::Animator>();
    ASSERT_NE(animator, nullptr) << skin.Name();
    EXPECT_NE(animator->Controller(), nullptr) << skin.Name();
  }
  EXPECT_EQ(voices, (std::set<std::string>{"Female", "Male"}));
}

TEST_F(ShippedSkins, StandWalkHoldAToolUpAndFallDead) {
  for (int id = 0; id < static_cast<int>(skins.GetSkins().size()); ++id) {
    sh::GameObject& skin = Place(id);
    const std::string name = skin.Name();
    sh::Animator& animator = *skin.GetComponent<sh::Animator>();
    sh::Transform& hand = skin.GetComponentInChildren<HandPoint>(true)->GetTransform();
    sh::Transform& head = *skin.GetComponent<SkinData>()->head();
    // Ten frames of 1/60 s are about 0.17 s, time for the animator to settle in its first state.
    runtime.Run(10, kFrame);
    EXPECT_TRUE(animator.IsInState("Idle")) << name;
    // Kept by value: the hand moves with the animation, and the raised pose is measured against
    // this one.
    const glm::vec3 atRest = hand.Position();
    EXPECT_LT(atRest.y, 1.1f) << name << ": the arm hangs";

    animator.SetBool("HasTool", true);
    runtime.Run(30, kFrame);
    EXPECT_TRUE(animator.IsInState("HoldIdle")) << name;
    EXPECT_GT(hand.Position().y, atRest.y + 0.3f) << name << ": the tool is raised";
    EXPECT_GT(hand.Position().z, atRest.z + 0.3f) << name << ": before the body";

    // HasTool is still set, so walking leads to HoldWalk. Clearing it next, with IsWalking left
    // on, must give plain Walk.
    animator.SetBool("IsWalking", true);
    runtime.Run(10, kFrame);
    EXPECT_TRUE(animator.IsInState("HoldWalk")) << name;
    animator.SetBool("HasTool", false);
    runtime.Run(20, kFrame);
    EXPECT_TRUE(animator.IsInState("Walk")) << name;

    // Death strikes in mid-walk, with IsWalking still true, and 90 frames give the fall 1.5 s to
    // end.
    animator.SetTrigger("Death");
    runtime.Run(90, kFrame);
    EXPECT_TRUE(animator.IsInState("Dead")) << name;
    EXPECT_LT(head.Position().y, 0.5f) << name << ": lying on the floor";
    EXPECT_GT(head.Position().y, 0.05f) << name << ": not through it";
    // Every skin is placed at the same origin, so this one goes before the next arrives.
    runtime.ActiveScene().Destroy(skin);
    runtime.Run(1, kFrame);
  }
}

}  // namespace
