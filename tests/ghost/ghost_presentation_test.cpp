// What players see of the ghost: its skin's view and animation, the jump scare with its own
// camera, and the zone that breaks the EMF reader during a hunt.
#include <gtest/gtest.h>

#include "ghost/calm_states.h"
#include "ghost/emf_broken_zone.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_view.h"
#include "ghost/ghost_world.h"
#include "ghost/screamer_scene.h"
#include "platform/anim/animator.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "tools/emf_reader.h"

namespace ghost_test {
namespace {

TEST(GhostView, ShowsAndHidesEveryPartOfTheSkinAndDrivesItsController) {
  GhostWorld world;
  Ghost& ghost = world.SetUpGhost();
  GhostView& view = *ghost.ghostView;
  ASSERT_FALSE(view.skinnedMeshRenderers.empty()) << "the figure's body parts";
  ASSERT_FALSE(view.meshRenderers.empty()) << "its eyes";
  // Returns false at the first renderer whose state differs. For empty lists it would return true
  // whatever was asked, which is why both are asserted to be non-empty beforehand.
  const auto all = [&](bool enabled) {
    for (const auto* list : {&view.skinnedMeshRenderers, &view.meshRenderers})
      for (const auto& renderer : *list)
        if (renderer->Enabled() != enabled) return false;
    return true;
  };
  EXPECT_TRUE(all(false));
  view.SetVisibility(true);
  EXPECT_TRUE(view.visibility());
  EXPECT_TRUE(all(true));
  // The target is the ghost's own spawn, so it is the teleport itself that hides the skin, not a
  // change of place.
  ghost.presenter->TeleportTo(ghost.spawn);
  EXPECT_FALSE(view.visibility()) << "a teleport hides it";
  EXPECT_TRUE(all(false));

  ASSERT_TRUE(view.animator);
  EXPECT_EQ(view.animator->Controller(), ghost.ghostWalkingController.Get());
  world.RunSeconds(0.1f);
  EXPECT_TRUE(view.animator->IsInState("Walk"));
  view.SetAnimationBool("crossActive", true);
  // The animator gets half a second to finish its transition before the state is checked. Here
  // crossActive names both the parameter and the state it leads to.
  world.RunSeconds(0.5f);
  EXPECT_TRUE(view.animator->IsInState("crossActive"));
  view.SetAnimationBool("crossActive", false);
  world.RunSeconds(0.5f);
  EXPECT_TRUE(view.animator->IsInState("Walk"));
}

// The running total is 0.06 s, 0.16 s, 2.46 s and 2.66 s. The camera must come on between the
// first two, at 0.1 s, and the end must fall between the last two, at 2.6 s, which leaves 2.5 s of
// film.
TEST(ScreamerScene, AJumpScareFilmsACloseUpOfTheSkinForTwoAndAHalfSeconds) {
  GhostWorld world;
  Ghost& ghost = world.SetUpGhost();
  ScreamerScene& scene = *ghost.screamerScene;
  ASSERT_TRUE(scene.camera);
  EXPECT_FALSE(scene.camera->GetGameObject().ActiveSelf());
  ASSERT_NE(scene.ghostSkin, nullptr);
  EXPECT_EQ(scene.ghostSkin->Name(), ghost.ghostView->Name()) << "the same skin as the ghost's";

  int ends = 0;
  scene.onScreamerEnd.Add([&] { ++ends; });
  scene.Screamer();
  sh::Transform& anchor = *scene.ghostPosition;
  // The copy has to be there as soon as Screamer returns, since no frame has run yet.
  ASSERT_EQ(anchor.ChildCount(), 1);
  sh::GameObject& copy = anchor.GetChild(0)->GetGameObject();
  EXPECT_EQ(copy.Name(), ghost.ghostView->Name());
  auto* animator = copy.GetComponent<sh::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->Controller(), ghost.screamer.Get());

  world.RunSeconds(0.06f);
  EXPECT_FALSE(scene.camera->GetGameObject().ActiveSelf());
  EXPECT_TRUE(animator->IsInState("Screamer"));
  world.RunSeconds(0.1f);
  EXPECT_TRUE(scene.camera->GetGameObject().ActiveSelf()) << "after 0.1 s";
  world.RunSeconds(2.3f);
  EXPECT_EQ(ends, 0);
  world.RunSeconds(0.2f);
  EXPECT_EQ(ends, 1) << "2.6 s in";
  EXPECT_FALSE(scene.camera->GetGameObject().ActiveSelf());
  // The copy is looked for one frame after the end, when its removal has taken effect. From here
  // on copy and animator refer to objects that are gone and must not be used.
  world.Frame();
  EXPECT_EQ(anchor.ChildCount(), 0) << "the close-up copy is gone";
}

TEST(ScreamerScene, ItsLastTwoSecondsRunOnRealTime) {
  GhostWorld world;
  Ghost& ghost = world.SetUpGhost();
  ScreamerScene& scene = *ghost.screamerScene;
  int ends = 0;
  scene.onScreamerEnd.Add([&] { ++ends; });
  scene.Screamer();
  // 0.7 s is past the first 0.6 s of the 2.6 s, so only the last two seconds are still running
  // when game time stops. The next 2.1 s then pass in real time alone.
  world.RunSeconds(0.7f);
  world.Runtime().Time().SetTimeScale(0.f);
  world.RunSeconds(2.1f);
  EXPECT_EQ(ends, 1);
}

class DisturbanceZone : public ::testing::Test {
 protected:
  DisturbanceZone() : ghost_(world_.SetUpGhost()), reader_(world_.Get<EMFReader>("HallReader")) {}
  // The frame after the move lets the zone notice that the reader has entered or left; without it
  // isBroken would still show the state from before.
  void Carry(const glm::vec3& where) {
    reader_.GetTransform().SetPosition(where);
    world_.Frame();
  }
  glm::vec3 NearGhost() const { return ghost_.Position() + glm::vec3(0.5f, 1.f, 0.f); }

  GhostWorld world_;
  Ghost& ghost_;
  EMFReader& reader_;
};

// The first stop outside shows that switching the zone on breaks nothing by itself. The second
// visit shows that a repair does not make the reader immune.
TEST_F(DisturbanceZone, BreaksTheReaderInsideRepairsItOutsideAndBreaksItAgain) {
  ghost_.SetEMFZoneEnabled(true);
  EXPECT_TRUE(ghost_.emfBrokenZone->GetGameObject().ActiveSelf());
  Carry({9.f, 0.5f, 1.f});
  EXPECT_FALSE(reader_.isBroken);
  Carry(NearGhost());
  EXPECT_TRUE(reader_.isBroken);
  EXPECT_EQ(reader_.objectName(), "EMF detector broken");
  EXPECT_TRUE(reader_.isLocked());
  Carry({9.f, 0.5f, 1.f});
  EXPECT_FALSE(reader_.isBroken);
  Carry(NearGhost());
  EXPECT_TRUE(reader_.isBroken);
}

TEST_F(DisturbanceZone, AReaderLeftInsideStaysBrokenUntilTheGhostNextGoesIdle) {
  ghost_.SetEMFZoneEnabled(true);
  Carry(NearGhost());
  ASSERT_TRUE(reader_.isBroken);
  // The zone is switched off while the reader is still inside, so carrying it out afterwards no
  // longer counts as leaving and repairs nothing.
  ghost_.SetEMFZoneEnabled(false);
  EXPECT_FALSE(ghost_.emfBrokenZone->GetGameObject().ActiveSelf());
  Carry({9.f, 0.5f, 1.f});
  world_.RunSeconds(1.f);
  EXPECT_TRUE(reader_.isBroken) << "disabling the zone repairs nothing";
  // Entering idle repairs the reader at once, without a frame, and although it now lies far from
  // the ghost.
  ghost_.SetState<IdleState>();
  EXPECT_FALSE(reader_.isBroken);
}

}  // namespace
}  // namespace ghost_test
