#pragma once
// Bots meet in a team as players do in the lobby, on the room server: each joins the team's room by
// its name, and the first to find none makes it and so leads the team (bots agree on the name
// beforehand, where players read a code to each other). Once in the room the bot goes to the team's
// hub as the teams window would send it, where the leader presses start when everyone is there.

#include <cstdint>
#include <string>

#include "platform/core/frame_system.h"

namespace sh {
class NetSession;
class Runtime;
}  // namespace sh

namespace sh::app {

class BotTeam : public FrameSystem {
 public:
  BotTeam(Runtime& runtime, std::string name);
  ~BotTeam() override;
  BotTeam(const BotTeam&) = delete;
  BotTeam& operator=(const BotTeam&) = delete;

  // Each frame: joins or makes the team, then opens the hub once.
  void DeliverMessages() override;
  bool InHub() const { return hubOpened_; }
  const std::string& Error() const { return error_; }

 private:
  void Join();
  void Create();
  NetSession* Session() const;

  Runtime& runtime_;
  std::string name_;
  std::string error_;
  bool asked_ = false;
  bool hubOpened_ = false;
  int attempts_ = 0;
  std::uint64_t joinFailed_ = 0;
  std::uint64_t createFailed_ = 0;
};

}  // namespace sh::app
