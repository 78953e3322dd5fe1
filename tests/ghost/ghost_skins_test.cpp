// The ghost skins that ship: pale, translucent, slightly glowing figures with the controllers the
// ghost gives them. (The render module's headers stay apart from the physics module's.)
#include <gtest/gtest.h>

#include "core/game_classes.h"
#include "ghost/ghost_view.h"
#include "ghost/ghost_world.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/assets/asset_store.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace ghost_test {
namespace {

// Loads the ghost skins and their animator controllers from the source assets and checks the
// parts, materials, parameters and states they need. The fixture registers the game's classes and
// loaders first, since the store needs them to build what it loads; the test then goes from each
// skin to its renderers and materials, and last to the two controllers.
class ShippedSkins : public ::testing::Test {
 protected:
  ShippedSkins() {
    sh::Runtime::Scope scope(runtime_);
    RegisterGameClasses(runtime_.Classes());
    RegisterGameLoaders(store_);
  }
  sh::Runtime runtime_{"skins"};
  // Built on runtime_, so it has to be declared after it.
  sh::AssetStore store_{runtime_, SourceAssets()};
};

TEST_F(ShippedSkins, SkinsArePaleTranslucentFiguresWithTheControllersTheGhostUses) {
  const std::vector<sh::GameObject*> skins = store_.LoadAll<sh::GameObject>("GhostSkins");
  ASSERT_GE(skins.size(), 2u);
  for (const sh::GameObject* skin : skins) {
    SCOPED_TRACE(skin->Name());
    EXPECT_NE(skin->GetComponent<sh::Animator>(), nullptr);
    EXPECT_NE(skin->GetTransform().Find("Figure"), nullptr) << "the part the clips move";
    int body = 0;
    for (const sh::MeshRenderer* renderer : skin->GetComponentsInChildren<sh::MeshRenderer>(true)) {
      const sh::Material* material = renderer->GetMaterial();
      ASSERT_NE(material, nullptr);
      EXPECT_EQ(material->renderMode, sh::RenderMode::Transparent);
      // Transparency is asked of each renderer, while the translucent colour, the glow and the
      // count of at least four apply to the tagged body parts alone.
      if (!renderer->CompareTag(GhostView::kBodyTag)) continue;
      ++body;
      EXPECT_LT(material->color.a, 0.6f) << "translucent";
      EXPECT_TRUE(material->IsKeywordEnabled("_EMISSION")) << "slightly glowing";
    }
    EXPECT_GE(body, 4);
  }
  auto* walking = store_.Load<sh::AnimatorController>("GhostSkins/Animations/GhostWalking");
  ASSERT_NE(walking, nullptr);
  // A missing name gives a negative index. The assert stops the test here, before the cast below
  // would turn that index into a huge one.
  ASSERT_GE(walking->FindParameter("crossActive"), 0);
  EXPECT_EQ(walking->Parameters()[static_cast<std::size_t>(walking->FindParameter("crossActive"))].type,
            sh::AnimatorParameterType::Bool);
  EXPECT_GE(walking->FindState("crossActive"), 0);
  auto* screamer = store_.Load<sh::AnimatorController>("GhostSkins/Animations/GhostScreamer");
  ASSERT_NE(screamer, nullptr);
  ASSERT_GE(screamer->FindState("Screamer"), 0);
  EXPECT_TRUE(screamer->States()[static_cast<std::size_t>(screamer->FindState("Screamer"))].clip);
}

}  // namespace
}  // namespace ghost_test
