// The hand slot on two and four peers: a pick-up resolves the same tool by its view id on every
// peer and puts it in that player's hand; drops throw it from below the head; a forced drop goes
// through the holder's own peer; refusals send nothing. And the tools' names and lock rules.
#include <gtest/gtest.h>

#include "platform/netview/transform_sync.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/player_behaviour.h"
#include "tools/cross.h"
#include "tools/emf_reader.h"
#include "tools/exorcism_book.h"
#include "tools/incense.h"
#include "tools/inventory.h"
#include "tools/note.h"
#include "tools/photo_camera.h"
#include "tools/radio.h"
#include "tools/sedative.h"
#include "tools/service_tools.h"
#include "tools/termometr.h"
#include "tools/tool_world.h"
#include "tools/uv_lamp.h"

namespace tools_test {
namespace {

// Plays the hand slot through on teams of simulated peers, each with its own copy of the players
// and tools. A test starts a ToolTeam with a list of tools, acts as one peer through As or PickUp,
// runs frames so that messages arrive, then compares what the peers hold. Tools are looked up by
// view id, and the ids count up from 15 in the order of the start list, so these constants and
// StartingTools must stay in step. The last two tests leave the hand aside and read names and
// locks on a single peer.
constexpr int kReader = 15, kNote = 16, kCross = 17, kSedative = 18;

// A tool added at the end leaves the earlier ids alone; one put in before the end shifts the ids
// after it.
std::vector<ToolPlace> StartingTools() {
  return {{"EMFReader", {10.f, 0.5f, 1.f}},
          {"Note", {11.f, 0.5f, 1.f}},
          {"Def_Cross", {12.f, 0.5f, 1.f}},
          {"Sedative", {13.f, 0.5f, 1.f}}};
}

// True only when both the synchroniser and the collider are there and enabled; one of them missing
// or switched off is enough for false.
bool HeldFree(sh::GameObject& tool) {
  const auto* sync = tool.GetComponent<sh::TransformSync>();
  const auto* collider = tool.GetComponent<sh::Collider>();
  return sync && sync->Enabled() && collider && collider->Enabled();
}

TEST(Inventory, APickUpOnOnePeerPutsTheSameToolInThatPlayersHandOnEveryPeer) {
  for (int peers : {2, 4}) {
    ToolTeam team(peers, "WeepingNanny");
    ASSERT_TRUE(team.Start(StartingTools())) << team.Error();
    // The last peer picks up: 1 of two, 3 of four. Peer 0 is the host, so the pick-up here starts
    // from a client.
    const int picker = peers - 1;
    ASSERT_TRUE(team.PickUp(picker, kNote));
    for (int p = 0; p < peers; ++p) {
      SCOPED_TRACE("peers " + std::to_string(peers) + ", peer " + std::to_string(p));
      Inventory& hand = team.Hand(p, picker);
      // Looked up again on each peer, because the same view id names a different object in each
      // peer's scene. A pointer taken from the picker's peer would not compare equal here.
      ToolItem* tool = team[p].FindByView<ToolItem>(kNote);
      ASSERT_NE(tool, nullptr);
      EXPECT_EQ(hand.currentTool.Get(), tool);
      EXPECT_EQ(tool->GetTransform().Parent(), &hand.hand()->GetTransform());
      EXPECT_LT(glm::length(tool->GetTransform().LocalPosition()), 1e-3f) << "settled in the hand";
      // A held tool has no body, so physics cannot move it out of the hand; the drop test below
      // expects a body again.
      EXPECT_EQ(tool->GetComponent<sh::Rigidbody>(), nullptr);
      EXPECT_FALSE(HeldFree(tool->GetGameObject())) << "collider and synchroniser are off while held";
      EXPECT_EQ(tool->Holder(), &team.Player(p, picker));
      // The other players' hands on this peer must stay empty, which shows a pick-up applied to
      // the wrong player.
      for (int other = 0; other < peers; ++other) {
        if (other == picker) continue;
        EXPECT_FALSE(team.Hand(p, other).hasTool());
      }
    }
    team.ExpectNoErrors();
  }
}

TEST(Inventory, FourPlayersTakeFourToolsAndEveryPeerAgreesWhoHoldsWhich) {
  ToolTeam team(4, "WeepingNanny");
  ASSERT_TRUE(team.Start(StartingTools())) << team.Error();
  // Player 0 takes 18, player 1 takes 17, player 2 takes 15 and player 3 takes 16. Nobody takes 15
  // plus their own number, so mixing up player order with tool order cannot pass.
  const int taken[] = {kSedative, kCross, kReader, kNote};  // player i takes taken[i]
  for (int i = 0; i < 4; ++i)
    team.As(i, [&] { EXPECT_TRUE(team.OwnHand(i).TryPickUp(team[i].FindByView<ToolItem>(taken[i]))); });
  // Run once after all four requests, so the pick-ups overlap instead of each one settling before
  // the next.
  team.RunSeconds(1.2f);
  for (int p = 0; p < 4; ++p)
    for (int owner = 0; owner < 4; ++owner)
      EXPECT_EQ(team.Hand(p, owner).currentTool.Get(), team[p].FindByView<ToolItem>(taken[owner]))
          << "peer " << p << ", player " << owner;
}

TEST(Inventory, ASecondPickUpAndADropWithEmptyHandsAreRefusedAndSendNothing) {
  ToolTeam team(2, "WeepingNanny");
  ASSERT_TRUE(team.Start(StartingTools())) << team.Error();
  team.As(1, [&] { EXPECT_FALSE(team.OwnHand(1).TryDrop()); });
  ASSERT_TRUE(team.PickUp(1, kReader));
  // Refused because the hand already holds the reader; the cross has no holder and would otherwise
  // be free to take.
  team.As(1, [&] { EXPECT_FALSE(team.OwnHand(1).TryPickUp(team[1].FindByView<ToolItem>(kCross))); });
  // Gives a message sent in spite of the refusal time to arrive, so that it would show in the
  // checks on both peers.
  team.RunSeconds(0.5f);
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(team.Hand(p, 1).currentTool.Get(), team[p].FindByView<ToolItem>(kReader)) << "peer " << p;
    EXPECT_EQ(team[p].FindByView<ToolItem>(kCross)->Holder(), nullptr) << "peer " << p;
  }
}

TEST(Inventory, ADropThrowsTheToolFromBelowTheHeadOnEveryPeer) {
  ToolTeam team(2, "WeepingNanny");
  ASSERT_TRUE(team.Start(StartingTools())) << team.Error();
  // Facing along +x makes the throw show in one coordinate: the cross must end up at a greater x
  // than the head.
  team.MovePlayer(1, {10.f, 0.f, -1.f}, {1.f, 0.f, 0.f});
  ASSERT_TRUE(team.PickUp(1, kCross));
  team.As(1, [&] { EXPECT_TRUE(team.OwnHand(1).TryDrop()); });
  // Kept this short on purpose of the checks below: after more frames gravity would take the
  // height and speed out of their tolerances of 0.25 and 0.5.
  team.Harness().RunFrames(2);  // the other peer hears it a frame later
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE("peer " + std::to_string(p));
    Inventory& hand = team.Hand(p, 1);
    ToolItem& cross = team.On<ToolItem>(p, kCross);
    EXPECT_FALSE(hand.hasTool());
    EXPECT_EQ(cross.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(HeldFree(cross.GetGameObject()));
    const sh::Rigidbody* body = cross.GetComponent<sh::Rigidbody>();
    ASSERT_NE(body, nullptr);
    const glm::vec3 head = hand.head->GetTransform().Position();
    const glm::vec3 at = cross.GetTransform().Position();
    EXPECT_NEAR(at.y, head.y - 0.1f, 0.25f) << "from just below the head";
    EXPECT_GT(at.x, head.x) << "thrown the way the head looks";
    EXPECT_NEAR(glm::length(body->Velocity()), Inventory::kThrowSpeed, 0.5f);
  }
  // It can be taken again by another player, and the body goes once more.
  ASSERT_TRUE(team.PickUp(0, kCross));
  // Player 0 did not throw the cross, so this also shows that the drop left no trace of player 1
  // as its holder.
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(team.Hand(p, 0).currentTool.Get(), team[p].FindByView<ToolItem>(kCross));
    EXPECT_EQ(team[p].FindByView<ToolItem>(kCross)->GetComponent<sh::Rigidbody>(), nullptr);
  }
}

TEST(Inventory, ADropDuringThePickUpGlideEndsTheGlide) {
  ToolTeam team(2, "WeepingNanny");
  ASSERT_TRUE(team.Start(StartingTools())) << team.Error();
  team.As(0, [&] { ASSERT_TRUE(team.OwnHand(0).TryPickUp(team[0].FindByView<ToolItem>(kSedative))); });
  // Three frames leave the sedative still on its way to the hand when the drop comes.
  team.Harness().RunFrames(3);
  team.As(0, [&] { ASSERT_TRUE(team.OwnHand(0).TryDrop()); });
  // Leaves a glide that was not ended the time to pull the sedative back to the hand.
  team.RunSeconds(1.f);
  for (int p = 0; p < 2; ++p) {
    ToolItem& sedative = team.On<ToolItem>(p, kSedative);
    EXPECT_EQ(sedative.GetTransform().Parent(), nullptr) << "peer " << p << ": the glide no longer pulls it";
    EXPECT_FALSE(team.Hand(p, 0).hasTool());
  }
}

TEST(Inventory, AForcedDropLeavesTheHoldersHandOnEveryPeerWhoeverSendsIt) {
  ToolTeam team(4, "WeepingNanny");
  ASSERT_TRUE(team.Start(StartingTools())) << team.Error();
  ASSERT_TRUE(team.PickUp(2, kReader));
  std::vector<ToolItem*> changes;
  Inventory& holdersOwn = team.Hand(2, 2);
  // Added after the pick-up, so that change is not recorded and the list starts empty.
  holdersOwn.onToolChanged.Add([&](ToolItem* tool) { changes.push_back(tool); });
  // Every peer's routine sends one; only the holder's peer drops, once.
  for (int p = 0; p < 4; ++p) team.As(p, [&] { team.On<ToolItem>(p, kReader).ForceDrop(); });
  team.RunSeconds(0.5f);
  for (int p = 0; p < 4; ++p) EXPECT_FALSE(team.Hand(p, 2).hasTool()) << "peer " << p;
  // One entry, and it is null: four forced drops were sent, but the hand reported becoming empty
  // just once.
  EXPECT_EQ(changes, std::vector<ToolItem*>{nullptr});
  // A forced drop of a tool nobody holds changes nothing.
  const glm::vec3 lying = team.On<ToolItem>(0, kNote).GetTransform().Position();
  team.As(0, [&] { team.On<ToolItem>(0, kNote).ForceDrop(); });
  team.RunSeconds(0.5f);
  // Compared with where the note lay on peer 0 before the call. The tight tolerance means that it
  // was neither thrown nor left to fall.
  for (int p = 0; p < 4; ++p)
    EXPECT_LT(glm::distance(team.On<ToolItem>(p, kNote).GetTransform().Position(), lying), 1e-4f)
        << "peer " << p;
  team.ExpectNoErrors();
}

TEST(Inventory, APickUpForAnotherPlayerOrForNoToolIsDropped) {
  ToolTeam team(2, "WeepingNanny");
  ASSERT_TRUE(team.Start(StartingTools())) << team.Error();
  // Peer 0 speaks for peer 1's player; then peer 1 names a view that is no tool.
  team.As(0, [&] { team.Hand(0, 1).Rpc(&Inventory::SyncPickUp, sh::NetTarget::All, kNote); });
  // Peer 1 does own this player, so the message passes the owner check and can fail only because
  // view 999 is no tool.
  team.As(1, [&] { team.OwnHand(1).Rpc(&Inventory::SyncPickUp, sh::NetTarget::All, 999); });
  team.RunSeconds(0.5f);
  for (int p = 0; p < 2; ++p) EXPECT_FALSE(team.Hand(p, 1).hasTool()) << "peer " << p;
  EXPECT_TRUE(team[1].Logged().ContainsFragment("does not own this player"));
}

TEST(ToolNames, EachToolShowsItsNameAndTheLockFlagsName) {
  struct Case {
    const char* prefab;
    const char* unlocked;
    const char* locked;
    bool flagLocks;  // incense and the sedative lock by their own rules, not by the flag
  };
  const Case cases[] = {
      {"EMFReader", "EMF detector", "EMF detector locked", true},
      {"Termometr", "Termometr", "Termometr locked", true},
      {"Radio", "Radio", "Radio locked", true},
      {"UVLamp", "UV flashlight", "UV flashlight locked", true},
      {"Note", "Note", "Note locked", true},
      {"PhotoCamera", "Photocamera", "Photocamera locked", true},
      {"Def_Cross", "Cross", "Cross locked", true},
      {"Incense", "Incense", "Incense", false},
      {"Sedative", "Sedative", "Sedative", false},
      {"ExorcismBook", "", "", true},
      {"DeathButtonTool", "", "", true},
      {"StateButtonChanger", "", "", true},
  };
  // The size before each push serves as the row number, so the tools lie 0.3 apart: the first at x
  // 10, the second at 10.3, the twelfth at 13.3.
  std::vector<ToolPlace> tools;
  for (const Case& c : cases)
    tools.push_back({c.prefab, {10.f + 0.3f * static_cast<float>(tools.size()), 0.5f, 2.f}});
  ToolTeam team(1, "WeepingNanny");
  ASSERT_TRUE(team.Start(tools)) << team.Error();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Row i of the table was started as tool i, so its view id is kFirstToolView + i.
    ToolItem& tool = team.On<ToolItem>(0, kFirstToolView + static_cast<int>(i));
    EXPECT_FALSE(tool.isLocked()) << cases[i].prefab;
    EXPECT_EQ(tool.objectName(), cases[i].unlocked) << cases[i].prefab;
    tool.SetLock(true);
    EXPECT_EQ(tool.isLocked(), cases[i].flagLocks) << cases[i].prefab;
    // A tool without a name must stay nameless when locked, rather than show the lock word alone.
    EXPECT_EQ(tool.objectName(), cases[i].locked) << cases[i].prefab;
    tool.SetLock(false);
  }
}

TEST(ToolNames, LitIncenseAnEmptySedativeAndAnAdSedativeAreLocked) {
  ToolTeam team(1, "WeepingNanny");
  ASSERT_TRUE(team.Start(
      {{"Incense", {10.f, 0.5f, 1.f}}, {"Sedative", {11.f, 0.5f, 1.f}}, {"Sedative", {12.f, 0.5f, 1.f}}}))
      << team.Error();
  // The ids follow the start list: 15 is the incense, 16 the first sedative and 17 the second,
  // which lets the two sedatives be told apart.
  auto& incense = team.On<Incense>(0, 15);
  auto& empty = team.On<Sedative>(0, 16);
  auto& ad = team.On<Sedative>(0, 17);
  // The states are set directly and SetLock is not called, so the locks below come from the tools'
  // own rules. The name now gains the lock word, which the flag alone did not bring about in the
  // test above.
  incense.isUsed = true;
  empty.usageCount = 0;
  ad.isAdItem = true;
  EXPECT_TRUE(incense.isLocked());
  EXPECT_EQ(incense.objectName(), "Incense locked");
  EXPECT_TRUE(empty.isLocked());
  EXPECT_EQ(empty.objectName(), "Sedative locked");
  EXPECT_TRUE(ad.isLocked());
}

}  // namespace
}  // namespace tools_test
