/*
 * Follows one mission through the scene census and condenses it into a report that prints as JSON.
 * Observe waits for the first player, notes the starting coins, gathers facts about ghost, room
 * and deaths frame by frame, and then fixes the ending once. From then on it only refreshes the
 * results window's figures and the final coins. An empty endedBy_ is what marks a mission as still
 * running, so it must be given a text only at the end. Report may be called at any moment and
 * joins these facts with the bot's own memory.
 */
#include "bot/mission_report.h"

#include "bot/bot_planner.h"
#include "core/window.h"
#include "core/windows_manager.h"
#include "ending/mission_results.h"
#include "ghost/ghost_profile.h"
#include "ghost/ghost_sync.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "persistence/save_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/net/net_session.h"
#include "platform/netview/net_objects.h"
#include "platform/prefs/prefs_store.h"
#include "platform/reflect/json.h"
#include "player/player_behaviour.h"

namespace bot {

// The ordered JSON type keeps the keys in the order they are assigned here, where the plain one
// would sort them. dump(2) indents by two spaces and throws if a string is not valid UTF-8.
std::string MissionReport::ToJson() const {
  nlohmann::ordered_json out;
  out["ghostType"] = ghostType;
  out["hiddenRoom"] = hiddenRoom;
  out["endedBy"] = endedBy;
  out["coinsEarned"] = coinsEarned;
  out["resultsOpened"] = resultsOpened;
  out["resultsCoins"] = resultsCoins;
  out["resultsXp"] = resultsXp;
  out["evidenceFound"] = evidenceFound;
  out["deaths"] = deaths;
  out["ghostDead"] = ghostDead;
  out["huntsSurvived"] = huntsSurvived;
  out["simulatedSeconds"] = simulatedSeconds;
  // Report does not set the two traffic rates, so they print as 0 unless they are filled in on the
  // report afterwards.
  out["bytesUpPerSecond"] = bytesUpPerSecond;
  out["bytesDownPerSecond"] = bytesDownPerSecond;
  out["roomsVisited"] = roomsVisited;
  out["phrasesSaid"] = phrasesSaid;
  out["toolsCarried"] = toolsCarried;
  out["toolsBought"] = toolsBought;
  out["toolsSetOut"] = toolsSetOut;
  out["timesHidden"] = timesHidden;
  out["metresWalked"] = metresWalked;
  out["died"] = died;
  return out.dump(2) + "\n";
}

// Reads the saved record, not a live counter. A missing store, a missing key and a record that
// does not parse all count as 0 coins.
int MissionWatch::Coins() {
  sh::PrefsStore* prefs = sh::PrefsStore::Of(runtime_);
  if (!prefs || !prefs->HasKey(SaveManager::playerDataKey)) return 0;
  const auto record = SaveManager::PlayerData::FromJson(prefs->GetString(SaveManager::playerDataKey));
  return record ? record->coins : 0;
}

bool MissionWatch::WatchResults() {
  WindowsManager* windows = census_.windows.Get();
  if (!windows) return false;
  for (const sh::Ref<Window>& window : windows->windows()) {
    // By its described name: the bot's library reads the ending's window without linking to its code.
    if (!window || window->GetClass().Name() != "MissionResults") continue;
    // The cast is unchecked; the class name test above is what makes it valid. The figures are
    // copied on each call, so the last ones seen remain after the window has gone.
    const auto* results = static_cast<const MissionResults*>(window.Get());
    resultsOpened_ = true;
    resultsCoins_ = results->Coins();
    resultsXp_ = results->Xp();
    return true;
  }
  return false;
}

void MissionWatch::Observe(float dt) {
  const bool results = WatchResults();
  if (Ended()) {
    // The record can still gain coins after the ending was fixed, so the final amount is read
    // again while the results window is open.
    if (results) coinsAtEnd_ = Coins();
    return;
  }

  std::vector<PlayerBehaviour*> players;
  for (const sh::Ref<PlayerBehaviour>& player : census_.players)
    if (player) players.push_back(player.Get());
  if (!started_) {
    // Having no players before the start means the mission has not begun; after the start the same
    // empty list means they have left.
    if (players.empty()) return;
    started_ = true;
    // Must be read before the mission credits anything, because Report subtracts it from the final
    // amount.
    coinsAtStart_ = Coins();
    const sh::NetSession* session = sh::NetObjects::For(runtime_).Session();
    networked_ = session && session->IsConnected();
  }
  missionSeconds_ += dt;
  // The type and the hidden room are each kept from the first frame that shows them, and the
  // ghost's death is never taken back, so later changes in the scene do not erase them.
  if (ghostType_.empty())
    if (GhostSync* sync = census_.ghost.Get(); sync && sync->currentProfile)
      ghostType_ = sync->currentProfile->name;
  if (GhostSync* sync = census_.ghost.Get(); sync && sync->isDead) ghostDead_ = true;
  if (hiddenRoom_ < 0)
    if (RoomManager* rooms = census_.rooms.Get(); rooms && rooms->activeSecretRoom)
      hiddenRoom_ = rooms->activeSecretRoom->id();

  int dead = 0;
  for (const PlayerBehaviour* player : players) dead += player->isDead ? 1 : 0;
  // An empty list keeps the last count, so a team that leaves with two dead still reports 2.
  if (!players.empty()) deaths_ = dead;
  const bool allDead = !players.empty() && dead == static_cast<int>(players.size());
  // One living player sets this back to zero, so the grace time must pass unbroken.
  allDeadFor_ = allDead ? allDeadFor_ + dt : 0.f;

  const bool leftMission = players.empty();  // the results window took the players home
  // An open results window or an empty player list ends the mission at once; only the all-dead
  // case waits out the grace time.
  if (results || leftMission || allDeadFor_ >= kAllDeadGrace) {
    // Players gone with the link to the server gone too: no ending of the game's, and no results.
    const sh::NetSession* session = sh::NetObjects::For(runtime_).Session();
    // networked_ was taken at the start, so a mission begun without a connection can never count
    // as having lost one.
    const bool linkLost = leftMission && !results && networked_ && !(session && session->IsConnected());
    // Any text here makes Ended() true, and the early return above then keeps this block from
    // running a second time.
    endedBy_ = linkLost ? "connection lost"
               : allDead || (leftMission && deaths_ > 0 && allDeadFor_ > 0.f) ? "all dead"
                                                                              : "truck";
    coinsAtEnd_ = Coins();
    runtime_.Log().Info("Bot: the mission ended by {0}", endedBy_);
  }
}

MissionReport MissionWatch::Report(const BotMemory& memory, float walked) const {
  MissionReport report;
  report.ghostType = ghostType_;
  report.hiddenRoom = hiddenRoom_;
  report.endedBy = Ended() ? endedBy_ : "time limit";
  // From 120 coins at the start to 170 at the end gives 50. The result is negative if the saved
  // amount shrank, and 0 while the mission is still running.
  report.coinsEarned = coinsAtStart_ && Ended() ? coinsAtEnd_ - *coinsAtStart_ : 0;
  report.resultsOpened = resultsOpened_;
  report.resultsCoins = resultsCoins_;
  report.resultsXp = resultsXp_;
  for (EvidenceType type : memory.evidence) report.evidenceFound.emplace_back(DisplayName(type));
  report.deaths = deaths_;
  report.ghostDead = ghostDead_;
  report.huntsSurvived = memory.huntsSurvived;
  report.simulatedSeconds = missionSeconds_;
  report.roomsVisited = static_cast<int>(memory.roomsVisited.size());
  report.phrasesSaid = memory.phrasesSaid;
  report.toolsCarried = memory.toolsPickedUp;
  report.toolsBought = memory.toolsBought;
  report.toolsSetOut = memory.toolsSetOut;
  report.timesHidden = memory.timesHidden;
  report.metresWalked = walked;
  report.died = memory.died;
  return report;
}

}  // namespace bot
