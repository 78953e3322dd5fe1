// The HUD on the real player in a mission of two peers: the owner's aim names a laid-out tool, the
// action button takes it into the hand on every peer, Q drops it everywhere, and a dead player's
// HUD offers no tool buttons.

#include <gtest/gtest.h>

#include "flow/location_initer.h"
#include "ghost/haunt.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/netview/net_view.h"
#include "platform/render/camera.h"
#include "player/player_behaviour.h"
#include "player/player_ui.h"
#include "tools/inventory.h"
#include "tools/tool_item.h"

namespace {

// Looks at the object's own switch only. A hidden parent would not be noticed.
bool Shown(const sh::Component* c) { return c && c->GetGameObject().ActiveSelf(); }

TEST(HudInAMission, TheOwnersAimTakesAToolForEveryPeerAndQDropsIt) {
  ghost_test::Haunt haunt(2, "hud-mission");
  ASSERT_TRUE(haunt.Start()) << haunt.Error();
  sh::test::Peer& owner = haunt[1];
  PlayerBehaviour& me = haunt.Own(1);
  PlayerUI* ui = me.playerUI();
  ASSERT_NE(ui, nullptr) << "the owner keeps its HUD";
  // The first index picks the player and the second the peer whose copy is looked at, so this is
  // player 1 as peer 0 has it.
  EXPECT_EQ(haunt.Player(1, 0).playerUI(), nullptr) << "another peer's copy has none";

  sh::GameObject* bootstrap = owner.FindByPath("Bootstrap");
  ASSERT_NE(bootstrap, nullptr);
  ToolItem* tool = nullptr;
  // Takes the first spawned object that carries a ToolItem. References may be empty, hence the
  // check before the lookup, and the assignment inside the condition leaves tool null when none is
  // found.
  for (const sh::Ref<sh::GameObject>& spawned : bootstrap->GetComponent<LocationIniter>()->spawnedToolItems)
    if (spawned && (tool = spawned->GetComponent<ToolItem>())) break;
  ASSERT_NE(tool, nullptr);
  // Each peer has its own object for the same tool, so pointers cannot be compared between them.
  // The view id is what they have in common.
  const int toolView = tool->View()->ViewId();
  {
    sh::Runtime::Scope scope(owner.GetRuntime());
    const sh::Transform& eye = ui->camera->GetTransform();
    // One metre along the camera's forward axis puts the tool in the aim, wherever the player
    // happens to stand and look.
    tool->GetTransform().SetPosition(eye.Position() + eye.Forward() * 1.f);
  }
  // The HUD needs a frame to notice what is in front of it. Only then does the action button act
  // on this tool.
  haunt.Frame();
  EXPECT_EQ(ui->focusedTool.Get(), tool);
  EXPECT_EQ(ui->objectNameText->GetText(), tool->objectName());
  EXPECT_TRUE(Shown(ui->actionButton.Get()));
  {
    sh::Runtime::Scope scope(owner.GetRuntime());
    ui->actionButton->onClick.Invoke();
  }
  // Gives the pick-up time to reach the other peer, whose copy of the hand is checked as well.
  haunt.Run(0.5f);
  for (int peer = 0; peer < 2; ++peer) {
    Inventory* hand = haunt.Player(1, peer).inventory.Get();
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(hand->currentTool) << "peer " << peer;
    EXPECT_EQ(hand->currentTool->View()->ViewId(), toolView) << "peer " << peer;
  }
  EXPECT_TRUE(Shown(ui->useButton.Get()));
  EXPECT_TRUE(Shown(ui->dropButton.Get()));

  sh::Input::Of(owner.GetRuntime()).KeyEvent(sh::Key::Q, true);
  // The key is held down for one whole frame, so the HUD sees the press before the release.
  haunt.Frame();
  sh::Input::Of(owner.GetRuntime()).KeyEvent(sh::Key::Q, false);
  haunt.Run(0.3f);
  for (int peer = 0; peer < 2; ++peer) EXPECT_FALSE(haunt.Player(1, peer).inventory->currentTool) << "peer " << peer;
  EXPECT_FALSE(Shown(ui->useButton.Get()));
  EXPECT_FALSE(Shown(ui->dropButton.Get()));

  // A dead player's HUD offers no tool buttons, whatever it aims at.
  {
    sh::Runtime::Scope scope(owner.GetRuntime());
    const sh::Transform& eye = ui->camera->GetTransform();
    tool->GetTransform().SetPosition(eye.Position() + eye.Forward() * 1.f);
  }
  haunt.Frame();
  {
    sh::Runtime::Scope scope(owner.GetRuntime());
    ui->actionButton->onClick.Invoke();
  }
  haunt.Run(0.3f);
  // The tool must be in the hand first. Otherwise the buttons would be hidden for want of a tool,
  // and the check after the death would prove nothing.
  ASSERT_TRUE(Shown(ui->dropButton.Get()));
  // Only the flag changes and the tool is not dropped, so the buttons have to vanish because of
  // the death.
  me.isDead = true;
  haunt.Frame();
  EXPECT_FALSE(Shown(ui->useButton.Get()));
  EXPECT_FALSE(Shown(ui->dropButton.Get()));
  EXPECT_EQ(haunt.Errors(), "");
}

}  // namespace
