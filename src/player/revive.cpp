/*
 * Binds one button for the window's lifetime; a press takes the window off the manager's list,
 * then destroys its object.
 */
#include "player/revive.h"

#include "core/windows_manager.h"
#include "platform/core/scene.h"

SH_DESCRIBE(Revive) { SH_FIELD(reviveButton); }

void Revive::Awake() {
  if (reviveButton) reviveButton->onClick.AddListener(this, &Revive::OnRevive);
}

void Revive::OnRevive() {
  if (windowsManager) windowsManager->Remove(*this);
  GetScene().Destroy(GetGameObject());
}

void Revive::OnDestroy() {
  // Undoes Awake's binding, so the button keeps no listener for a destroyed window.
  if (reviveButton) reviveButton->onClick.RemoveListener(this, &Revive::OnRevive);
  Window::OnDestroy();
}
