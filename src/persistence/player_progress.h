#pragma once
// Changes the coin balance after a purchase at the truck's store. The store window hands it its
// SaveManager before use.

#include <string>

#include "platform/core/behaviour.h"

class SaveManager;

class PlayerProgress : public sh::Behaviour {
  SH_CLASS(PlayerProgress, sh::Behaviour)

  static constexpr int minimumCoins = 100;

  // Injected (the store window sets it directly).
  SaveManager* saveManager = nullptr;

  // coins = max(100, coins + coinsChange), stored and published. `playerName` is not used. Nothing
  // (logged) without a save manager or a stored record.
  void UpdateCoins(const std::string& playerName, int coinsChange);
};
