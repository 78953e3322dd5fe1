// PlayerBehaviour: the three hops of a phrase. The speaker's peer sends it to every peer; each peer
// hears it at the speaker's head, except the speaker's own, which plays it through its camera and
// forwards it to the host; the host hands it to the ghost with the speaker's position there.
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "player/phrase_container.h"
#include "player/player_behaviour.h"

void PlayerBehaviour::OnLocalPlayerSaidPhrase(Phrase phrase) {
  sh::NetView* view = View();
  if (!view) return;
  Rpc(&PlayerBehaviour::OnSyncSaidPhrase, sh::NetTarget::All, phrase, view->ViewId());
}

void PlayerBehaviour::OnSyncSaidPhrase(Phrase phrase, int playerViewID, const sh::CallInfo& call) {
  PlayerBehaviour* speaker = nullptr;
  for (PlayerBehaviour* player : GetScene().FindObjectsOfType<PlayerBehaviour>()) {
    if (player->View() && player->View()->ViewId() == playerViewID) speaker = player;
  }
  if (!speaker || !speaker->SentByOwner(call, "OnSyncSaidPhrase")) return;
  if (!speaker->IsMine()) {
    SyncSayPhrase(*speaker, phrase);
    return;
  }
  if (speaker->phraseContainer) {
    speaker->phraseContainer->LocalSayPhrase(phrase);
  } else {
    GetRuntime().Log().Warning("PlayerBehaviour '{0}' has no phrase container; its own phrase is not heard", Name());
  }
  speaker->Rpc(&PlayerBehaviour::SaidPhraseToMasterGhost, sh::NetTarget::Host, phrase);
}

void PlayerBehaviour::SaidPhraseToMasterGhost(Phrase phrase, const sh::CallInfo& call) {
  if (!IsHost() || !SentByOwner(call, "SaidPhraseToMasterGhost")) return;
  onPlayerSaidPhrase.Raise(phrase, GetTransform().Position());
}

void PlayerBehaviour::SyncSayPhrase(PlayerBehaviour& player, Phrase phrase) {
  if (!player.syncAudioSource) {
    GetRuntime().Log().Warning("PlayerBehaviour '{0}' has no voice at a skin's head; {1} is not heard", player.Name(),
                               phrase);
    return;
  }
  if (sh::AudioClip* clip = LoadPhraseClip(GetRuntime(), player.playerSex(), phrase)) {
    player.syncAudioSource->PlayOneShot(clip);
  }
}

bool PlayerBehaviour::SentByOwner(const sh::CallInfo& call, const char* what) const {
  const sh::NetView* view = View();
  if (view && call.senderActor == view->OwnerActor()) return true;
  GetRuntime().Log().Warning("{0} on '{1}' dropped: actor {2} does not own this player", what, Name(),
                             call.senderActor);
  return false;
}
