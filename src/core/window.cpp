/*
 * Wires the close button and keeps the manager's list in step with the window's life. Close and
 * OnDestroy both call Remove, which ignores a window already taken off.
 */
#include "core/window.h"

#include "core/windows_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

SH_DESCRIBE(Window) {
  SH_INJECT(windowsManager);
  SH_FIELD(closeButton);
}

SH_DESCRIBE(PromptWindow) {}

void Window::Show(const std::any& data) {
  (void)data;
  if (closeButton) closeButton->onClick.Add(this, [this] { Close(); });
}

void Window::Close() {
  GetScene().Destroy(GetGameObject());
  if (windowsManager) windowsManager->Remove(*this);
}

void Window::OnDestroy() {
  if (windowsManager) windowsManager->Remove(*this);
}
