#pragma once
// A scripted player: each frame, before the input is sampled, it looks at what the game shows
// (BotPerception), decides (BotPlanner) and moves its hands on the controls (BotHands), walking
// over the navigation mesh (BotNavigator). It lives as long as the runtime's scenes come and go,
// and plays whichever of this peer's players the current scene holds.

#include <memory>
#include <string>

#include "bot/bot_knobs.h"
#include "bot/bot_planner.h"
#include "platform/core/frame_system.h"

namespace sh {
class Runtime;
}

namespace bot {

class BotHands;
class BotMenus;
class BotNavigator;
class BotPerception;
class SceneCensus;

class BotBrain : public sh::FrameSystem {
 public:
  // `nickname` names the character the bot makes on a first start; `teamSize` 0 has it press single
  // play at the start screen, else the team's leader starts once the hub shows that many.
  BotBrain(sh::Runtime& runtime, const BotKnobs& knobs, std::string nickname = "Bot", int teamSize = 0);
  ~BotBrain() override;
  BotBrain(const BotBrain&) = delete;
  BotBrain& operator=(const BotBrain&) = delete;

  void DeliverMessages() override;

  BotPlanner& Planner() { return *planner_; }
  const BotMemory& Memory() const { return planner_->Memory(); }
  const BotView& LastView() const { return *view_; }
  // The scene as the bot keeps track of it.
  const SceneCensus& Census() const;
  // Metres this bot's player walked.
  float Walked() const;

 private:
  sh::Runtime& runtime_;
  std::unique_ptr<BotHands> hands_;
  std::unique_ptr<BotPerception> perception_;
  std::unique_ptr<BotNavigator> navigator_;
  std::unique_ptr<BotPlanner> planner_;
  std::unique_ptr<BotMenus> menus_;
  std::unique_ptr<BotView> view_;
};

}  // namespace bot
