/*
 * Brings a mission to the point where the ghost can be tested, then gives tests handles on its
 * lights, doors, configuration and sounds. Start-up has two stages, Connect and then Begin, and
 * each leaves its reason in error_ when it fails. The lookups and configuration calls need the
 * mission scene loaded, so they come after Begin.
 */
#include "ghost/haunt.h"

#include "ghost/ghost.h"
#include "location/door.h"
#include "location/light_manager.h"
#include "mission/game_data_collector.h"
#include "platform/core/scene.h"

namespace ghost_test {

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
  // RunUntil returns a negative number on timeout. The count comes from peer 0's session, so it
  // includes players from other processes; with `players` at 0 there is no wait. The wait and the
  // staged start each get the full maxSeconds.
  if (players > 0 &&
      RunUntil([&] { return static_cast<int>(team_[0].Session().Players().size()) >= players; }, maxSeconds) < 0.f) {
    error_ = "the other players never came into the room";
    return false;
  }
  team_.LoadMission();
  if (!peers_.AwaitLaidOut(maxSeconds)) {
    error_ = "the mission's staged start did not complete";
    return false;
  }
  return true;
}

LightManager& Haunt::Lights(int peer) {
  return sh::test::Required(team_[peer].GetScene().FindObjectOfType<LightManager>(), "the light manager");
}

Door& Haunt::WardrobeDoor(int peer, char wardrobe) {
  // Wardrobe 'A' gives "Hideouts/WardrobeA/Door".
  const std::string path = std::string("Hideouts/Wardrobe") + wardrobe + "/Door";
  sh::GameObject* object = team_[peer].FindByPath(path);
  return sh::test::Required(object ? object->GetComponent<Door>() : nullptr, path);
}

void Haunt::Configure(float amplitude, float frequency, int fromPeer) {
  Collector(fromPeer).UpdateAmplitude(amplitude);
  Collector(fromPeer).UpdateFrequency(frequency);
  // Runs about five frames, so the other peers can receive the values before the test goes on.
  Run(0.1f);
}

void Haunt::ConfigureToMatch(int fromPeer) {
  // Reads the target values from the host's ghost, whichever peer sends them.
  const Ghost& ghost = HostGhost();
  Configure(ghost.profile->amplitude, ghost.profile->frequency, fromPeer);
}

// Counts from the backend's whole call list, so a test for new sounds compares the count before
// and after. An empty prefix matches every started clip.
int Haunt::Starts(int peer, std::string_view prefix) {
  int count = 0;
  for (const sh::NullAudioBackend::Call& call : team_.Audio(peer).Calls())
    if (call.kind == sh::NullAudioBackend::Call::Kind::Start && std::string_view(call.clip).starts_with(prefix)) ++count;
  return count;
}

}  // namespace ghost_test
