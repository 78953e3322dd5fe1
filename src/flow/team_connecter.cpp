/*
 * Turns team requests into session calls and the session's answers into this behaviour's own
 * events. Each request has two ways to fail: the session declines to send it, which Refused
 * reports at once, or the service answers with an error, which arrives through the listeners added
 * in Awake. Two of those errors lead on to a new CreateTeam call instead of ending there. Codes
 * come from a private generator, apart from the runtime's shared one.
 */
#include "flow/team_connecter.h"

#include "flow/game_network.h"
#include "flow/room_names.h"
#include "platform/core/runtime.h"

SH_DESCRIBE(TeamConnecter) {}

namespace {
// The events carry the error code as a 16-bit integer, so the enum is converted in this one place.
std::int16_t Wire(sh::NetErrorCode code) { return static_cast<std::int16_t>(code); }
}  // namespace

void TeamConnecter::Awake() {
  // Replaces the generator's initial seed of 0, with which every game would draw the same codes. A
  // seed given through SeedCodes has to come after this, or it is overwritten.
  codes_.InitState(RoomNames::FreshSeed());
  session_ = GameNetwork::SessionOf(GetRuntime());
  if (!session_) {
    GetRuntime().Log().Error("TeamConnecter: no multiplayer session in this game");
    return;
  }
  // Goes with every subscription below, so that clearing them does not touch the events of a
  // session that is already gone.
  const auto bound = GameNetwork::StillBound(GetRuntime(), *session_);
  subscriptions_.Add(
      session_->onRoomCreated, this, [this](const std::string& name) { OnTeamCreated.Raise(name); }, bound);
  subscriptions_.Add(
      session_->onRoomJoined, this, [this](const std::string& name) { OnJoinToTeam.Raise(name); }, bound);
  subscriptions_.Add(
      session_->onJoinRoomFailed, this,
      [this](sh::NetErrorCode code, const std::string& message) { OnJoinToTeamFailed.Raise(Wire(code), message); },
      bound);
  subscriptions_.Add(
      session_->onCreateRoomFailed, this,
      [this](sh::NetErrorCode code, const std::string& message) { CreatingFailed(code, message); }, bound);
  subscriptions_.Add(
      session_->onJoinRandomFailed, this,
      [this](sh::NetErrorCode code, const std::string& message) { RandomJoinFailed(code, message); }, bound);
}

void TeamConnecter::OnDestroy() { subscriptions_.Clear(); }

void TeamConnecter::CreateTeam(bool isPublic) {
  if (!session_) return;
  sh::RoomOptions options;
  options.maxPlayers = maxPlayers;
  options.open = true;
  options.visible = isPublic;
  const std::string code = RoomNames::MakeTeamCode(codes_);
  // The result tells just whether the request went out. Success or a taken name comes later,
  // through onRoomCreated or onCreateRoomFailed.
  if (!session_->CreateRoom(code, options)) Refused(OnTeamCreatingFailed, "create team " + code);
}

void TeamConnecter::Connect() {
  if (session_ && !session_->JoinRandomRoom()) Refused(OnJoinToTeamFailed, "join a random team");
}

void TeamConnecter::ConnectByCode(const std::string& code) {
  if (session_ && !session_->JoinRoom(code)) Refused(OnJoinToTeamFailed, "join team " + code);
}

void TeamConnecter::Refused(sh::Event<std::int16_t, const std::string&>& failed, const std::string& what) {
  const std::string message = "Cannot " + what + " now: not connected, or already in or entering a room.";
  GetRuntime().Log().Warning("TeamConnecter: {0}", message);
  failed.Raise(Wire(sh::NetErrorCode::NotAllowed), message);
}

void TeamConnecter::CreatingFailed(sh::NetErrorCode code, const std::string& message) {
  if (code == sh::NetErrorCode::NameTaken) {
    GetRuntime().Log().Info("TeamConnecter: the code is taken; making a private team with a new one");
    // Draws the next code from the same generator. If that one is taken too, the failure comes
    // back here and another is tried.
    CreateTeam(false);
    return;
  }
  OnTeamCreatingFailed.Raise(Wire(code), message);
}

void TeamConnecter::RandomJoinFailed(sh::NetErrorCode code, const std::string& message) {
  // Raised before the new team is requested, so listeners hear of the failed join first and of the
  // created team afterwards. They should not take NoRandomMatch as the end of the attempt.
  OnJoinToTeamFailed.Raise(Wire(code), message);
  if (code == sh::NetErrorCode::NoRandomMatch) CreateTeam(true);
}
