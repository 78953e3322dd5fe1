/*
 * Opens the camera configuration window in two steps. OnInteract only triggers the networked
 * action inherited from the base, and PerformLocalAction does the opening.
 */
#include "ending/config_monitor.h"

#include "core/windows_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(ConfigMonitor) { SH_INJECT(windowsManager); }

void ConfigMonitor::Awake() {
  NetworkedInteractableObject::Awake();
  // A manager found in the scene replaces the current one; when none is found, the field keeps its
  // value.
  if (WindowsManager* found = GetScene().FindObjectOfType<WindowsManager>()) windowsManager = found;
}

void ConfigMonitor::OnInteract() {
  GetRuntime().Log().Info("OnInteract called.");
  TriggerNetworkedAction();
}

void ConfigMonitor::PerformLocalAction() {
  sh::Log& log = GetRuntime().Log();
  if (!windowsManager) {
    log.Error("WindowsManager is not assigned.");
    return;
  }
  log.Info("Opening CameraConfig window.");
  windowsManager->Open(WindowType::CameraConfig);
}
