/*
 * Keeps the investigation's answers and the store's stock, and judges them against the current
 * ghost's profile. Journal input passes through Collect and Remove and stays local, while the
 * configuration, the attempts and the stock travel through the RPC_ methods, which store what they
 * receive. CanKillGhost checks only the configured amplitude and frequency; IsGhostComplete checks
 * the marked evidence, the chosen name and the ghost's death. Both reach the ghost through Sync,
 * and without a current profile both answer false.
 */
#include "mission/game_data_collector.h"

#include <algorithm>

#include "ending/store_item.h"
#include "ghost/ghost_profile.h"
#include "ghost/ghost_sync.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(GameDataCollector) {
  SH_INJECT(ghostSync);
  SH_FIELD(allStoreItems);
  SH_METHOD(RPC_UpdateAmplitude);
  SH_METHOD(RPC_UpdateFrequency);
  SH_METHOD(RPC_UpdateItemQuantity);
  SH_METHOD(RPC_UpdateConfigAttempts);
}

GameDataCollector::GameDataCollector() {
  for (EvidenceType type : {EvidenceType::HandPrints, EvidenceType::TempBelowZero, EvidenceType::Radio,
                            EvidenceType::EMFReader, EvidenceType::Sign})
    evidenceToString[type] = std::string(DisplayName(type));
}

void GameDataCollector::Start() {
  sh::Log& log = GetRuntime().Log();
  // The stock is filled before the logging below, so the second list shows the quantities in
  // force.
  InitializeItemQuantities();
  log.Info("Total Store Items: {0}", allStoreItems.size());
  for (const sh::Ref<StoreItem>& item : allStoreItems)
    if (item) log.Info("Item: {0}, Max Units: {1}", item->name, item->maxAvailableUnits);
  log.Info("Item Quantities Count: {0}", itemQuantities.size());
  for (const auto& [name, quantity] : itemQuantities) log.Info("Item: {0}, Quantity: {1}", name, quantity);
}

GhostSync* GameDataCollector::Sync() {
  // Looks in the scene only while the reference is empty, then keeps what it found for later
  // calls.
  if (!ghostSync) ghostSync = GetScene().FindObjectOfType<GhostSync>();
  return ghostSync.Get();
}

void GameDataCollector::SetGhostFrequency(float value) {
  _ghostFrequency = value;
  GetRuntime().Log().Info("Setting Frequency: {0}", value);
}

void GameDataCollector::SetGhostAmplitude(float value) {
  _ghostAmplitude = value;
  GetRuntime().Log().Info("Setting Amplitude: {0}", value);
}

void GameDataCollector::SetConfigAttempts(int value) {
  _configAttempts = value;
  // The local copy is written first, so a read right after the call already gives the new count;
  // the remote call then stores the same number again.
  Rpc(&GameDataCollector::RPC_UpdateConfigAttempts, sh::NetTarget::AllBuffered, value);
}

void GameDataCollector::Collect(const std::any& data) {
  // The pointer form of any_cast gives null on another type instead of throwing. The held type
  // must match exactly: a string literal held as const char* is not a std::string and is ignored.
  if (const auto* evidence = std::any_cast<EvidenceType>(&data)) {
    _selectedEvidences.push_back(*evidence);
  } else if (const auto* name = std::any_cast<std::string>(&data)) {
    selectedGhost = *name;
  }
}

void GameDataCollector::Remove(const std::any& data) {
  if (const auto* evidence = std::any_cast<EvidenceType>(&data)) {
    // Takes out the first match only, and a type that is not marked changes nothing.
    auto found = std::find(_selectedEvidences.begin(), _selectedEvidences.end(), *evidence);
    if (found != _selectedEvidences.end()) _selectedEvidences.erase(found);
  } else if (std::any_cast<std::string>(&data)) {
    // The text passed in is not compared with the chosen name.
    selectedGhost.reset();
  }
}

bool GameDataCollector::CanKillGhost() {
  GetRuntime().Log().Info("Can Kill Ghost method checked");
  GhostSync* sync = Sync();
  const GhostProfile* profile = sync ? sync->currentProfile.Get() : nullptr;
  // Exact float equality, with no tolerance: a profile amplitude of 40 is met by 40 and not by
  // 40.5. Both values start at 50 until something sets them.
  return profile && _ghostAmplitude == profile->amplitude && _ghostFrequency == profile->frequency;
}

bool GameDataCollector::IsGhostComplete() {
  GhostSync* sync = Sync();
  const GhostProfile* profile = sync ? sync->currentProfile.Get() : nullptr;
  if (!profile) return false;
  std::vector<EvidenceType> types;
  for (const GhostProfile::EvidenceSlot& slot : profile->evidences)
    if (slot.evidence) types.push_back(slot.evidence->evidenceType());
  // Equal counts plus the membership test below make the two lists the same set, provided the
  // marked list holds no duplicates. With three evidences on the profile, two correct marks fail
  // here, and three marks with one wrong fail in the loop.
  if (types.size() != _selectedEvidences.size()) return false;
  for (EvidenceType selected : _selectedEvidences)
    if (std::find(types.begin(), types.end(), selected) == types.end()) return false;
  // An empty selectedGhost compares unequal to any name, so an unanswered journal fails here.
  // `sync` cannot be null at this point, since a profile was found through it.
  return selectedGhost == profile->name && sync->isDead;
}

void GameDataCollector::UpdateAmplitude(float newAmplitude) {
  Rpc(&GameDataCollector::RPC_UpdateAmplitude, sh::NetTarget::AllBuffered, newAmplitude);
}

void GameDataCollector::UpdateFrequency(float newFrequency) {
  Rpc(&GameDataCollector::RPC_UpdateFrequency, sh::NetTarget::AllBuffered, newFrequency);
}

// A peer that joins a running mission must not refill the store: stock it has already heard of
// stays, and only the host sends the opening stock (every peer of a team that loads together
// reaches the same numbers either way).
void GameDataCollector::InitializeItemQuantities() {
  for (const sh::Ref<StoreItem>& item : allStoreItems) {
    // An entry that exists wins over the authored maximum: if a remote call has already set 2 for
    // an item with a maximum of 5, it stays 2.
    if (!item || itemQuantities.contains(item->name)) continue;
    if (IsHost()) {
      SetItemQuantity(item->name, item->maxAvailableUnits);
    } else {
      itemQuantities[item->name] = item->maxAvailableUnits;
    }
  }
}

void GameDataCollector::SetItemQuantity(const std::string& itemName, int quantity) {
  itemQuantities[itemName] = quantity;
  Rpc(&GameDataCollector::RPC_UpdateItemQuantity, sh::NetTarget::AllBuffered, itemName, quantity);
}

int GameDataCollector::GetItemQuantity(const std::string& itemName) {
  // Uses find because operator[] would insert a 0 for an unknown name, and
  // InitializeItemQuantities would then take that item as already stocked.
  const auto found = itemQuantities.find(itemName);
  const int quantity = found == itemQuantities.end() ? 0 : found->second;
  GetRuntime().Log().Info("Getting quantity for {0}: {1}", itemName, quantity);
  return quantity;
}

// The RPC_ methods only store. Sending again from here would make each delivery cause another.
void GameDataCollector::RPC_UpdateAmplitude(float newAmplitude) { _ghostAmplitude = newAmplitude; }

void GameDataCollector::RPC_UpdateFrequency(float newFrequency) { _ghostFrequency = newFrequency; }

void GameDataCollector::RPC_UpdateItemQuantity(const std::string& itemName, int quantity) {
  itemQuantities[itemName] = quantity;
  GetRuntime().Log().Info("[RPC] Updated {0} quantity to {1} via RPC", itemName, quantity);
}

void GameDataCollector::RPC_UpdateConfigAttempts(int newAttempts) { _configAttempts = newAttempts; }
