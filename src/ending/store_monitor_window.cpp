/*
 * Builds the store's rows and carries out purchases. Show finds the collector, which
 * PopulateStoreWithItems and PurchaseItem both rely on, and each row's button is tied to its entry
 * in rows_ by index. A purchase goes from the button through the checks, the coin charge and the
 * shared stock to the row's count and the spawned tool. The count used is the row's own, not a
 * fresh reading of the stock.
 */
#include "ending/store_monitor_window.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "ending/store_item.h"
#include "mission/game_data_collector.h"
#include "persistence/player_progress.h"
#include "persistence/save_manager.h"
#include "platform/core/format.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/netview/net_objects.h"
#include "platform/ui/image.h"
#include "tools/tool_item.h"

SH_DESCRIBE(StoreMonitorWindow) {
  SH_INJECT(saveManager);
  SH_FIELD(itemsField);
  SH_FIELD(playerProgress);
  SH_FIELD(coinsText);
}

void StoreMonitorWindow::Show(const std::any& data) {
  Window::Show(data);
  dataCollector = GetScene().FindObjectOfType<GameDataCollector>();
  // Done before the collector check, so the balance appears even when no rows can be built.
  UpdatePlayerCoinsUI();
  if (!dataCollector) {
    GetRuntime().Log().Error("GameDataCollector not found in the scene.");
    return;
  }
  PopulateStoreWithItems();
}

void StoreMonitorWindow::UpdatePlayerCoinsUI() {
  if (!saveManager) {
    GetRuntime().Log().Error("SaveManager is not injected into Dashboard");
    return;
  }
  if (coinsText) coinsText->SetText(sh::Format("Coins: {0}", saveManager->GetPlayerData().coins));
}

// Looks up a part of a row by its path below the row; a missing part gives null, which callers
// treat as nothing to fill.
sh::GameObject* StoreMonitorWindow::Child(sh::GameObject& row, std::string_view path) {
  sh::Transform* found = row.GetTransform().Find(path);
  return found ? &found->GetGameObject() : nullptr;
}

void StoreMonitorWindow::SetText(sh::GameObject& row, std::string_view path, const std::string& text) {
  sh::GameObject* child = Child(row, path);
  if (sh::Text* field = child ? child->GetComponent<sh::Text>() : nullptr) field->SetText(text);
}

// Returns null for an index out of range, a row whose object is gone, or a row without the button
// part.
sh::Button* StoreMonitorWindow::PurchaseButton(std::size_t row) const {
  if (row >= rows_.size() || !rows_[row].object) return nullptr;
  sh::GameObject* button = Child(*rows_[row].object, "PurchaseButton");
  return button ? button->GetComponent<sh::Button>() : nullptr;
}

// The name players see when they aim at the tool, else the item's own.
std::string StoreMonitorWindow::ShownName(const StoreItem& item) {
  const ToolItem* tool = item.itemTemplate ? item.itemTemplate->GetComponent<ToolItem>() : nullptr;
  const std::string name = tool ? tool->objectName() : std::string();
  // An item without a template, a template without a ToolItem and a tool with an empty name all
  // end up with the item's own name.
  return name.empty() ? item.name : name;
}

void StoreMonitorWindow::PopulateStoreWithItems() {
  if (!itemsField || itemsField->ChildCount() == 0) {
    GetRuntime().Log().Error("StoreMonitorWindow: the items field has no row template");
    return;
  }
  // The template is the first child and has to stay there until the loop ends, since each row is
  // copied from it; afterwards it is hidden, not destroyed.
  sh::GameObject& rowTemplate = itemsField->GetChild(0)->GetGameObject();
  for (const sh::Ref<StoreItem>& item : dataCollector->GetAllStoreItems()) {
    if (!item || !item->isAvailable) continue;
    const int quantity = dataCollector->GetItemQuantity(item->name);
    sh::GameObject& object = GetScene().Instantiate(rowTemplate, itemsField.Get());
    // Taken before the push, so it is the new row's own position. The listener keeps this index
    // rather than a reference because rows_ may move its elements as it grows.
    const std::size_t index = rows_.size();
    rows_.push_back(Row{item, &object, quantity});
    sh::GameObject* icon = Child(object, "itemIcon");
    if (sh::UiImage* image = icon ? icon->GetComponent<sh::UiImage>() : nullptr) image->SetSprite(item->itemIcon.Get());
    if (icon && !item->itemIcon) icon->SetActive(false);  // no blank square for an item without an icon
    SetText(object, "itemNameText", ShownName(*item));
    SetText(object, "itemCountText", std::to_string(quantity));
    const std::string price = sh::Format("{0} Coins", item->price);
    SetText(object, "PurchaseButton/Normal/PriceText", price);
    SetText(object, "PurchaseButton/Highlighted/PriceText", price);
    if (sh::Button* button = PurchaseButton(index)) {
      button->SetInteractable(quantity > 0);
      button->onClick.AddListener([this, index, ref = sh::Ref<sh::Button>(button)] {
        // The quantity is read at the press, not captured, so a second purchase sees the count
        // left by the first.
        PurchaseItem(index, rows_[index].quantity);
        StartRoutine(ResetButtonState(ref));
      });
    }
  }
  rowTemplate.SetActive(false);
}

// Takes the quantity as an argument and works from it throughout: with 3 units, 100 coins and a
// price of 30, it charges 30, sets the stock to 2 and shows 2 in the row.
void StoreMonitorWindow::PurchaseItem(std::size_t row, int currentQuantity) {
  sh::Log& log = GetRuntime().Log();
  if (row >= rows_.size() || !rows_[row].item) return;
  StoreItem& item = *rows_[row].item;
  const int quantity = currentQuantity;
  log.Info("Attempting to purchase: {0}. Current quantity before purchase: {1}", item.name, quantity);
  if (!saveManager) {
    log.Error("saveManager null");
    return;
  }
  if (!playerProgress) {
    log.Error("playerProgress null");
    return;
  }
  // The progress object is given this window's save manager before UpdateCoins is called on it.
  playerProgress->saveManager = saveManager;
  const SaveManager::PlayerData record = saveManager->GetPlayerData();
  // The button is set interactable only when the row is built, so this check is what refuses a
  // press once the row's count has fallen to 0. Coins equal to the price are enough.
  if (quantity <= 0 || item.maxAvailableUnits < 1 || record.coins < item.price) return;

  const sh::NetSession* session = sh::NetObjects::For(GetRuntime()).Session();
  // The price is passed as a negative change, under the session's nickname when there is a session
  // and the saved one otherwise.
  playerProgress->UpdateCoins(session ? session->LocalPlayer().nickname : record.nickName, -item.price);
  dataCollector->SetItemQuantity(item.name, quantity - 1);
  const auto& all = dataCollector->GetAllStoreItems();
  if (std::none_of(all.begin(), all.end(), [&](const sh::Ref<StoreItem>& i) { return i.Get() == &item; })) return;
  rows_[row].quantity = quantity - 1;
  if (rows_[row].object) SetText(*rows_[row].object, "itemCountText", std::to_string(quantity - 1));
  if (item.itemTemplate) {
    // The spawn path is the folder plus the template's object name, so that name has to match the
    // asset under the folder.
    const std::string path = std::string(toolsFolder) + item.itemTemplate->Name();
    sh::NetObjects::For(GetRuntime()).Spawn(path, spawnPoint, glm::quat(1.f, 0.f, 0.f, 0.f));
  } else {
    log.Error("StoreMonitorWindow: {0} has no tool to spawn", item.name);
  }
  log.Info("New quantity after purchase: {0}", quantity - 1);
  // Reads the saved record again, so the text shows the balance after the charge.
  UpdatePlayerCoinsUI();
}

// Clears the pressed and highlighted look at the end of the frame.
sh::Routine StoreMonitorWindow::ResetButtonState(sh::Ref<sh::Button> button) {
  co_await sh::EndOfFrame();
  // The button can be destroyed during the wait, so the reference is tested again before use.
  if (!button) co_return;
  button->GetGameObject().SetActive(false);
  button->GetGameObject().SetActive(true);
}
