#pragma once
// The truck's store: a row per item on offer with its icon, price and the units left for the whole
// team. A purchase charges the player's saved coins, takes one unit from the stock every peer shares
// and spawns the tool as a networked object at the store's fixed point, where every peer sees it.
// A refusal (nothing left, never sold, too few coins) is silent. Rows count from the stock read when
// the window was built; they do not follow other players' purchases.

#include <any>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/window.h"
#include "platform/core/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class GameDataCollector;
class PlayerProgress;
class SaveManager;
class StoreItem;

class StoreMonitorWindow : public Window {
  SH_CLASS(StoreMonitorWindow, Window)

  static constexpr std::string_view toolsFolder = "ToolItemsSkins/";
  static constexpr glm::vec3 spawnPoint{-92.52f, 2.43f, 2.0f};

  // One row of the store, as built.
  struct Row {
    sh::Ref<StoreItem> item;
    sh::Ref<sh::GameObject> object;
    int quantity = 0;
  };

  // Injected.
  SaveManager* saveManager = nullptr;
  // Authored.
  sh::Ref<sh::Transform> itemsField;  // its first child is the row template
  sh::Ref<PlayerProgress> playerProgress;
  sh::Ref<sh::Text> coinsText;
  // Found when shown.
  sh::Ref<GameDataCollector> dataCollector;

  void Show(const std::any& data) override;
  void UpdatePlayerCoinsUI();
  void PopulateStoreWithItems();
  // The purchase behind row `row`'s button, with the quantity the row shows.
  void PurchaseItem(std::size_t row, int currentQuantity);
  sh::Routine ResetButtonState(sh::Ref<sh::Button> button);

  const std::vector<Row>& Rows() const { return rows_; }
  // The button of row `row` (null when there is none).
  sh::Button* PurchaseButton(std::size_t row) const;

 private:
  static std::string ShownName(const StoreItem& item);
  static sh::GameObject* Child(sh::GameObject& row, std::string_view path);
  void SetText(sh::GameObject& row, std::string_view path, const std::string& text);

  std::vector<Row> rows_;
};
