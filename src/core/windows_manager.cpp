/*
 * Turns a window type into a live window and tracks it until it closes. Open loads the template,
 * copies it under the canvas, injects it, lists it and shows it; a failure before the listing
 * returns null and leaves the list unchanged.
 */
#include "core/windows_manager.h"

#include <algorithm>
#include <string>

#include "platform/assets/asset_store.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(WindowsManager) {
  SH_INJECT(injector);
  SH_INJECT(canvas);
}

Window* WindowsManager::Open(WindowType windowType, const std::any& data) {
  sh::Log& log = GetRuntime().Log();
  // WindowType::Hide, for example, gives "Windows/Hide".
  const std::string path = std::string(templateFolder) + std::string(NameOf(windowType));
  if (!canvas) {
    log.Error("WindowsManager '{0}': no canvas to open {1} on", Name(), path);
    return nullptr;
  }
  sh::AssetStore* assets = sh::AssetStore::Of(GetRuntime());
  const sh::GameObject* source = assets ? assets->Load<sh::GameObject>(path) : nullptr;
  if (!source) {
    log.Error("WindowsManager: no window template {0}", path);
    return nullptr;
  }
  sh::GameObject& copy = GetScene().Instantiate(*source, &canvas->GetTransform());
  Window* window = copy.GetComponent<Window>();
  if (!window) {
    log.Error("WindowsManager: the root of {0} has no Window", path);
    GetScene().Destroy(copy);
    return nullptr;
  }
  if (injector) {
    // Injection has to precede Show, whose overrides may use injected fields, and gives the window
    // the manager its Close reports to.
    injector->Inject(window);
  } else {
    log.Warning("WindowsManager '{0}': no Injector; {1} opens unfilled", Name(), path);
  }
  // Listed before Show, so a window that closes itself while being shown is found by Remove and
  // does not linger on the list.
  openedWindows_.emplace_back(window);
  window->Show(data);
  return window;
}

void WindowsManager::CLoseAll() {
  while (!openedWindows_.empty()) {
    sh::Ref<Window> first = openedWindows_.front();
    // The entry is dropped before the window is destroyed, because its OnDestroy calls Remove on
    // this same vector. Reading the front afresh each round keeps the loop valid if the list
    // changes meanwhile.
    openedWindows_.erase(openedWindows_.begin());
    if (first) GetScene().Destroy(first->GetGameObject());
  }
}

void WindowsManager::Remove(Window& window) {
  auto it = std::find_if(openedWindows_.begin(), openedWindows_.end(),
                         [&](const sh::Ref<Window>& open) { return open.Get() == &window; });
  if (it != openedWindows_.end()) openedWindows_.erase(it);
}
