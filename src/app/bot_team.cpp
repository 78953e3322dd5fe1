#include "app/bot_team.h"

#include "flow/game_network.h"
#include "flow/team_hub_presenter.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/net/net_session.h"
#include "platform/netview/net_view.h"

namespace sh::app {

namespace {
constexpr int kMaxAttempts = 12;
constexpr int kTeamSize = 4;
}  // namespace

BotTeam::BotTeam(Runtime& runtime, std::string name, int members) : runtime_(runtime), name_(std::move(name)), members_(members) {
  Runtime::Scope scope(runtime_);
  Scene& scene = runtime_.ReplaceScene("Bot Lobby");
  GameObject& hub = scene.CreateGameObject("Hub");
  hub.AddComponent<NetView>();
  hub_ = &hub.AddComponent<TeamHubPresenter>();
  if (NetSession* session = Session()) {
    joinFailed_ = session->onJoinRoomFailed.Add([this](NetErrorCode code, const std::string& message) {
      runtime_.Log().Info("Bot: no team {0} to join yet ({1}: {2}); making it", name_, static_cast<int>(code), message);
      Create();
    });
    createFailed_ = session->onCreateRoomFailed.Add([this](NetErrorCode code, const std::string& message) {
      runtime_.Log().Info("Bot: team {0} could not be made ({1}: {2}); joining it", name_, static_cast<int>(code), message);
      Join();
    });
  }
  runtime_.AddSystem(*this);
}

BotTeam::~BotTeam() {
  runtime_.RemoveSystem(*this);
  if (NetSession* session = Session()) {
    session->onJoinRoomFailed.Remove(joinFailed_);
    session->onCreateRoomFailed.Remove(createFailed_);
  }
}

NetSession* BotTeam::Session() const { return GameNetwork::SessionOf(runtime_); }

void BotTeam::Join() {
  if (++attempts_ > kMaxAttempts) {
    error_ = "could not join or make team " + name_;
    return;
  }
  if (NetSession* session = Session()) session->JoinRoom(name_);
}

void BotTeam::Create() {
  RoomOptions options;
  options.maxPlayers = kTeamSize;
  if (NetSession* session = Session()) session->CreateRoom(name_, options);
}

void BotTeam::DeliverMessages() {
  NetSession* session = Session();
  if (!session || started_ || !error_.empty()) return;
  if (!session->IsConnected()) return;
  if (!asked_) {
    asked_ = true;
    runtime_.Log().Info("Bot: looking for team {0}", name_);
    Join();
    return;
  }
  if (!session->InRoom() || !hub_) return;
  const int here = static_cast<int>(session->Players().size());
  if (!hub_->isLeader()) return;  // the leader's LoadLevel starts every member
  if (here < members_) return;
  runtime_.Log().Info("Bot: leading team {0}; all {1} are here: starting the mission", name_, here);
  hub_->StartGame(std::string(TeamHubPresenter::missionScene));
  started_ = true;
}

}  // namespace sh::app
