#pragma once
// A scripted player's way through the menus before a mission, by their buttons as a person goes:
// on the first start it names its character and keeps it; alone, it presses single play at the start
// screen; in a team's hub, the leader presses start once every member says it stands in its hub
// (a member still on its way would miss the leader's call to the house).

#include <string>

namespace sh {
class Scene;
}

namespace bot {

class BotHands;

// The member's property that says its hub is loaded and listening.
inline constexpr const char* kInHubProperty = "botInHub";

class BotMenus {
 public:
  // `teamSize` 0: single play.
  BotMenus(BotHands& hands, std::string nickname, int teamSize)
      : hands_(hands), nickname_(std::move(nickname)), teamSize_(teamSize) {}

  // Once a frame while this peer has no player.
  void Step(sh::Scene& scene, float dt);

 private:
  BotHands& hands_;
  std::string nickname_;
  int teamSize_;
  int step_ = 0;
  float wait_ = 0.f;
  bool hubSeen_ = false;
  bool saidInHub_ = false;
};

}  // namespace bot
