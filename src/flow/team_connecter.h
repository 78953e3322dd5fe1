#pragma once
// Makes and finds teams: rooms of at most four players named by a team code. Creating a team whose
// code is taken makes a fresh private one; joining at random when no team is open makes a new public
// one. It reports back through its four events (on the teams window's object), also for a request
// the session cannot send now, so that no loading message waits for an answer that never comes.

#include <cstdint>
#include <string>

#include "flow/subscriptions.h"
#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/random.h"
#include "platform/net/protocol.h"

namespace sh {
class NetSession;
}

class TeamConnecter : public sh::Behaviour {
  SH_CLASS(TeamConnecter, sh::Behaviour)

  static constexpr std::int32_t maxPlayers = 4;

  sh::Event<std::int16_t, const std::string&> OnTeamCreatingFailed;
  sh::Event<const std::string&> OnTeamCreated;
  sh::Event<std::int16_t, const std::string&> OnJoinToTeamFailed;
  sh::Event<const std::string&> OnJoinToTeam;

  // A room named by a new team code: open, at most four players, public or private.
  void CreateTeam(bool isPublic);
  // Joins a random open public room.
  void Connect();
  // Joins the room named `code`.
  void ConnectByCode(const std::string& code);
  // The next codes come from this seed instead of a fresh one (tests and bots foresee them).
  void SeedCodes(std::uint32_t seed) { codes_.InitState(seed); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CreatingFailed(sh::NetErrorCode code, const std::string& message);
  void RandomJoinFailed(sh::NetErrorCode code, const std::string& message);
  // A request the session would not even send: reported like the service's own refusals.
  void Refused(sh::Event<std::int16_t, const std::string&>& failed, const std::string& what);

  sh::NetSession* session_ = nullptr;
  sh::Random codes_{0};
  Subscriptions subscriptions_;
};
