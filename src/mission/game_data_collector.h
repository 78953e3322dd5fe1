#pragma once
// The mission's record of the investigation, one per mission scene. The local player's journal
// answer (marked evidence, chosen ghost, confirmation) stays on this peer; the team's camera
// configuration, its confirmed attempts and the store's stock go to every peer through buffered
// calls, so a player who joins later hears them in order.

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

  GameDataCollector();

  sh::Ref<GhostSync> ghostSync;  // injected
  // Authored, in the store's order.
  std::vector<sh::Ref<StoreItem>> allStoreItems;

  // The local journal answer.
  std::optional<std::string> selectedGhost;
  bool IsGhostConfirmed = false;
  float StoredAmplitude = 0.f;
  float StoredFrequency = 0.f;
  // Display names of the evidence types ("EMF Red", ...).
  std::map<EvidenceType, std::string> evidenceToString;

  const std::vector<EvidenceType>& selectedEvidences() const { return _selectedEvidences; }
  float ghostFrequency() const { return _ghostFrequency; }
  float ghostAmplitude() const { return _ghostAmplitude; }
  // Local only, logged (the configuration window sends through UpdateFrequency / UpdateAmplitude).
  void SetGhostFrequency(float value);
  void SetGhostAmplitude(float value);
  int ConfigAttempts() const { return _configAttempts; }
  // Stores the count here and sends it to every peer.
  void SetConfigAttempts(int value);

  const std::vector<sh::Ref<StoreItem>>& GetAllStoreItems() const { return allStoreItems; }
  void ClearSelectedEvidences() { _selectedEvidences.clear(); }
  // An EvidenceType joins the marked list; a std::string becomes the chosen ghost; anything else
  // (an empty value included) is ignored.
  void Collect(const std::any& data);
  // An EvidenceType leaves the marked list; any std::string clears the chosen ghost.
  void Remove(const std::any& data);

  // The configured amplitude and frequency equal the current ghost type's exactly.
  bool CanKillGhost();
  // The local journal names the dead ghost with exactly its evidence.
  bool IsGhostComplete();

  // Every peer stores the value, the sender too, and a peer that joins later hears it.
  void UpdateAmplitude(float newAmplitude);
  void UpdateFrequency(float newFrequency);

  void InitializeItemQuantities();
  // Stores here, then sends to every peer.
  void SetItemQuantity(const std::string& itemName, int quantity);
  // 0 for a name never set.
  int GetItemQuantity(const std::string& itemName);

  // Remote calls.
  void RPC_UpdateAmplitude(float newAmplitude);
  void RPC_UpdateFrequency(float newFrequency);
  void RPC_UpdateItemQuantity(const std::string& itemName, int quantity);
  void RPC_UpdateConfigAttempts(int newAttempts);

 protected:
  void Start() override;

 private:
  GhostSync* Sync();

  std::vector<EvidenceType> _selectedEvidences;
  std::map<std::string, int> itemQuantities;
  float _ghostFrequency = 50.f;
  float _ghostAmplitude = 50.f;
  int _configAttempts = 0;
};
