#pragma once
// The notebook: left lying open in the ghost's room, it may receive the ghost's writing when a
// player asks for a sign. The host decides (TrySetSign) and every peer shows the same sign a second
// later, with the sound of a pen. It is closed while carried and lies open once dropped.

#include <vector>

#include "tools/tool_item.h"

class Note : public ToolItem {
  SH_CLASS(Note, ToolItem)

  // Authored.
  std::vector<sh::Ref<sh::GameObject>> signs;  // hidden at start
  sh::Ref<sh::GameObject> bookClose;
  sh::Ref<sh::GameObject> bookOpen;

  // Any sign shows.
  bool hasSign() const;
  std::string objectName() const override { return isLocked() ? "Note locked" : "Note"; }

  // Host only, and only for a ghost with the writing evidence: draws a sign and sends it to every
  // peer. Does not look at hasSign; the caller does.
  bool TrySetSign();
  // Remote call from the host: after 1 s the writing sound plays and the sign shows.
  void SyncSetSign(int signID);
  // Remote call: the open book shows when `isOpen`, the closed one otherwise.
  void SetNoteOpen(bool isOpen);

 protected:
  void Start() override;
  // Picked up or dropped on this peer: it tells every peer whether it lies open now.
  void OnTransformParentChanged() override;

 private:
  sh::Routine IShowSign(int signID);
};
