#include "mission/game_data_collector.h"

#include <algorithm>

#include "ending/store_item.h"
#include "ghost/ghost_sync.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(GameDataCollector) {
  SH_INJECT(ghostSync);
  SH_FIELD(allStoreItems);
  SH_METHOD(RPC_UpdateAmplitude);
  SH_METHOD(RPC_UpdateFrequency);
  SH_METHOD(RPC_UpdateItemQuantity);
}

GameDataCollector::GameDataCollector() {
  for (EvidenceType type : {EvidenceType::HandPrints, EvidenceType::TempBelowZero, EvidenceType::Radio,
                            EvidenceType::EMFReader, EvidenceType::Sign})
    evidenceToString[type] = std::string(DisplayName(type));
}

void GameDataCollector::Start() {
  sh::Log& log = GetRuntime().Log();
  InitializeItemQuantities();
  log.Info("Total Store Items: {0}", allStoreItems.size());
  for (const sh::Ref<StoreItem>& item : allStoreItems)
    if (item) log.Info("Item: {0}, Max Units: {1}", item->name, item->maxAvailableUnits);
  log.Info("Item Quantities Count: {0}", itemQuantities.size());
  for (const auto& [name, quantity] : itemQuantities) log.Info("Item: {0}, Quantity: {1}", name, quantity);
}

void GameDataCollector::Collect(const std::any& data) {
  if (const auto* type = std::any_cast<EvidenceType>(&data)) {
    _selectedEvidences.push_back(*type);
  } else if (const auto* name = std::any_cast<std::string>(&data)) {
    selectedGhost = *name;
  }
}

void GameDataCollector::Remove(const std::any& data) {
  if (const auto* type = std::any_cast<EvidenceType>(&data)) {
    auto found = std::find(_selectedEvidences.begin(), _selectedEvidences.end(), *type);
    if (found != _selectedEvidences.end()) _selectedEvidences.erase(found);
  } else if (std::any_cast<std::string>(&data)) {
    selectedGhost.reset();
  }
}

bool GameDataCollector::IsGhostComplete() {
  if (!ghostSync) ghostSync = GetScene().FindObjectOfType<GhostSync>();
  const GhostProfile* profile = ghostSync ? ghostSync->currentProfile.Get() : nullptr;
  if (!profile) return false;
  std::vector<EvidenceType> types;
  for (const GhostProfile::EvidenceSlot& slot : profile->evidences)
    if (slot.evidence) types.push_back(slot.evidence->evidenceType());
  if (types.size() != _selectedEvidences.size()) return false;
  for (EvidenceType type : _selectedEvidences)
    if (std::find(types.begin(), types.end(), type) == types.end()) return false;
  return selectedGhost && *selectedGhost == profile->name && ghostSync->isDead;
}

void GameDataCollector::InitializeItemQuantities() {
  for (const sh::Ref<StoreItem>& item : allStoreItems)
    if (item) SetItemQuantity(item->name, item->maxAvailableUnits);
}

void GameDataCollector::SetItemQuantity(const std::string& itemName, int quantity) {
  itemQuantities[itemName] = quantity;
  Rpc(&GameDataCollector::RPC_UpdateItemQuantity, sh::NetTarget::AllBuffered, itemName, quantity);
}

int GameDataCollector::GetItemQuantity(const std::string& itemName) {
  const auto found = itemQuantities.find(itemName);
  const int quantity = found == itemQuantities.end() ? 0 : found->second;
  GetRuntime().Log().Info("Getting quantity for {0}: {1}", itemName, quantity);
  return quantity;
}

void GameDataCollector::RPC_UpdateItemQuantity(const std::string& itemName, int quantity) {
  itemQuantities[itemName] = quantity;
  GetRuntime().Log().Info("[RPC] Updated {0} quantity to {1} via RPC", itemName, quantity);
}

void GameDataCollector::SetGhostFrequency(float value) {
  _ghostFrequency = value;
  GetRuntime().Log().Info("Setting Frequency: {0}", value);
}

void GameDataCollector::SetGhostAmplitude(float value) {
  _ghostAmplitude = value;
  GetRuntime().Log().Info("Setting Amplitude: {0}", value);
}

bool GameDataCollector::CanKillGhost() {
  GetRuntime().Log().Info("Can Kill Ghost method checked");
  if (!ghostSync) ghostSync = GetScene().FindObjectOfType<GhostSync>();
  const GhostProfile* profile = ghostSync ? ghostSync->currentProfile.Get() : nullptr;
  return profile && _ghostAmplitude == profile->amplitude && _ghostFrequency == profile->frequency;
}

void GameDataCollector::UpdateAmplitude(float newAmplitude) {
  Rpc(&GameDataCollector::RPC_UpdateAmplitude, sh::NetTarget::AllBuffered, newAmplitude);
}

void GameDataCollector::UpdateFrequency(float newFrequency) {
  Rpc(&GameDataCollector::RPC_UpdateFrequency, sh::NetTarget::AllBuffered, newFrequency);
}

void GameDataCollector::RPC_UpdateAmplitude(float newAmplitude) { _ghostAmplitude = newAmplitude; }

void GameDataCollector::RPC_UpdateFrequency(float newFrequency) { _ghostFrequency = newFrequency; }
