#pragma once
// The notebook: left lying open in the ghost's room, it may receive the ghost's writing when a
// player asks for a sign. The host decides (TrySetSign) and every peer shows the same sign a second
// later.

#include <vector>

#include "tools/tool_item.h"

class Note : public ToolItem {
  SH_CLASS(Note, ToolItem)

  // Authored.
  std::vector<sh::Ref<sh::GameObject>> signs;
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

 protected:
  void Start() override;

 private:
  sh::Routine IShowSign(int signID);
};
