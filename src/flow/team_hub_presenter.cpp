/*
 * Passes the room's comings and goings on to the hub window and carries the leader's start to
 * every peer. StartGame does not load the scene itself: it sends LoadLevel, and each peer checks
 * the call, seeds its generator and changes scene on its own. The leader is recognised by actor
 * number, both for the start and when someone leaves. When the leader goes, the remaining peers
 * leave too.
 */
#include "flow/team_hub_presenter.h"

#include "core/scene_loader.h"
#include "flow/game_network.h"
#include "flow/room_names.h"
#include "platform/core/runtime.h"

SH_DESCRIBE(TeamHubPresenter) { SH_METHOD(LoadLevel); }

// Asked for at each use and not kept, so a session that ends while the hub is open leaves no stale
// pointer here.
sh::NetSession* TeamHubPresenter::Session() const { return GameNetwork::SessionOf(GetRuntime()); }

void TeamHubPresenter::Awake() {
  sh::NetSession* session = Session();
  if (!session) {
    GetRuntime().Log().Error("TeamHubPresenter '{0}': no multiplayer session", Name());
    return;
  }
  const auto bound = GameNetwork::StillBound(GetRuntime(), *session);
  subscriptions_.Add(
      session->onPlayerEntered, this, [this](const sh::NetPlayer& p) { OnPlayerConected.Raise(p); }, bound);
  subscriptions_.Add(session->onPlayerLeft, this, [this](const sh::NetPlayer& p) { PlayerLeft(p); }, bound);
}

void TeamHubPresenter::Start() {
  // Remote calls find their counterpart by view id, so every peer has to set the same number
  // before a start is sent.
  if (sh::NetView* view = View()) view->SetViewId(hubViewId);
}

void TeamHubPresenter::OnDestroy() { subscriptions_.Clear(); }

std::vector<sh::NetPlayer> TeamHubPresenter::players() const {
  const sh::NetSession* session = Session();
  // Players are read just inside a room; otherwise callers get an empty list and need no null
  // check.
  return session && session->InRoom() ? session->Players() : std::vector<sh::NetPlayer>{};
}

bool TeamHubPresenter::isLeader() const {
  const sh::NetSession* session = Session();
  return session && session->InRoom() && session->LocalPlayer().actorNumber == leaderActor;
}

void TeamHubPresenter::StartGame(const std::string& levelName) {
  sh::NetSession* session = Session();
  if (!session || !session->InRoom()) {
    GetRuntime().Log().Warning("TeamHubPresenter: not in a team's room; nothing to start");
    return;
  }
  // The room is hidden and closed before the call goes out, so that nobody is let in once the team
  // is on its way to the mission.
  session->SetRoomVisible(false);
  session->SetRoomOpen(false);
  // The target includes the sender, and the leader's own game depends on that to load the mission.
  Rpc(&TeamHubPresenter::LoadLevel, sh::NetTarget::All, levelName);
}

void TeamHubPresenter::LeaveTeam() {
  sh::NetSession* session = Session();
  if (!session || !session->LeaveRoom())
    GetRuntime().Log().Warning("TeamHubPresenter: not in a team's room; nothing to leave");
}

void TeamHubPresenter::PlayerLeft(const sh::NetPlayer& player) {
  // When actor 3 leaves, the window is told and the team stays. When actor 1 leaves, nobody can
  // start a mission any more, so this peer leaves as well.
  if (player.actorNumber != leaderActor) {
    OnPlayerDisconected.Raise(player);
    return;
  }
  GetRuntime().Log().Info("TeamHubPresenter: the team's leader left; leaving the room too");
  LeaveTeam();
  // Raised after the request to leave, and also if that request was refused, so the window closes
  // the team view either way.
  OnRoomClosing.Raise();
}

void TeamHubPresenter::LoadLevel(std::string levelName, const sh::CallInfo& call) {
  sh::Log& log = GetRuntime().Log();
  // Checked by the receiver, because any peer in the room could send this call. The sender's
  // number comes with the call, not from its arguments.
  if (call.senderActor != leaderActor) {
    log.Warning("LoadLevel from actor {0} refused: only the team's leader starts a mission", call.senderActor);
    return;
  }
  // The name arrives over the network, so it must match the one allowed scene exactly before
  // anything is loaded.
  if (levelName != missionScene) {
    log.Warning("LoadLevel refused: \"{0}\" is not a mission", levelName);
    return;
  }
  const sh::NetSession* session = Session();
  const std::optional<sh::NetRoomInfo> room = session ? session->CurrentRoom() : std::nullopt;
  const std::string roomName = room ? room->name : std::string();
  const std::uint32_t seed = RoomNames::SeedOf(roomName);
  // Seeded before the load, so the mission's first draws already start from the shared seed. A
  // draw made on one peer alone between here and those draws would put it out of step with the
  // others.
  GetRuntime().Random().InitState(seed);
  log.Info("LoadLevel {0}: the generator is seeded with {1} from room {2}", levelName, seed,
           roomName);
  SceneLoader::LoadScene(GetRuntime(), levelName);
}
