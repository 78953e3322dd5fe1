#pragma once
// A scripted player's way through the menus before a mission, by their buttons as a person goes:
// on the first start it names its character and keeps it, then at the start screen it presses single
// play (when it plays alone; a team's bots meet by their team's name instead).

#include <string>

namespace sh {
class Scene;
}

namespace bot {

class BotHands;

class BotMenus {
 public:
  BotMenus(BotHands& hands, std::string nickname, bool playAlone)
      : hands_(hands), nickname_(std::move(nickname)), playAlone_(playAlone) {}

  // Once a frame while this peer has no player.
  void Step(sh::Scene& scene, float dt);

 private:
  BotHands& hands_;
  std::string nickname_;
  bool playAlone_;
  int step_ = 0;
  float wait_ = 0.f;
};

}  // namespace bot
