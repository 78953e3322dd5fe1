/*
 * Connects the journal's tabs to their pages and carries the player's conclusions back to the
 * collector. Show hooks up the buttons, opens the page at index 1 and starts the tasks page. While
 * the window is open the marks live in that page's slots; Close reads them into the collector
 * before the window goes.
 */
#include "mission/dashboard.h"

#include "mission/evidence_slot.h"
#include "mission/game_data_collector.h"
#include "mission/ghost_slot.h"
#include "mission/objects_info_generator.h"
#include "mission/tasks_manager.h"
#include "persistence/save_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(Dashboard) {
  SH_INJECT(injector);
  SH_INJECT(gameDataCollector);
  SH_INJECT(saveManager);
  SH_FIELD(navigationButtons);
  SH_FIELD(highlightedButtons);
  SH_FIELD(executivePanels);
  SH_FIELD(tasksManager);
  SH_FIELD(objectsInfoGenerators);
}

void Dashboard::Show(const std::any& data) {
  Window::Show(data);
  for (std::size_t i = 0; i < navigationButtons.size(); ++i) {
    if (!navigationButtons[i]) continue;
    const int index = static_cast<int>(i);
    // The index is captured by value, so each button keeps its own tab number after the loop moves
    // on.
    navigationButtons[i]->onClick.Add(this, [this, index] { ExecuteButtonClick(index); });
  }
  ExecuteButtonClick(1);
  if (!tasksManager) {
    GetRuntime().Log().Error("Dashboard '{0}' has no tasks page", Name());
    return;
  }
  // Injection comes before Init so that the page starts with its references in place.
  if (injector) injector->Inject(tasksManager.Get());
  tasksManager->Init();
}

void Dashboard::ExecuteButtonClick(int buttonID) {
  // Panels set the length of the walk, and the highlight list may be shorter. An ID that matches
  // no panel hides them all.
  for (std::size_t i = 0; i < executivePanels.size(); ++i) {
    const bool active = static_cast<int>(i) == buttonID;
    if (executivePanels[i]) executivePanels[i]->SetActive(active);
    if (i < highlightedButtons.size() && highlightedButtons[i]) highlightedButtons[i]->SetActive(active);
  }
}

void Dashboard::Close() {
  if (!gameDataCollector) gameDataCollector = GetScene().FindObjectOfType<GameDataCollector>();
  if (gameDataCollector && tasksManager) {
    // Emptying the list first means evidence unmarked since the last opening drops out, leaving
    // what is selected now.
    gameDataCollector->ClearSelectedEvidences();
    for (const sh::Ref<EvidenceSlot>& slot : tasksManager->evidenceSlots)
      if (slot && slot->isSelected) gameDataCollector->Collect(slot->evidence);
    // At most one ghost is reported: the first selected slot in list order.
    const GhostSlot* chosen = nullptr;
    for (const sh::Ref<GhostSlot>& slot : tasksManager->ghostSlots)
      if (slot && slot->isSelected) {
        chosen = slot.Get();
        break;
      }
    if (chosen) {
      gameDataCollector->Collect(chosen->ghostName());
    } else {
      // With no ghost marked, the choice stored earlier is withdrawn.
      gameDataCollector->Remove(gameDataCollector->selectedGhost.value_or(std::string()));
    }
  }
  Window::Close();
}
