#pragma once
// The mission's record of the investigation. This part holds the team's camera configuration
// (amplitude and frequency, 50 each until the players dial them), which every peer stores through
// buffered calls and which the ghost and the tools that destroy it compare with its type; the
// journal's answer as far as the results read it, and the store's stock (units left per store
// item, shared through buffered calls); the attempts come with the journal.

#include <any>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/game_types.h"
#include "platform/netview/net_behaviour.h"

class GhostSync;
class StoreItem;

class GameDataCollector : public sh::NetBehaviour {
  SH_CLASS(GameDataCollector, sh::NetBehaviour)

  sh::Ref<GhostSync> ghostSync;  // injected
  std::vector<sh::Ref<StoreItem>> allStoreItems;  // authored, in the store's order

  // The local player's journal answer; never sent.
  std::optional<std::string> selectedGhost;
  const std::vector<EvidenceType>& selectedEvidences() const { return _selectedEvidences; }
  std::map<EvidenceType, std::string> evidenceToString;

  GameDataCollector();
  const std::vector<sh::Ref<StoreItem>>& GetAllStoreItems() const { return allStoreItems; }
  void ClearSelectedEvidences() { _selectedEvidences.clear(); }
  // An EvidenceType is marked, a text names the ghost; anything else is ignored.
  void Collect(const std::any& data);
  void Remove(const std::any& data);
  // The journal names the current ghost with exactly its evidence, and the ghost is dead.
  bool IsGhostComplete();

  // The store's stock: every item at its maxAvailableUnits, here and (buffered) on every peer.
  void InitializeItemQuantities();
  void SetItemQuantity(const std::string& itemName, int quantity);
  int GetItemQuantity(const std::string& itemName);
  void RPC_UpdateItemQuantity(const std::string& itemName, int quantity);

  float ghostFrequency() const { return _ghostFrequency; }
  float ghostAmplitude() const { return _ghostAmplitude; }
  // Local only (the configuration window sends through UpdateFrequency / UpdateAmplitude).
  void SetGhostFrequency(float value);
  void SetGhostAmplitude(float value);

  // The configured amplitude and frequency equal the current ghost type's exactly.
  bool CanKillGhost();

  // Every peer stores the value, the sender too, and a peer that joins later hears it.
  void UpdateAmplitude(float newAmplitude);
  void UpdateFrequency(float newFrequency);
  // Remote calls.
  void RPC_UpdateAmplitude(float newAmplitude);
  void RPC_UpdateFrequency(float newFrequency);

 protected:
  void Start() override;

 private:
  std::vector<EvidenceType> _selectedEvidences;
  std::map<std::string, int> itemQuantities;
  float _ghostFrequency = 50.f;
  float _ghostAmplitude = 50.f;
};
