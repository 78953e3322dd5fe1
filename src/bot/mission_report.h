#pragma once
// What a mission came to, as a bot's run reports it (JSON with the members below), and the watch
// that learns it from the scene frame by frame: the ghost's type and hidden room once the mission
// has set them up, how it ended (the players drove away in the truck, or every one of them died),
// the coins the results window credited to the saved record, the team's deaths.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bot/scene_census.h"

namespace sh {
class Runtime;
}

namespace bot {

struct BotMemory;

struct MissionReport {
  std::string ghostType;
  int hiddenRoom = -1;  // the room id; -1 when none was chosen
  // "truck", "all dead", "connection lost" (the server stopped answering), or "time limit" when
  // the run stopped first.
  std::string endedBy;
  int coinsEarned = 0;
  // The results window on this peer, and what it said it credited.
  bool resultsOpened = false;
  int resultsCoins = 0;
  int resultsXp = 0;
  std::vector<std::string> evidenceFound;  // display names, in the order found
  int deaths = 0;
  bool ghostDead = false;  // the ghost's death ran to its end on this peer
  int huntsSurvived = 0;
  double simulatedSeconds = 0.0;
  double bytesUpPerSecond = 0.0;
  double bytesDownPerSecond = 0.0;
  // More of what the bot did.
  int roomsVisited = 0;
  int phrasesSaid = 0;
  int toolsCarried = 0;
  std::vector<std::string> toolsBought;  // at the truck's store
  std::vector<std::string> toolsSetOut;  // left switched on in the ghost's room
  int timesHidden = 0;
  float metresWalked = 0.f;
  bool died = false;

  std::string ToJson() const;
};

class MissionWatch {
 public:
  // Seconds every player must have lain dead before the mission counts as ended that way, when no
  // results window says so first (the all-dead check opens it 6 s of real time later).
  static constexpr float kAllDeadGrace = 8.f;

  // `census`: what the bot sees of the scene (its perception's, kept up to date by the bot).
  MissionWatch(sh::Runtime& runtime, const SceneCensus& census) : runtime_(runtime), census_(census) {}

  // Once a frame, after it (the results window is watched on after the end: it credits as it opens).
  void Observe(float dt);
  bool Started() const { return started_; }
  bool Ended() const { return !endedBy_.empty(); }
  bool ResultsOpened() const { return resultsOpened_; }
  // Simulated seconds since this peer's player appeared.
  double MissionSeconds() const { return missionSeconds_; }

  // The report, with the bot's own part from `memory`.
  MissionReport Report(const BotMemory& memory, float walked) const;

 private:
  int Coins();
  // True while a results window is open; keeps what it credited.
  bool WatchResults();

  sh::Runtime& runtime_;
  const SceneCensus& census_;
  bool started_ = false;
  std::string ghostType_;
  int hiddenRoom_ = -1;
  std::string endedBy_;
  std::optional<int> coinsAtStart_;
  int coinsAtEnd_ = 0;
  int deaths_ = 0;
  bool ghostDead_ = false;
  bool resultsOpened_ = false;
  int resultsCoins_ = 0;
  int resultsXp_ = 0;
  float allDeadFor_ = 0.f;
  bool networked_ = false;  // the mission began over a connection to the server
  double missionSeconds_ = 0.0;
};

}  // namespace bot
