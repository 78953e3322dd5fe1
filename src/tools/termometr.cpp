/*
 * Shows a temperature that depends on how near the ghost is. IUpdate starts with the tool and
 * loops for good: once a second the host draws a value from CurrentRange and sends it to
 * SyncSetTempValue on every peer. Use affects only the panel, never the loop.
 */
#include "tools/termometr.h"

#include <cstdio>

#include "ghost/ghost_presenter.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "tools/segment_display.h"

SH_DESCRIBE(Termometr::TempRange) {
  SH_FIELD(min);
  SH_FIELD(max);
}

SH_DESCRIBE(Termometr) {
  SH_FIELD(usualTemp);
  SH_FIELD(ghostTemp);
  SH_FIELD(clueTemp);
  SH_FIELD(checkRadius);
  SH_FIELD(text);
  SH_FIELD(panel);
  SH_FIELD(useClip);
  SH_HOST_METHOD(SyncSetTempValue);
}

void Termometr::Start() {
  ToolItem::Start();
  if (panel) panel->SetActive(isUsed);
  StartRoutine(IUpdate());
}

void Termometr::Use() {
  isUsed = !isUsed;
  if (panel) panel->SetActive(isUsed);
  PlayToolSound(Sound::ToolSwitch);
}

void Termometr::SyncSetTempValue(float value) {
  if (!text) return;
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.1f", static_cast<double>(value));
  text->SetText(shown);
}

const Termometr::TempRange& Termometr::CurrentRange() {
  GhostPresenter* presenter = Presenter();
  if (!presenter) return usualTemp;
  const float distance = glm::distance(GetTransform().Position(), presenter->GetTransform().Position());
  // A ghost exactly checkRadius away still counts as near.
  if (distance > checkRadius) return usualTemp;
  return ghostHasEvidence() ? clueTemp : ghostTemp;
}

sh::Routine Termometr::IUpdate() {
  while (true) {
    co_await sh::WaitSeconds(1.f);
    const TempRange& range = CurrentRange();
    // Tested on every pass, not once at the start, so a peer that becomes host later begins to
    // draw.
    if (!IsHost()) continue;
    // The whole-number limits are cast to float so that the draw can fall between them: 16.37 out
    // of 14 to 19 reads "16.4".
    const float value = GetRuntime().Random().RangeInclusive(static_cast<float>(range.min), static_cast<float>(range.max));
    Rpc(&Termometr::SyncSetTempValue, sh::NetTarget::All, value);
  }
}
