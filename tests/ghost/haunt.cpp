#include "ghost/haunt.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "flow/location_initer.h"
#include "ghost/ghost.h"
#include "ghost/ghost_sync.h"
#include "location/door.h"
#include "location/light_manager.h"
#include "mission/game_data_collector.h"
#include "platform/core/scene.h"
#include "platform/netview/net_view.h"
#include "player/player_behaviour.h"

namespace ghost_test {
namespace {

template <typename T>
T& Required(T* found, const std::string& what) {
  if (!found) {
    ADD_FAILURE() << "missing: " << what;
    throw std::runtime_error("missing fixture object: " + what);
  }
  return *found;
}

bool LaidOut(sh::test::Peer& peer) {
  sh::GameObject* bootstrap = peer.FindByPath("Bootstrap");
  return bootstrap && bootstrap->GetComponent<LocationIniter>()->spawnedToolItems.size() == 4;
}

}  // namespace

Haunt::Haunt(int peers, std::string roomName)
    : team_(peers, std::move(roomName), TeamOptions{"Haunt", "HuntProfiles", {}, true}) {}

Haunt::Haunt(std::string roomName, std::string serverAddress, bool createRoom)
    : team_(1, std::move(roomName), TeamOptions{"Haunt", "HuntProfiles", std::move(serverAddress), createRoom}) {}

bool Haunt::Connect() {
  if (team_.Start()) return true;
  error_ = team_.Error();
  return false;
}

bool Haunt::Begin(int players, float maxSeconds) {
  if (players > 0 &&
      RunUntil([&] { return static_cast<int>(team_[0].Session().Players().size()) >= players; }, maxSeconds) < 0.f) {
    error_ = "the other players never came into the room";
    return false;
  }
  team_.LoadMission();
  const bool started = RunUntil(
                           [this] {
                             for (int i = 0; i < Count(); ++i)
                               if (!LaidOut(team_[i])) return false;
                             return true;
                           },
                           maxSeconds) >= 0.f;
  if (!started) {
    error_ = "the mission's staged start did not complete";
    return false;
  }
  Run(1.2f);  // the tools settle; the start is complete
  return true;
}

Ghost& Haunt::HostGhost() { return Required(team_[0].GetScene().FindObjectOfType<Ghost>(), "the host's Ghost"); }

GhostSync& Haunt::Sync(int peer) {
  return Required(team_[peer].GetScene().FindObjectOfType<GhostSync>(), "GhostSync on peer " + std::to_string(peer));
}

PlayerBehaviour& Haunt::Player(int owner, int peer) {
  PlayerBehaviour* own = nullptr;
  for (PlayerBehaviour* player : team_[owner].GetScene().FindObjectsOfType<PlayerBehaviour>())
    if (player->IsMine()) own = player;
  Required(own, "the player of peer " + std::to_string(owner));
  if (peer == owner) return *own;
  return Required(team_[peer].FindByView<PlayerBehaviour>(own->View()->ViewId()),
                  "peer " + std::to_string(owner) + "'s player on peer " + std::to_string(peer));
}

GameDataCollector& Haunt::Collector(int peer) {
  return Required(team_[peer].GetScene().FindObjectOfType<GameDataCollector>(), "the collector");
}

LightManager& Haunt::Lights(int peer) {
  return Required(team_[peer].GetScene().FindObjectOfType<LightManager>(), "the light manager");
}

Door& Haunt::WardrobeDoor(int peer, char wardrobe) {
  const std::string path = std::string("Hideouts/Wardrobe") + wardrobe + "/Door";
  sh::GameObject* object = team_[peer].FindByPath(path);
  return Required(object ? object->GetComponent<Door>() : nullptr, path);
}

void Haunt::Place(int owner, const glm::vec3& position) {
  for (int peer = 0; peer < Count(); ++peer) Player(owner, peer).GetTransform().SetPosition(position);
}

void Haunt::Configure(float amplitude, float frequency, int fromPeer) {
  Collector(fromPeer).UpdateAmplitude(amplitude);
  Collector(fromPeer).UpdateFrequency(frequency);
  Run(0.1f);
}

void Haunt::ConfigureToMatch(int fromPeer) {
  const Ghost& ghost = HostGhost();
  Configure(ghost.profile->amplitude, ghost.profile->frequency, fromPeer);
}

float Haunt::RunUntil(const std::function<bool()>& done, float maxSeconds) {
  const float delta = team_.Harness().FrameDelta();
  float waited = 0.f;
  while (!done()) {
    if (waited > maxSeconds) return -1.f;
    Frame();
    waited += delta;
  }
  return waited;
}

int Haunt::Starts(int peer, std::string_view prefix) {
  int count = 0;
  for (const sh::NullAudioBackend::Call& call : team_.Audio(peer).Calls())
    if (call.kind == sh::NullAudioBackend::Call::Kind::Start && std::string_view(call.clip).starts_with(prefix)) ++count;
  return count;
}

std::vector<int> Haunt::Peers() {
  std::vector<int> peers;
  for (int i = 0; i < Count(); ++i) peers.push_back(i);
  return peers;
}

std::string Haunt::Errors() {
  std::string errors;
  for (int i = 0; i < Count(); ++i)
    for (const sh::LogMessage& message : team_[i].Logged().Messages())
      if (message.level == sh::LogLevel::Error) errors += "peer " + std::to_string(i) + ": " + message.text + "\n";
  return errors;
}

}  // namespace ghost_test
