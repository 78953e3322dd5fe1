#pragma once
// The thermometer: its reading refreshes every second on every peer, whether it is on or off, held
// or lying. The range comes from where it is (the usual one; near the ghost, the ghost's one, or the
// clue's one when the ghost has the temperature evidence); the host draws the value and every peer
// shows it. The display shows only while the thermometer is on.

#include "tools/tool_item.h"

class SegmentDisplay;

class Termometr : public ToolItem {
  SH_CLASS(Termometr, ToolItem)

  // A range of readings in degrees, both ends included.
  struct TempRange {
    SH_RECORD(TempRange)
    int min = 0;
    int max = 0;
  };

  // Authored.
  TempRange usualTemp{14, 19};
  TempRange ghostTemp{3, 8};
  TempRange clueTemp{-6, -1};
  float checkRadius = 3.f;
  sh::Ref<SegmentDisplay> text;  // the reading, "0.0"
  sh::Ref<sh::GameObject> panel;
  sh::Ref<sh::AudioClip> useClip;  // authored; not played

  std::string objectName() const override { return isLocked() ? "Termometr locked" : "Termometr"; }

  // Remote call of every peer: switches the display.
  void Use() override;
  // Remote call from the host: shows the reading with one decimal.
  void SyncSetTempValue(float value);

  // The range for the thermometer where it stands now.
  const TempRange& CurrentRange();

 protected:
  void Start() override;

 private:
  sh::Routine IUpdate();
};
