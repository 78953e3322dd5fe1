#pragma once
// `shadowhill --bot`: a scripted player plays a whole mission with no person at the controls, with
// no window and nothing drawn (the null renderer), alone in single play or in a team over the room
// server, then prints what happened and writes the report. BotMission is that run, frame by frame,
// for tests that look on.

#include <memory>

#include "app/app_options.h"
#include "bot/mission_report.h"

namespace bot {
class BotBrain;
}

namespace sh::app {

class BotMission {
 public:
  explicit BotMission(const AppOptions& options);
  ~BotMission();
  BotMission(const BotMission&) = delete;
  BotMission& operator=(const BotMission&) = delete;

  // The log also goes to standard output (the game's way); tests may keep it quiet.
  void SetEcho(bool echo) { echo_ = echo; }
  // Sets the game up and starts it (the first scene, or the way to the team). False when it cannot.
  bool Start();
  // One frame; false once the mission has ended (and its results are in) or the run is over.
  bool Frame();
  // The report of the run so far.
  bot::MissionReport Finish();

  Runtime& GetRuntime();
  const bot::BotBrain& Brain() const;
  const bot::MissionWatch& Watch() const;
  double SimulatedSeconds() const { return simulated_; }

 private:
  struct Parts;
  AppOptions options_;
  std::unique_ptr<Parts> parts_;
  bool echo_ = true;
  double simulated_ = 0.0;
  float afterEnd_ = 0.f;
  bool homeSent_ = false;
};

// 0 when the mission ran and the report (if asked for) was written; 1 otherwise.
int RunBot(const AppOptions& options);

}  // namespace sh::app
