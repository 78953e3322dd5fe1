#include "player/player_behaviour.h"

#include "ghost/screamer_scene.h"
#include "location/room_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/core/runtime.h"

SH_DESCRIBE(PlayerBehaviour) {
  SH_INJECT(injector);
  SH_INJECT(roomManager);
  SH_FIELD(camera);
  SH_METHOD(OnSyncSaidPhrase);
  SH_METHOD(SaidPhraseToMasterGhost);
}

void PlayerBehaviour::Start() { StartRoutine(IStart()); }

sh::Routine PlayerBehaviour::IStart() {
  co_await sh::NextFrame();
  if (IsMine()) co_return;
  // A remote copy shows the player to others; its eyes and HUD belong to its owner's peer.
  if (camera) GetScene().Destroy(*camera);
  for (sh::Canvas* canvas : GetComponentsInChildren<sh::Canvas>(true)) GetScene().Destroy(canvas->GetGameObject());
}

void PlayerBehaviour::OnLocalPlayerSaidPhrase(Phrase phrase) {
  sh::NetView* view = View();
  if (!view) return;
  Rpc(&PlayerBehaviour::OnSyncSaidPhrase, sh::NetTarget::All, phrase, view->ViewId());
}

bool PlayerBehaviour::SentByOwner(const sh::CallInfo& call, const char* what) const {
  const sh::NetView* view = View();
  if (view && call.senderActor == view->OwnerActor()) return true;
  GetRuntime().Log().Warning("{0} on '{1}' dropped: actor {2} does not own this player", what, Name(),
                             call.senderActor);
  return false;
}

void PlayerBehaviour::OnSyncSaidPhrase(Phrase phrase, int playerViewID, const sh::CallInfo& call) {
  PlayerBehaviour* speaker = nullptr;
  for (PlayerBehaviour* player : GetScene().FindObjectsOfType<PlayerBehaviour>()) {
    if (player->View() && player->View()->ViewId() == playerViewID) speaker = player;
  }
  if (!speaker || !speaker->SentByOwner(call, "OnSyncSaidPhrase")) return;
  if (speaker->IsMine()) speaker->Rpc(&PlayerBehaviour::SaidPhraseToMasterGhost, sh::NetTarget::Host, phrase);
}

void PlayerBehaviour::SaidPhraseToMasterGhost(Phrase phrase, const sh::CallInfo& call) {
  if (!IsHost() || !SentByOwner(call, "SaidPhraseToMasterGhost")) return;
  onPlayerSaidPhrase.Raise(phrase, GetTransform().Position());
}

// ---- Minimal seams the ghost calls (the player's own work completes them)

void PlayerBehaviour::TryDoPanic() {
  if (isDead || !roomManager || !roomManager->IsInHouse(GetTransform().Position())) return;
  panicking_ = true;
}

void PlayerBehaviour::StopPanic() { panicking_ = false; }

void PlayerBehaviour::LocalDeath() {
  panicking_ = false;
  ScreamerScene* screamer = GetScene().FindObjectOfType<ScreamerScene>();
  if (!screamer) {
    GetRuntime().Log().Error("PlayerBehaviour '{0}': there is no ScreamerScene for the dying screen", Name());
    return;
  }
  screamer->Screamer();
}

void PlayerBehaviour::SyncDeath() {
  StopAllRoutines();
  GetRuntime().Log().Info("Player '{0}' died; the corpse stays where it fell", Name());
}
