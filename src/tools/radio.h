#pragma once
// The radio: switched on it hisses (its own clip, while music is on) and may carry the ghost's reply
// to a player's request for a sign. The host decides (TryReply); every peer whose radio is on and
// not still replying plays the same reply, then waits the host's cool-down before the next one.

#include "tools/tool_item.h"

class Radio : public ToolItem {
  SH_CLASS(Radio, ToolItem)

  // Authored.
  sh::Ref<sh::GameObject> panel;   // the lit display, shown while on
  sh::Ref<sh::GameObject> answer;  // the display's reply light, shown while a reply plays

  bool canGetReply = true;  // false while a reply and its cool-down run

  std::string objectName() const override { return isLocked() ? "Radio locked" : "Radio"; }

  // Remote call of every peer: switches the radio on or off.
  void Use() override;
  // Host only, radio on, ghost with the radio evidence: draws a reply and a cool-down (3 to 6 s)
  // and sends them to every peer.
  bool TryReply();
  // Remote call from the host; dropped while this peer's radio is off or still replying.
  void SyncGhostReply(int replyID, int coolDown);

 protected:
  void Start() override;

 private:
  sh::Routine IReply(int replyID, int coolDown);
};
