#pragma once
// The EMF reader. This part holds its broken state: the ghost's disturbance zone (and its idle
// state, which repairs it) set it on the host, and every peer applies the same state and needle.

#include "tools/tool_item.h"

class RoomManager;

class EMFReader : public ToolItem {
  SH_CLASS(EMFReader, ToolItem)

  sh::Ref<RoomManager> roomManager;  // injected

  // Authored.
  sh::Ref<sh::Transform> arrow;

  bool isBroken = false;

  bool isLocked() const override { return _isLocked || isBroken; }
  std::string objectName() const override;

  // Sends the broken state with a needle angle drawn from -40 to 34 degrees to every peer.
  void SetBrokenStatus(bool broken);
  // Remote call of every peer.
  void SyncSetBrokenStatus(bool broken, int randomAngle);
};
