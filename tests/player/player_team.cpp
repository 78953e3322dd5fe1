#include "player/player_team.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "flow/location_initer.h"
#include "persistence/save_manager.h"
#include "platform/core/scene.h"
#include "platform/netview/net_view.h"
#include "player/player_behaviour.h"

namespace player_test {

PlayerTeam::PlayerTeam(int peers, std::string roomName) : team_(peers, std::move(roomName)) {}

PlayerTeam::~PlayerTeam() { audio_.clear(); }

void PlayerTeam::Dress(int peer) {
  sh::Runtime& runtime = team_[peer].GetRuntime();
  sh::Runtime::Scope scope(runtime);
  SaveManager saves(runtime);
  SaveManager::PlayerData record = saves.GetPlayerData();
  record.skinID = SkinOf(peer);
  record.sex = kSkins[SkinOf(peer)].sex;
  saves.SetPlayerData(record, true);
  auto backend = std::make_unique<sh::NullAudioBackend>();
  backends_.push_back(backend.get());
  audio_.push_back(std::make_unique<sh::AudioSystem>(runtime, std::move(backend)));
}

bool PlayerTeam::EveryoneIsThere() {
  for (int i = 0; i < Count(); ++i) {
    sh::GameObject* bootstrap = team_[i].FindByPath("Bootstrap");
    if (!bootstrap || bootstrap->GetComponent<LocationIniter>()->spawnedToolItems.size() != 4) return false;
    if (static_cast<int>(team_[i].GetScene().FindObjectsOfType<PlayerBehaviour>().size()) != Count()) return false;
  }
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

std::string PlayerTeam::Errors() {
  std::string errors;
  for (int i = 0; i < Count(); ++i)
    for (const sh::LogMessage& message : team_[i].Logged().Messages())
      if (message.level == sh::LogLevel::Error) errors += "peer " + std::to_string(i) + ": " + message.text + "\n";
  return errors;
}

PlayerBehaviour& PlayerTeam::Own(int peer) {
  for (PlayerBehaviour* player : team_[peer].GetScene().FindObjectsOfType<PlayerBehaviour>())
    if (player->IsMine()) return *player;
  throw std::runtime_error("a peer without its own player");
}

PlayerBehaviour& PlayerTeam::CopyOf(int peer, int owner) {
  const std::int32_t id = Own(owner).View()->ViewId();
  PlayerBehaviour* copy = team_[peer].FindByView<PlayerBehaviour>(id);
  if (!copy) throw std::runtime_error("a peer without a copy of another's player");
  return *copy;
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
    victim.isDead = true;
    if (victim.IsMine()) {
      victim.LocalDeath();
    } else {
      victim.SyncDeath();
    }
  }
}

}  // namespace player_test
