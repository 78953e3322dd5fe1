/*
 * Burns once per item: isUsed is set as the routine starts and is not cleared here, so later uses
 * do nothing.
 */
#include "tools/incense.h"

#include "platform/render/particle_system.h"

SH_DESCRIBE(Incense) {
  SH_FIELD(radius);
  SH_FIELD(smoke);
}

void Incense::Start() {
  if (smoke) smoke->Stop(true);
  ToolItem::Start();
}

void Incense::Use() {
  if (!isUsed) StartRoutine(ISmoke());
}

sh::Routine Incense::ISmoke() {
  isUsed = true;
  isActive = true;
  if (smoke) smoke->Play();
  // Real seconds: 5 burning plus 1 more before the drop.
  co_await sh::WaitRealSeconds(kBurnSeconds);
  if (smoke) smoke->Stop();
  isActive = false;
  co_await sh::WaitRealSeconds(1.f);
  ForceDrop();
}
