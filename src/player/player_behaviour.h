#pragma once
// The player actor: one networked player object per peer, spawned by the mission bootstrap, with a
// copy of every player on every peer. This part holds what the ghost and the mission start use:
// the death flag, the way a phrase reaches the ghost on the host, and the stripping of remote
// copies (their camera and HUD go). The skin, the HUD, panic and death are still to come.

#include <glm/vec3.hpp>

#include "core/game_types.h"
#include "core/injector.h"
#include "platform/core/event.h"
#include "platform/netview/net_behaviour.h"

class RoomManager;

class PlayerBehaviour : public sh::NetBehaviour {
  SH_CLASS(PlayerBehaviour, sh::NetBehaviour)

  // Injected.
  Injection::Injector* injector = nullptr;
  sh::Ref<RoomManager> roomManager;

  // Raised on the host when this player said a phrase, with the player's position then.
  sh::Event<Phrase, glm::vec3> onPlayerSaidPhrase;

  // Authored: the first-person camera object (removed on remote copies).
  sh::Ref<sh::GameObject> camera;

  bool isDead = false;

  // The local player's phrase button: every peer hears it, the host's ghost gets it.
  void OnLocalPlayerSaidPhrase(Phrase phrase);

  // Remote calls. Both are refused unless the sender owns the speaking player.
  void OnSyncSaidPhrase(Phrase phrase, int playerViewID, const sh::CallInfo& call);
  void SaidPhraseToMasterGhost(Phrase phrase, const sh::CallInfo& call);

 // ---- Minimal seams the ghost calls until the player's own work completes them: panic is a flag
 // (the HUD's effect comes with the HUD), the owner's death plays the dying screen, and a remote
 // copy's death stops its routines (the corpse comes with the skin).
 public:
  // A living player in the house starts panicking.
  void TryDoPanic();
  void StopPanic();
  bool isPanicking() const { return panicking_; }
  // The ghost killed this player, on the player's own peer: the jump scare.
  void LocalDeath();
  // The ghost killed this player, on every other peer.
  void SyncDeath();

 private:
  bool panicking_ = false;
  // ---- end of the minimal seams

 protected:
  void Start() override;

 private:
  sh::Routine IStart();
  bool SentByOwner(const sh::CallInfo& call, const char* what) const;
};
