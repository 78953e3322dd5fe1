#pragma once
// The base of every tool a player carries. Each tool has a name shown while a player aims at it, a
// lock flag, an on/off state (`isUsed`) and the one kind of evidence it can reveal, which it asks
// the ghost's body about before showing any. Tools are not spawned over the network at mission
// start: every peer lays out the same starting tools with the same view ids (15 and up), so a view
// id names the same tool everywhere.
//
// There is no authority over a tool: the peer that acts sends the call to every peer, itself
// included, and each applies it to its own copy. A tool object carries, besides its tool class, an
// audio source, a NetView, a transform synchroniser and a collider; while it lies free after a
// drop it has a rigid body.

#include <string>

#include "core/game_types.h"
#include "platform/audio/audio_source.h"
#include "platform/netview/net_behaviour.h"

class GhostPresenter;
class Inventory;
class PlayerBehaviour;

class ToolItem : public sh::NetBehaviour {
  SH_CLASS(ToolItem, sh::NetBehaviour)

  // Authored.
  EvidenceType targetEvidence = EvidenceType::EMFReader;

  sh::Ref<sh::AudioSource> audioSource;     // the tool's own, fully positional
  sh::Ref<GhostPresenter> ghostPresenter;   // the scene's ghost body
  bool isUsed = false;                      // on/off or used; written by the tool classes
  sh::Ref<sh::Transform> transform;         // cached at start

  EvidenceType toolEvidence() const { return targetEvidence; }
  // The current ghost's profile lists this tool's evidence.
  bool ghostHasEvidence();

  // A locked tool cannot be picked up.
  virtual bool isLocked() const { return _isLocked; }
  // The text shown while a player aims at the tool.
  virtual std::string objectName() const { return {}; }
  void SetLock(bool isLocked) { _isLocked = isLocked; }

  // The use button of the peer whose player holds the tool: every peer runs Use.
  virtual void SyncUse();
  // Remote call of every peer: the effect of using the tool. The base toggles isUsed.
  virtual void Use();
  // On the picking peer, right after it sent the pick-up.
  virtual void OnTaken() {}

  // The tool leaves the hand that holds it, on every peer, through the holder's ordinary drop.
  void ForceDrop();
  // Remote call: only the holder's own peer (the one with the holder's HUD) drops; a tool nobody
  // holds stays where it is.
  void ForceDropAndUpdateUI();

  // The player whose hand holds this tool (found among its parents), or null while it lies free.
  PlayerBehaviour* Holder() const;
  // Held by this peer's own player.
  bool HeldByLocalPlayer() const;

 protected:
  // Takes the tool's audio source (fully positional), its transform and the scene's ghost body.
  void Start() override;
  // Plays a named game sound once on the tool's source, through the audio manager.
  void PlayToolSound(Sound sound);

  // The scene's ghost body, looked up again while it has not been found yet.
  GhostPresenter* Presenter();

  bool _isLocked = false;
};
