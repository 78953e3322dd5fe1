#pragma once
// A team of bots in one process: each peer of the multi-peer harness keeps a saved character in a
// folder of its own (as a player who made one has), opens the hub, and a bot plays it, over the
// in-memory room server, nothing drawn. The bots' leader starts the mission once all have come.
// Shared by the bot tests and bench/mission.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bot/bot_knobs.h"
#include "bot/mission_report.h"
#include "support/multi_peer_harness.h"

namespace bot {
class BotBrain;
}

namespace sh::test {

class BotTeam {
 public:
  struct Options {
    int peers = 4;
    float frame = 1.f / 30.f;
    std::string nickname = "Bot";  // each character is named this and its place, from 1
    bool skinsByPlace = false;     // characters take the four skins in turn, else the first
    std::function<bot::BotKnobs(int peer)> knobs = [](int) { return bot::BotKnobs{}; };
  };

  explicit BotTeam(Options options);
  ~BotTeam();
  BotTeam(const BotTeam&) = delete;
  BotTeam& operator=(const BotTeam&) = delete;

  // The peers meet in the room, the hub opens on each, and the bots take over; false (see Error)
  // when the peers did not meet.
  bool Start();
  const std::string& Error() const;

  // One frame of the room server's clock, then of each peer in turn (`peerFrame` runs it, so that
  // a caller can time it), then of each peer's watch.
  void Frame(const std::function<void(int peer)>& peerFrame = {});
  bool AllEnded() const;
  double Simulated() const { return simulated_; }

  int Peers() const { return options_.peers; }
  MultiPeerHarness& Harness() { return *harness_; }
  Peer& operator[](int peer) { return (*harness_)[peer]; }
  bot::BotBrain& Brain(int peer);
  bot::MissionWatch& Watch(int peer);
  bot::MissionReport Report(int peer);

 private:
  struct SavedCharacter;

  Options options_;
  std::vector<std::unique_ptr<SavedCharacter>> saved_;
  std::unique_ptr<MultiPeerHarness> harness_;
  std::vector<std::unique_ptr<bot::BotBrain>> brains_;
  std::vector<std::unique_ptr<bot::MissionWatch>> watches_;
  double simulated_ = 0.0;
};

}  // namespace sh::test
