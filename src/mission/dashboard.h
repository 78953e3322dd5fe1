#pragma once
// The journal window: tabbed pages (it opens on the second, the investigation), filled from the
// mission's collector on every opening and written back to it when it closes. Private to its
// player: nothing here goes to other peers.

#include <any>
#include <vector>

#include "core/injector.h"
#include "core/window.h"
#include "platform/ui/button.h"

class GameDataCollector;
class ObjectsInfoGenerator;
class SaveManager;
class TasksManager;

class Dashboard : public Window {
  SH_CLASS(Dashboard, Window)

  // Injected.
  Injection::Injector* injector = nullptr;
  sh::Ref<GameDataCollector> gameDataCollector;
  SaveManager* saveManager = nullptr;  // held for the journal's later pages
  // Authored; the highlights and panels run parallel to the tab buttons.
  std::vector<sh::Ref<sh::Button>> navigationButtons;
  std::vector<sh::Ref<sh::GameObject>> highlightedButtons;
  std::vector<sh::Ref<sh::GameObject>> executivePanels;
  sh::Ref<TasksManager> tasksManager;
  std::vector<sh::Ref<ObjectsInfoGenerator>> objectsInfoGenerators;

  void Show(const std::any& data) override;
  // Shows tab `buttonID`'s page and highlight and hides the others.
  void ExecuteButtonClick(int buttonID);
  // Writes the marks and the chosen ghost back to the collector, then closes.
  void Close() override;
  // The window's close control (the tutorial's guide unlocks it last).
  sh::Button* CloseControl() const { return closeButton.Get(); }
};
