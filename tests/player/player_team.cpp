/*
 * Brings a team of peers into a running mission and lets tests act on all copies of a player at
 * once. Start gathers the peers, writes each one's saved character, loads the mission and waits
 * for every player on every peer. The saves must be written before the mission loads.
 */
#include "player/player_team.h"

#include "persistence/save_manager.h"
#include "platform/core/scene.h"
#include "player/player_behaviour.h"

namespace player_test {

PlayerTeam::PlayerTeam(int peers, std::string roomName) : team_(peers, std::move(roomName)) {}

void PlayerTeam::Dress(int peer) {
  sh::Runtime& runtime = team_[peer].GetRuntime();
  sh::Runtime::Scope scope(runtime);
  SaveManager saves(runtime);
  // The record is read first and written back whole, so only the skin and voice change.
  SaveManager::PlayerData record = saves.GetPlayerData();
  record.skinID = SkinOf(peer);
  record.sex = kSkins[SkinOf(peer)].sex;
  saves.SetPlayerData(record, true);
}

// With 3 peers each scene must hold 3 players, 9 copies in all.
bool PlayerTeam::EveryoneIsThere() {
  if (!peers_.LaidOut()) return false;
  for (int i = 0; i < Count(); ++i)
    if (static_cast<int>(team_[i].GetScene().FindObjectsOfType<PlayerBehaviour>().size()) != Count()) return false;
  return true;
}

bool PlayerTeam::Start() {
  if (!team_.Start()) {
    error_ = team_.Error();
    return false;
  }
  for (int i = 0; i < Count(); ++i) Dress(i);
  team_.LoadMission();
  if (!team_.Harness().RunUntil([this] { return EveryoneIsThere(); }, 800)) {
    error_ = "the mission did not start with every player on every peer";
    return false;
  }
  team_.Harness().RunFrames(5);  // every copy has been through its start-up
  error_ = Errors();
  return error_.empty();
}

std::vector<sh::NullAudioBackend::Call> PlayerTeam::Starts(int peer, std::string_view clip) {
  std::vector<sh::NullAudioBackend::Call> starts;
  for (const sh::NullAudioBackend::Call& call : Audio(peer).Calls())
    if (call.kind == sh::NullAudioBackend::Call::Kind::Start && call.clip == clip) starts.push_back(call);
  return starts;
}

void PlayerTeam::Kill(int owner) {
  for (int i = 0; i < Count(); ++i) {
    sh::Runtime::Scope scope(team_[i].GetRuntime());
    PlayerBehaviour& victim = CopyOf(i, owner);
    // Set before the death call on owner and copies alike.
    victim.isDead = true;
    if (victim.IsMine()) {
      victim.LocalDeath();
    } else {
      victim.SyncDeath();
    }
  }
}

}  // namespace player_test
