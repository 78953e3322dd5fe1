#pragma once
// The base of every tool a player carries. Each tool reveals one kind of evidence and asks the
// ghost's body whether the ghost leaves it before showing any. Tools are not spawned over the
// network: every peer lays out the same starting tools with the same view ids (15 and up), so a
// view id names the same tool everywhere.
//
// This holds what the ghost and the mission start use; pick-up, drop and the HUD's hooks come with
// the inventory.

#include <string>

#include "core/game_types.h"
#include "platform/audio/audio_source.h"
#include "platform/netview/net_behaviour.h"

class GhostPresenter;

class ToolItem : public sh::NetBehaviour {
  SH_CLASS(ToolItem, sh::NetBehaviour)

  // Authored.
  EvidenceType targetEvidence = EvidenceType::EMFReader;

  sh::Ref<sh::AudioSource> audioSource;
  sh::Ref<GhostPresenter> ghostPresenter;
  bool isUsed = false;

  EvidenceType toolEvidence() const { return targetEvidence; }
  // The current ghost's profile lists this tool's evidence.
  bool ghostHasEvidence();
  virtual bool isLocked() const { return _isLocked; }
  virtual std::string objectName() const { return {}; }
  void SetLock(bool isLocked) { _isLocked = isLocked; }

 protected:
  // Takes the tool's audio source (fully positional) and the scene's ghost presenter.
  void Start() override;

  bool _isLocked = false;

 private:
  GhostPresenter* Presenter();
};
