/*
 * Runs one bot frame from look to act: the scene is read into one view, the menus step while that
 * view holds no player, and the planner steps on it in either case. The parts are built before the
 * bot joins the runtime's systems, and it leaves them on destruction.
 */
#include "bot/bot_brain.h"

#include "bot/bot_hands.h"
#include "bot/bot_menus.h"
#include "bot/bot_navigator.h"
#include "bot/bot_perception.h"
#include "platform/core/runtime.h"

namespace bot {

BotBrain::BotBrain(sh::Runtime& runtime, const BotKnobs& knobs, std::string nickname, int teamSize)
    : runtime_(runtime),
      hands_(std::make_unique<BotHands>(runtime)),
      perception_(std::make_unique<BotPerception>()),
      navigator_(std::make_unique<BotNavigator>(runtime)),
      view_(std::make_unique<BotView>()) {
  planner_ = std::make_unique<BotPlanner>(runtime, knobs, *hands_, *navigator_);
  menus_ = std::make_unique<BotMenus>(*hands_, std::move(nickname), teamSize);
  runtime_.AddSystem(*this);
}

BotBrain::~BotBrain() { runtime_.RemoveSystem(*this); }

void BotBrain::DeliverMessages() {
  sh::Runtime::Scope scope(runtime_);
  // Comes before the menus and the planner: a tap still down from last frame would make
  // BotHands::Tap refuse theirs.
  hands_->BeginFrame();
  const float dt = runtime_.Time().DeltaTime();
  *view_ = perception_->Look(runtime_.ActiveScene());
  if (!view_->me) menus_->Step(runtime_.ActiveScene(), dt);
  planner_->Step(*view_, dt);
}

const SceneCensus& BotBrain::Census() const { return perception_->Census(); }

float BotBrain::Walked() const { return navigator_->Walked(); }

}  // namespace bot
