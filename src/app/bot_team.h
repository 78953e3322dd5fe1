#pragma once
// Bots meet in a team as players do in the lobby, on the room server: each joins the team's room by
// its name, and the first to find none makes it and so leads the team; the leader starts the
// mission through the team's hub (which seeds every member alike and loads the house on each) once
// the team has its members.

#include <cstdint>
#include <string>

#include "flow/team_hub_presenter.h"
#include "platform/core/frame_system.h"
#include "platform/core/object.h"

namespace sh {
class NetSession;
class Runtime;
}  // namespace sh

namespace sh::app {

class BotTeam : public FrameSystem {
 public:
  // Builds the lobby's scene (the hub's side with its view, the team connecter) in the runtime.
  BotTeam(Runtime& runtime, std::string name, int members);
  ~BotTeam() override;
  BotTeam(const BotTeam&) = delete;
  BotTeam& operator=(const BotTeam&) = delete;

  // Each frame: joins, makes or waits for the team; the leader starts the mission.
  void DeliverMessages() override;
  bool Started() const { return started_; }
  const std::string& Error() const { return error_; }

 private:
  void Join();
  void Create();
  NetSession* Session() const;

  Runtime& runtime_;
  std::string name_;
  int members_;
  std::string error_;
  bool asked_ = false;
  bool started_ = false;
  int attempts_ = 0;
  float waited_ = 0.f;
  Ref<TeamHubPresenter> hub_;  // gone once the mission loads
  std::uint64_t joinFailed_ = 0;
  std::uint64_t createFailed_ = 0;
};

}  // namespace sh::app
