#pragma once
// Players on 1 to 4 peers in the mission fixture (the ghost tests' small house, started by the real
// mission bootstrap), each peer's saved character wearing a skin of its own (peer i wears skin
// i + 1 of the game's four, in name order) with that skin's voice set, and each peer hearing
// through the team's recording audio backend.

#include <string>
#include <vector>

#include "ghost/ghost_world.h"
#include "platform/audio/null_audio_backend.h"
#include "support/mission_peers.h"

class PlayerBehaviour;

namespace player_test {

struct SkinChoice {
  const char* name;
  const char* sex;
};
// The shipped skins in name order: the index is the skin id.
inline constexpr SkinChoice kSkins[] = {{"Agnes", "Female"}, {"Bruno", "Male"}, {"Clara", "Female"}, {"Dmitri", "Male"}};

class PlayerTeam {
 public:
  explicit PlayerTeam(int peers, std::string roomName = "players");
  PlayerTeam(const PlayerTeam&) = delete;
  PlayerTeam& operator=(const PlayerTeam&) = delete;

  // Gathers the peers, loads the mission and runs until every peer has every player and the tools.
  // False (with the reason in Error) when that does not happen or some peer logged an error.
  bool Start();
  const std::string& Error() const { return error_; }
  // Every error any peer has logged so far, one a line with its peer.
  std::string Errors() { return peers_.Errors(); }

  int Count() { return team_.Count(); }
  sh::test::Peer& operator[](int peer) { return team_[peer]; }
  sh::test::MultiPeerHarness& Harness() { return team_.Harness(); }
  void RunSeconds(float seconds) { team_.Harness().RunSeconds(seconds); }
  void RunFrames(int frames) { team_.Harness().RunFrames(frames); }

  static int SkinOf(int peer) { return (peer + 1) % 4; }
  // The player that `peer` owns, and `peer`'s copy of the player that `owner` owns.
  PlayerBehaviour& Own(int peer) { return peers_.Player(peer, peer); }
  PlayerBehaviour& CopyOf(int peer, int owner) { return peers_.Player(owner, peer); }
  sh::NullAudioBackend& Audio(int peer) { return team_.Audio(peer); }
  // Voices started on `peer` for the clip named `clip`.
  std::vector<sh::NullAudioBackend::Call> Starts(int peer, std::string_view clip);
  // Stands in for the ghost's kill on every peer: the victim is dead everywhere, its owner's peer
  // runs LocalDeath and every other peer SyncDeath.
  void Kill(int owner);

 private:
  void Dress(int peer);
  bool EveryoneIsThere();

  ghost_test::MissionTeam team_;
  sh::test::MissionPeers peers_{team_.Harness()};
  std::string error_;
};

}  // namespace player_test
