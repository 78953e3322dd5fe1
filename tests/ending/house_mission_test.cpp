// A whole mission of one in the shipped house, headless, with scripted moves: the truck's doors
// open, a book bought at the store, the journal marked, the camera configured, the ghost followed
// into its hidden room and exorcised there, the drive away and the results, the way back to the
// start screen, all through the parts the house itself carries (its panel, store and exorcism).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "core/windows_manager.h"
#include "ending/leave_game.h"
#include "ending/mission_results.h"
#include "ending/store_item.h"
#include "ending/store_monitor_window.h"
#include "ghost/exorcism_perform.h"
#include "ghost/exorcism_state.h"
#include "ghost/ghost.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_world.h"
#include "ghost/secret_room_state.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "mission/game_data_collector.h"
#include "persistence/save_manager.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "player/player_behaviour.h"
#include "support/multi_peer_harness.h"
#include "tools/exorcism_book.h"

namespace ending_test {
namespace {

constexpr float kFrame = 1.f / 30.f;

// Turns a time limit into the frame count that RunUntil takes. The cast drops the fraction, so a
// limit can come out slightly short: 10 seconds is about 300 frames.
int Frames(float seconds) { return static_cast<int>(seconds / kFrame); }

TEST(HouseMission, FromTheTruckToTheResults) {
  std::vector<std::unique_ptr<ghost_test::SavedPlayer>> saved;
  sh::test::HarnessOptions options;
  options.peers = 1;
  options.offline = true;
  options.frameDelta = kFrame;
  options.assetsRoot = ghost_test::SourceAssets();
  options.sceneName = "Shadow Hill House";
  // Captures the list by reference, so the saved players outlive the callback and can be cleared
  // by hand at the end.
  options.registerClasses = [&saved](sh::Runtime& runtime) {
    saved.push_back(std::make_unique<ghost_test::SavedPlayer>(runtime, Difficulty::Professional));
  };
  // Held by pointer so that the end of the test can destroy it explicitly, after the saved
  // players.
  auto harness = std::make_unique<sh::test::MultiPeerHarness>(options);
  ASSERT_TRUE(harness->Start()) << harness->Error();
  sh::test::Peer& peer = (*harness)[0];
  sh::Runtime& runtime = peer.GetRuntime();
  sh::Scene& scene = peer.GetScene();
  // The lookups below dereference their results directly, so they have to wait until the mission
  // reports that its start is complete.
  ASSERT_TRUE(harness->RunUntil([&] { return peer.Logged().Contains("Mission start: complete"); }, Frames(10.f)));
  ASSERT_NE(scene.FindObjectOfType<LeaveGame>(), nullptr) << "the truck's panel";
  // These references belong to the house scene and must not be used once the start screen has
  // replaced it at the end.
  LeaveGame& panel = *scene.FindObjectOfType<LeaveGame>();
  Ghost& ghost = *scene.FindObjectOfType<Ghost>();
  GhostSync& sync = *scene.FindObjectOfType<GhostSync>();
  GameDataCollector& collector = *scene.FindObjectOfType<GameDataCollector>();
  WindowsManager& windows = *scene.FindObjectOfType<WindowsManager>();
  RoomManager& rooms = *scene.FindObjectOfType<RoomManager>();
  PlayerBehaviour* player = nullptr;
  for (PlayerBehaviour* p : scene.FindObjectsOfType<PlayerBehaviour>())
    if (p->IsMine()) player = p;
  ASSERT_NE(player, nullptr);
  const GhostProfile& profile = *sync.currentProfile;
  // The test does not assume which room was chosen; every later step goes through this pointer.
  Room* hidden = rooms.activeSecretRoom.Get();
  ASSERT_NE(hidden, nullptr) << "the house chose a hidden room";

  // The doors open.
  auto use = [&] {
    // Used twice with different effects: the first use opens the doors, and the second, once the
    // ghost is dead, drives away.
    sh::Runtime::Scope scope(runtime);
    panel.InformToAct();
  };
  use();
  // The panel has to come out of its cooldown before it can be relied on again. By then its name
  // has changed to that of the second use.
  harness->RunUntil([&] { return !panel.cooldown; }, Frames(6.f));
  EXPECT_EQ(panel.useCount, 1);
  EXPECT_EQ(panel.objectName(), "End game panel");

  // A book from the store, with coins enough.
  SaveManager::PlayerData record = SaveManager(runtime).GetPlayerData();
  // Chosen so that the price can be read from the balance: 180 before the purchase and 100 after
  // it means the book costs 80.
  record.coins = 180;
  SaveManager(runtime).SetPlayerData(record, true);
  StoreMonitorWindow* store = nullptr;
  {
    sh::Runtime::Scope scope(runtime);
    store = dynamic_cast<StoreMonitorWindow*>(windows.Open(WindowType::StoreMonitorWindow));
  }
  ASSERT_NE(store, nullptr);
  // The number of rows stands for "not found", and the assertion after the loop catches it before
  // it is used as an index.
  std::size_t bookRow = store->Rows().size();
  for (std::size_t i = 0; i < store->Rows().size(); ++i)
    if (store->Rows()[i].item->name == "ExorcismBook") bookRow = i;
  ASSERT_LT(bookRow, store->Rows().size());
  {
    sh::Runtime::Scope scope(runtime);
    store->PurchaseButton(bookRow)->onClick.Invoke();
  }
  // Gives the purchase a few frames to take the coins and put the book into the scene.
  harness->RunFrames(3);
  EXPECT_EQ(SaveManager(runtime).GetPlayerData().coins, 100);
  // The house may hold other books, so the bought one is recognised by lying within 0.5 of the
  // store's spawn point.
  ExorcismBook* book = nullptr;
  for (ExorcismBook* b : scene.FindObjectsOfType<ExorcismBook>())
    if (glm::distance(b->GetTransform().Position(), StoreMonitorWindow::spawnPoint) < 0.5f) book = b;
  ASSERT_NE(book, nullptr) << "the bought book lies in the truck";
  {
    sh::Runtime::Scope scope(runtime);
    windows.CLoseAll();
  }

  // The journal names the ghost with its evidence; the camera configuration matches.
  {
    sh::Runtime::Scope scope(runtime);
    // The journal takes both the kinds of evidence and the ghost's name. Everything is read from
    // the drawn profile, so the test holds for whichever ghost the house picked.
    for (const GhostProfile::EvidenceSlot& slot : profile.evidences) collector.Collect(slot.evidence->evidenceType());
    collector.Collect(profile.name);
    collector.UpdateAmplitude(profile.amplitude);
    collector.UpdateFrequency(profile.frequency);
    // Asked for after the journal and the configuration are filled in; the state itself is checked
    // two frames later.
    sync.RequestChangeToSecretRoomState();
  }
  harness->RunFrames(2);
  ASSERT_TRUE(ghost.IsCurrentState<SecretRoomState>());
  ASSERT_TRUE(harness->RunUntil([&] { return RoomManager::GetRoom(scene, ghost.Position()) == hidden; }, Frames(60.f)))
      << "the ghost never reached " << hidden->Name();

  // Into the hidden room with the book, and the book read there.
  ASSERT_TRUE(harness->RunUntil([&] { return static_cast<bool>(scene.FindObjectOfType<ExorcismPerform>()->ghost); }, Frames(11.f)));
  // A navigation point of the hidden room is a position known to belong to it, whatever the room's
  // shape. The book is put 0.3 above that point, at the player's place.
  const glm::vec3 inside = hidden->navigationPoints.front()->Position();
  player->GetTransform().SetPosition(inside);
  book->GetTransform().SetPosition(inside + glm::vec3(0.f, 0.3f, 0.f));
  // Moving the player by hand takes frames to be noticed, so the book is used after the log
  // reports the shared room or two seconds have passed. The result is not asserted here, because a
  // failure shows in the exorcism below.
  harness->RunUntil([&] { return peer.Logged().Contains("Player has entered the same room as the ghost."); }, Frames(2.f));
  {
    sh::Runtime::Scope scope(runtime);
    book->SyncUse();
  }
  // Death comes in two stages, dying and then dead, each with its own time limit, so a failure
  // tells which one was not reached.
  ASSERT_TRUE(harness->RunUntil([&] { return sync.IsDying(); }, Frames(10.f))) << "the exorcism did not kill the ghost";
  ASSERT_TRUE(harness->RunUntil([&] { return sync.isDead; }, Frames(6.f)));
  // The exorcism threw the hidden room's own things.
  EXPECT_GE(scene.FindObjectOfType<ExorcismPerform>()->Drops(), 1);
  // The count of drops alone does not say where the things came from; the room's id in the log
  // ties them to the hidden room.
  EXPECT_TRUE(peer.Logged().ContainsFragment("from Room ID " + std::to_string(hidden->id()) + "."));
  EXPECT_FALSE(peer.Logged().Contains("No throwable items in this room."));

  // Back to the truck and away.
  player->GetTransform().SetPosition(scene.Find("Player Spawns/Spawn 1")->GetTransform().Position());
  // Lets the move to the truck take hold before the panel is used.
  harness->RunFrames(3);
  use();
  ASSERT_TRUE(harness->RunUntil([&] { return scene.FindObjectOfType<MissionResults>() != nullptr; }, Frames(6.f)));
  MissionResults& results = *scene.FindObjectOfType<MissionResults>();
  const int evidence = static_cast<int>(profile.evidences.size());
  EXPECT_EQ(results.Xp(), 5);
  // Each piece of evidence pays 2 coins on top of 50. With three pieces that is 56, and the
  // balance of 100 left after the book becomes 156.
  EXPECT_EQ(results.Coins(), 2 * evidence + 50);
  EXPECT_EQ(SaveManager(runtime).GetPlayerData().coins, 100 + 2 * evidence + 50);
  // The results are closed from a routine, inside a frame of the runtime, and not between frames
  // like the earlier steps. Closing them is what leads to the start screen.
  results.StartRoutine([&results]() -> sh::Routine {
    co_await sh::NextFrame();
    results.Close();
  });
  harness->RunFrames(3);
  EXPECT_EQ(sh::SceneManager::Of(runtime)->ActiveScene().Name(), "StartScreen");
  // Covers the log of the whole mission, so an error in any earlier step fails the test even if
  // its outcome looked right.
  for (const sh::LogMessage& message : peer.Logged().Messages())
    EXPECT_NE(message.level, sh::LogLevel::Error) << message.text;
  saved.clear();  // the saved players' prefs go before the peers' runtimes they name
  harness.reset();
}

}  // namespace
}  // namespace ending_test

