// The saved profile and the ghost photographs in a real PrefsStore: the record's stored text byte
// for byte, publishing to the network, coins, photographs as PNG in Base64, sensitivity, and stored
// records that cannot be read, which are kept aside while the player starts as new.

#include <gtest/gtest.h>

#include <limits>

#include "core/game_classes.h"
#include "persistence/player_progress.h"
#include "persistence/save_manager.h"
#include "platform/core/runtime.h"
#include "platform/net/net_session.h"
#include "platform/netview/net_objects.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_folder.h"
#include "support/multi_peer_harness.h"

namespace {

using PlayerData = SaveManager::PlayerData;

// Wires a SaveManager to a real PrefsStore in a temporary folder and to a session whose local
// player shows what was published. Tests act through `saves` and then look past it, at the stored
// text, the local player or the log. They also write to `prefs` directly to plant records that
// SaveManager did not make.
class Saves : public ::testing::Test {
 protected:
  // The body runs once the members exist, so the session can be hooked in here although it is
  // declared after the runtime.
  Saves() {
    RegisterGameClasses(runtime.Classes());
    runtime.AddSystem(session);
    sh::NetObjects::For(runtime).Bind(session);
  }
  // Undoes the constructor's wiring in reverse while both sides still exist. The session is
  // destroyed before the runtime, which would otherwise be left holding a system that is gone.
  ~Saves() override {
    sh::NetObjects::For(runtime).Unbind();
    runtime.RemoveSystem(session);
  }
  // The marker tells a missing key from one that holds an empty text.
  std::string Stored(std::string_view key) { return prefs.GetString(key, "<absent>"); }

  // The order of these members matters: the later ones take the runtime, and the store also the
  // folder's path, in their initialisers.
  sh::Runtime runtime{"saves"};
  sh::LogCapture log{runtime.Log()};
  sh::test::TempFolder folder;
  sh::PrefsStore prefs{runtime, folder.Path()};
  sh::NetSession session{runtime.Log(), nullptr};
  SaveManager saves{runtime};
};

// Filled by position, in the order the stored text below shows. Hard is stored as 2, and 140 coins
// lie above the floor of 100.
const PlayerData kAnn{"Ann", 2, Difficulty::Hard, "Female", true, 350, 1, 140};

TEST_F(Saves, TheRecordIsStoredAsCompactJsonInTheTablesOrderAndReadsBack) {
  EXPECT_FALSE(saves.playerDataExists());
  saves.SetPlayerData(kAnn, true);
  // Comparing raw text makes a renamed or reordered member, or added white space, fail even if it
  // would still read back.
  EXPECT_EQ(Stored("PlayerData"),
            R"({"nickName":"Ann","skinID":2,"difficulty":2,"sex":"Female","isInGame":true,"experience":350,)"
            R"("level":1,"coins":140})");
  EXPECT_TRUE(saves.playerDataExists());
  EXPECT_EQ(saves.GetPlayerData(), kAnn);

  // Tries what a name can do to the JSON: the quotes are escaped, the ë is stored as it is, and an
  // empty sex is stored as an empty text, not as null.
  const PlayerData quoted{"Zoë \"Z\"", 0, Difficulty::Easy, "", false, 0, 1, 100};
  saves.SetPlayerData(quoted, true);
  EXPECT_EQ(Stored("PlayerData"),
            R"({"nickName":"Zoë \"Z\"","skinID":0,"difficulty":0,"sex":"","isInGame":false,"experience":0,)"
            R"("level":1,"coins":100})");
  EXPECT_EQ(SaveManager(runtime).GetPlayerData(), quoted) << "another instance reads the same record";
}

TEST_F(Saves, PublishingAlwaysHappensStoringOnlyWhenAsked) {
  saves.SetPlayerData(kAnn, true);
  const PlayerData changed{"Bea", 3, Difficulty::Normal, "Male", false, 0, 1, 100};
  // With false the record is published but not stored, so from here on the network holds Bea and
  // the store still holds Ann.
  saves.SetPlayerData(changed, false);
  const sh::NetPlayer& me = session.LocalPlayer();
  // The nickname is a field of the network player; the rest are properties under keys of their
  // own, so skinID travels as SkinID and sex as PlayerSex.
  EXPECT_EQ(me.nickname, "Bea");
  EXPECT_EQ(me.GetInt("SkinID"), 3);
  EXPECT_EQ(me.GetInt("Difficulty"), 1);
  EXPECT_EQ(me.GetString("PlayerSex"), "Male");
  EXPECT_EQ(me.GetBool("IsInGame"), false);
  EXPECT_EQ(saves.GetPlayerData(), kAnn) << "the stored record is untouched";
}

TEST_F(Saves, TheInGameStatusIsReadChangedWrittenAndPublished) {
  // Without a record there is nothing to change, so the call warns and does not make one up from
  // defaults.
  saves.SetInGameStatus(true);
  EXPECT_EQ(Stored("PlayerData"), "<absent>") << "no record, none made";
  EXPECT_TRUE(log.Contains(sh::LogLevel::Warning, "SaveManager: no player record; the in-game status is not stored"));
  saves.SetPlayerData(kAnn, true);
  saves.SetInGameStatus(false);
  // Starting from the full record and changing one field shows that the other seven survive the
  // rewrite.
  PlayerData expected = kAnn;
  expected.isInGame = false;
  EXPECT_EQ(saves.GetPlayerData(), expected);
  EXPECT_EQ(session.LocalPlayer().GetBool("IsInGame"), false);
}

TEST_F(Saves, CoinsNeverFallBelowAHundred) {
  sh::Runtime::Scope scope(runtime);
  PlayerProgress& progress = runtime.ActiveScene().CreateGameObject("Store").AddComponent<PlayerProgress>();
  // Connected by hand, as the component is created here and not loaded with a scene.
  progress.saveManager = &saves;
  struct Case {
    int coins, change, left;
  };
  // 150 - 100 would leave 50 and is raised to 100, while 500 - 100 stays at 400. In the last case
  // the sum lies 9 above the largest int and must stop there instead of wrapping round to a
  // negative number.
  const Case cases[] = {{150, -100, 100}, {500, -100, 400}, {100, -50, 100}, {100, 25, 125},
                        {std::numeric_limits<int>::max() - 1, 10, std::numeric_limits<int>::max()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " + " + std::to_string(c.change));
    PlayerData data = kAnn;
    data.coins = c.coins;
    saves.SetPlayerData(data, true);
    // The name is not the record's "Ann", yet the coins change: the stored record is updated
    // whatever name is passed.
    progress.UpdateCoins("someone else", c.change);
    EXPECT_EQ(saves.GetPlayerData().coins, c.left);
    EXPECT_EQ(saves.GetPlayerData().experience, kAnn.experience);
  }
}

TEST_F(Saves, SensitivityDefaultsToFive) {
  EXPECT_EQ(saves.GetSensitivity(), 5);
  saves.SaveSensitivity(8);
  // A second instance reads the 8, so it came from the store and not from a field of `saves`.
  EXPECT_EQ(SaveManager(runtime).GetSensitivity(), 8);
}

// Red tells the columns apart (0, 80, 160) and green the rows (0, 120), so no two pixels are alike
// and swapped rows, columns or channels would show. The pixel at (2, 1) is 160, 120, 200, 255.
sh::Image Checker() {
  sh::Image image(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* p = image.Pixel(x, y);
      p[0] = static_cast<std::uint8_t>(80 * x);
      p[1] = static_cast<std::uint8_t>(120 * y);
      p[2] = 200;
      p[3] = 255;
    }
  return image;
}

TEST_F(Saves, PhotographsAreStoredAsPngInBase64OrNullAndReplacedPerGhost) {
  // A null image still makes an entry, with the text NULL in place of a picture.
  saves.SetGhostPhoto("Banshee", nullptr);
  EXPECT_EQ(Stored("GhostSaves"), R"({"Banshee":{"photoString":"NULL"}})");
  const sh::Image picture = Checker();
  saves.SetGhostPhoto("Demon", &picture);
  // Replaces the NULL entry from above instead of adding a third, and Banshee stays ahead of
  // Demon.
  saves.SetGhostPhoto("Banshee", &picture);
  const SaveManager::GhostPhotoMap& photos = saves.ghostPhotos();
  ASSERT_EQ(photos.Size(), 2u);
  EXPECT_EQ(photos.Entries()[0].first, "Banshee") << "a ghost keeps its place";
  const std::optional<sh::Image> back = SaveManager::DecodePhoto(*photos.Find("Banshee"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  // PNG loses nothing, so the bytes must match exactly.
  EXPECT_EQ(back->rgba, picture.rgba);
  EXPECT_EQ(photos.Find("Banshee")->photoString, photos.Find("Demon")->photoString);
  // "NULL" and text that is not Base64 both decode to nothing, so a caller has one case to handle.
  EXPECT_EQ(SaveManager::DecodePhoto(SaveManager::GhostParams{"NULL"}), std::nullopt);
  EXPECT_EQ(SaveManager::DecodePhoto(SaveManager::GhostParams{"not base64!"}), std::nullopt);
  EXPECT_EQ(Stored("GhostSaves"), photos.ToJson());
}

TEST_F(Saves, StoredPhotographsReplaceTheSharedMapOnlyWhenThereAreAny) {
  saves.SetGhostPhoto("Wraith", nullptr);
  // Removes the stored text behind SaveManager's back; Wraith is now left in memory alone.
  prefs.DeleteKey("GhostSaves");
  saves.LoadGhosts();
  EXPECT_EQ(saves.ghostPhotos().Size(), 1u) << "nothing stored: the map stays";
  prefs.SetString("GhostSaves", R"({"Demon":{"photoString":"NULL"},"Banshee":{"photoString":"NULL"}})");
  SaveManager other(runtime);
  // Loaded through one instance and checked through another. The stored entries replace the map
  // rather than join it: two remain, in stored order, and Wraith is gone.
  other.LoadGhosts();
  ASSERT_EQ(saves.ghostPhotos().Size(), 2u) << "one map for every SaveManager";
  EXPECT_EQ(saves.ghostPhotos().Entries()[0].first, "Demon");
  EXPECT_EQ(saves.ghostPhotos().Find("Wraith"), nullptr);
}

// A record that cannot be read would stop the first scene; it is kept aside and the player starts
// as new.
TEST_F(Saves, AnUnreadableRecordIsKeptAsideAndThePlayerStartsAsNew) {
  // In turn: cut off, not an object, members missing, a text for a number, a difficulty outside
  // the enum, and a number too large for an int.
  const char* damaged[] = {
      R"({"nickName":"Ann","skinID":2)",
      R"(["Ann"])",
      R"({"nickName":"Ann"})",
      R"({"nickName":"Ann","skinID":"two","difficulty":0,"sex":"","isInGame":false,"experience":0,"level":1,"coins":100})",
      R"({"nickName":"Ann","skinID":2,"difficulty":7,"sex":"","isInGame":false,"experience":0,"level":1,"coins":100})",
      R"({"nickName":"Ann","skinID":2,"difficulty":0,"sex":"","isInGame":false,"experience":0,"level":1,"coins":1e20})",
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    // Clears the copies of the round before, or this round's record would be kept under another
    // name.
    for (const std::string key : {"PlayerData.damaged", "PlayerData.damaged-2"}) prefs.DeleteKey(key);
    log.Clear();
    prefs.SetString("PlayerData", text);
    // The question itself moves the damaged record aside, so it has to come before the checks of
    // the store.
    EXPECT_FALSE(saves.playerDataExists());
    EXPECT_EQ(Stored("PlayerData.damaged"), text) << "nothing of it is lost";
    EXPECT_EQ(Stored("PlayerData"), "<absent>");
    // Stops at the bracket because the reason that follows differs from case to case.
    EXPECT_TRUE(log.ContainsFragment("SaveManager: the stored PlayerData cannot be read ("));
    EXPECT_TRUE(log.ContainsFragment("it is kept under \"PlayerData.damaged\""));
    // Character creation saves a new record; a second damaged one does not cover the first.
    saves.SetPlayerData(kAnn, true);
    EXPECT_EQ(saves.GetPlayerData(), kAnn);
    prefs.SetString("PlayerData", "garbage");
    // Reading the record moves a damaged one aside just as asking for it does, and returns default
    // values. The name was already taken, so this copy gets the suffix -2.
    EXPECT_EQ(saves.GetPlayerData(), PlayerData{}) << "a new player's record";
    EXPECT_EQ(Stored("PlayerData.damaged"), text);
    EXPECT_EQ(Stored("PlayerData.damaged-2"), "garbage");
  }
}

TEST_F(Saves, ExtraMembersAndNullTextsAreRead) {
  // Null reads as an empty text, the unknown member "pet" is passed over, and difficulty 3 is
  // Professional.
  prefs.SetString("PlayerData",
                  R"({"nickName":null,"skinID":1,"difficulty":3,"sex":null,"isInGame":false,"experience":9,)"
                  R"("level":4,"coins":120,"pet":"cat"})");
  ASSERT_TRUE(saves.playerDataExists());
  EXPECT_EQ(saves.GetPlayerData(), (PlayerData{"", 1, Difficulty::Professional, "", false, 9, 4, 120}));
}

TEST_F(Saves, UnreadablePhotographsAreKeptAsideAndTheMapStays) {
  saves.SetGhostPhoto("Wraith", nullptr);
  // Valid JSON, but the member is called "photo" where "photoString" is expected, so the whole
  // text counts as unreadable.
  prefs.SetString("GhostSaves", R"({"Demon":{"photo":"NULL"}})");
  saves.LoadGhosts();
  EXPECT_EQ(Stored("GhostSaves.damaged"), R"({"Demon":{"photo":"NULL"}})");
  EXPECT_EQ(saves.ghostPhotos().Size(), 1u);
  saves.SetGhostPhoto("Banshee", nullptr);
  // The next save writes the map kept in memory, Wraith included, with nothing of the unreadable
  // Demon entry.
  EXPECT_EQ(Stored("GhostSaves"), R"({"Wraith":{"photoString":"NULL"},"Banshee":{"photoString":"NULL"}})");
}

TEST(SavesOnTheNetwork, AnotherPeerSeesThePublishedProfile) {
  sh::test::HarnessOptions options;
  options.peers = 2;
  sh::test::MultiPeerHarness harness(options);
  ASSERT_TRUE(harness.Start()) << harness.Error();
  SaveManager saves(harness[1].GetRuntime());
  // Published without storing, so what the other peer sees can have come over the network alone.
  saves.SetPlayerData(PlayerData{"Bea", 3, Difficulty::Normal, "Male", true, 0, 1, 100}, false);
  // Gives the properties a few frames to travel and be applied at the other peer.
  harness.RunFrames(3);
  const sh::NetPlayer* bea = harness[0].Session().FindPlayer(harness[1].Actor());
  ASSERT_NE(bea, nullptr);
  EXPECT_EQ(bea->nickname, "Bea");
  EXPECT_EQ(bea->GetInt("SkinID"), 3);
  EXPECT_EQ(bea->GetInt("Difficulty"), 1);
  EXPECT_EQ(bea->GetString("PlayerSex"), "Male");
  EXPECT_EQ(bea->GetBool("IsInGame"), true);
}

}  // namespace
