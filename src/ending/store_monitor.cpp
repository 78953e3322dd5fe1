/*
 * Opens the store window from an interactable monitor. OnInteract only triggers the networked
 * action; the window is opened in PerformLocalAction.
 */
#include "ending/store_monitor.h"

#include "core/windows_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(StoreMonitor) { SH_INJECT(windowsManager); }

void StoreMonitor::Awake() {
  NetworkedInteractableObject::Awake();
  // A manager found in the scene replaces the current reference; if none is found, the existing
  // one is kept.
  if (WindowsManager* found = GetScene().FindObjectOfType<WindowsManager>()) windowsManager = found;
}

void StoreMonitor::OnInteract() {
  GetRuntime().Log().Info("OnInteract called.");
  TriggerNetworkedAction();
}

void StoreMonitor::PerformLocalAction() {
  sh::Log& log = GetRuntime().Log();
  if (!windowsManager) {
    log.Error("WindowsManager is not assigned.");
    return;
  }
  log.Info("Opening StoreMonitorWindow window.");
  windowsManager->Open(WindowType::StoreMonitorWindow);
}
