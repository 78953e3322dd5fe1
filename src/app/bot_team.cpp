/*
 * Gets a bot into a named room and then loads the hub scene. DeliverMessages asks for the first
 * join once the session is connected. After that the failure callbacks carry on by themselves, a
 * failed join leading to a create and a failed create to another join, until the bot is in the
 * room or the attempts run out. The callbacks capture `this`, so the destructor has to remove
 * them.
 */
#include "app/bot_team.h"

#include "core/scene_loader.h"
#include "flow/game_network.h"
#include "platform/core/runtime.h"
#include "platform/net/net_session.h"

namespace sh::app {

namespace {
constexpr int kMaxAttempts = 12;
constexpr int kTeamSize = 4;
constexpr std::string_view kHubScene = "MultiplayerHub";
}  // namespace

BotTeam::BotTeam(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {
  if (NetSession* session = Session()) {
    joinFailed_ = session->onJoinRoomFailed.Add([this](NetErrorCode code, const std::string& message) {
      runtime_.Log().Info("Bot: no team {0} to join yet ({1}: {2}); making it", name_, static_cast<int>(code), message);
      Create();
    });
    // Two bots may both find no room and both try to make it; the one that comes second ends up
    // here and joins instead.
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
  // Only joins are counted. The 13th sets the error instead of asking, which breaks the chain of
  // callbacks.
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
  if (!session || hubOpened_ || !error_.empty() || !session->IsConnected()) return;
  if (!asked_) {
    asked_ = true;
    runtime_.Log().Info("Bot: looking for team {0}", name_);
    Join();
    return;
  }
  if (!session->InRoom()) return;
  hubOpened_ = true;
  runtime_.Log().Info("Bot: in team {0} as actor {1}; to the team's hub", name_, session->LocalPlayer().actorNumber);
  SceneLoader::LoadScene(runtime_, kHubScene);
}

}  // namespace sh::app
