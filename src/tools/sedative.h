#pragma once
// The sedative: drinking it lowers the ghost's fear by 40 (on the host) and the bottle leaves the
// hand a second later. With its one dose gone it stays locked.

#include "tools/tool_item.h"

class Sedative : public ToolItem {
  SH_CLASS(Sedative, ToolItem)

  // Authored.
  bool isAdItem = false;               // an ad item stays locked
  sh::Ref<sh::GameObject> lockObject;  // authored; not used
  int usageCount = 1;

  static constexpr int kFearChange = -40;

  bool isLocked() const override { return usageCount <= 0 || isAdItem; }
  std::string objectName() const override { return isLocked() ? "Sedative locked" : "Sedative"; }

  // Remote call of every peer: drinks a dose while one is left.
  void Use() override;

 private:
  sh::Routine IUse();
};
