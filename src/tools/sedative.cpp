/*
 * Spends a dose, calms the ghost on the host and gives up the bottle after a pause.
 */
#include "tools/sedative.h"

#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"

SH_DESCRIBE(Sedative) {
  SH_FIELD(isAdItem);
  SH_FIELD(lockObject);
  SH_FIELD(usageCount);
}

void Sedative::Use() {
  if (usageCount > 0) StartRoutine(IUse());
}

sh::Routine Sedative::IUse() {
  // Counted down before the wait, so with one dose a Use during that second finds none left.
  --usageCount;
  if (IsHost()) {
    // The ghost whose body is the scene's ghost presenter.
    GhostPresenter* presenter = Presenter();
    if (Ghost* ghost = presenter ? presenter->GetComponentInParent<Ghost>(true) : nullptr) ghost->ChangeFear(kFearChange);
  }
  PlayToolSound(Sound::Drinking);
  co_await sh::WaitRealSeconds(1.f);
  ForceDrop();
}
