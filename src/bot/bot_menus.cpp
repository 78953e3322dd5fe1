#include "bot/bot_menus.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "bot/bot_hands.h"
#include "flow/character_selection.h"
#include "flow/game_network.h"
#include "flow/multiplayer_hub.h"
#include "flow/team_hub_presenter.h"
#include "flow/start_screen_initer.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/net/net_session.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"

namespace bot {

namespace {
constexpr float kBetweenTaps = 0.5f;  // a person's pace between two presses

bool TapShown(BotHands& hands, const sh::Component* control) {
  if (!control || !control->GetGameObject().ActiveInHierarchy()) return false;
  const sh::RectTransform* rect = control->GetComponent<sh::RectTransform>();
  return rect && hands.TapRect(*rect);
}
}  // namespace

void BotMenus::Step(sh::Scene& scene, float dt) {
  wait_ -= dt;
  if (wait_ > 0.f) return;
  wait_ = kBetweenTaps;
  if (CharacterSelection* selection = scene.FindObjectOfType<CharacterSelection>()) {
    // The name field, the name, then the button that keeps the character.
    if (step_ == 0 && TapShown(hands_, selection->inputField.Get())) {
      step_ = 1;
    } else if (step_ == 1) {
      hands_.Type(nickname_);
      step_ = 2;
    } else if (step_ >= 2 && TapShown(hands_, selection->_SaveChoose.Get())) {
      step_ = 3;
    }
    return;
  }
  if (teamSize_ == 0) {
    if (StartScreenIniter* start = scene.FindObjectOfType<StartScreenIniter>()) TapShown(hands_, start->singlePlayButton.Get());
    return;
  }
  MultiplayerHub* hub = scene.FindObjectOfType<MultiplayerHub>();
  if (!hub) return;
  const TeamHubPresenter* team = hub->GetComponent<TeamHubPresenter>();
  if (!team) return;
  // From the second look on: the hub has started and listens for the leader's call.
  if (!saidInHub_ && std::exchange(hubSeen_, true))
    if (sh::NetSession* session = GameNetwork::SessionOf(scene.GetRuntime()); session && session->InRoom())
      saidInHub_ = session->SetLocalProperty(kInHubProperty, true);
  // Only the leader's hub shows the start button; it waits for every member to stand in its hub.
  const std::vector<sh::NetPlayer> members = team->players();
  const auto inHub = std::count_if(members.begin(), members.end(),
                                   [](const sh::NetPlayer& member) { return member.GetBool(kInHubProperty).value_or(false); });
  if (inHub >= teamSize_) {
    wait_ = kBetweenTaps * 4.f;
    if (TapShown(hands_, hub->startGame.Get()))
      scene.GetRuntime().Log().Info("Bot: all {0} of the team stand in the hub: pressing start", teamSize_);
  }
}

}  // namespace bot
