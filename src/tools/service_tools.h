#pragma once
// Two service tools that drive the ghost directly, for testing a mission by hand: the death button
// kills the ghost, the state button switches it between its exorcism and its pre-hunt.

#include "tools/tool_item.h"

class Ghost;
class GhostSync;

class DeathButtonTool : public ToolItem {
  SH_CLASS(DeathButtonTool, ToolItem)

  sh::Ref<GhostSync> ghostSync;  // found at start

  void SyncUse() override;
  // Remote call of every peer; the host kills the ghost.
  void Use() override;

 protected:
  void Start() override;
};

class StateButtonChanger : public ToolItem {
  SH_CLASS(StateButtonChanger, ToolItem)

  sh::Ref<Ghost> ghost;  // found at start
  bool isFirstPress = true;
  float cooldownTime = 3.f;
  float lastPressTime = -1.f;

  // Presses within the cool-down of this peer's last press are ignored; only the host's is sent.
  void SyncUse() override;
  // Remote call of every peer: exorcism on the first press, pre-hunt on the next, and so on.
  void Use() override;

 protected:
  void Start() override;
};
