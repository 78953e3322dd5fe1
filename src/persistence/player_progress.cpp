/*
 * Applies a coin change as one read, clamp and write of the stored player record through the
 * injected SaveManager.
 */
#include "persistence/player_progress.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "persistence/save_manager.h"
#include "platform/core/runtime.h"

SH_DESCRIBE(PlayerProgress) { SH_INJECT(saveManager); }

void PlayerProgress::UpdateCoins(const std::string& playerName, int coinsChange) {
  (void)playerName;
  if (!saveManager) {
    GetRuntime().Log().Error("PlayerProgress '{0}': no SaveManager", Name());
    return;
  }
  // GetPlayerData would hand back a default record here, and saving it would create a player who
  // never made a character.
  if (!saveManager->playerDataExists()) {
    GetRuntime().Log().Warning("PlayerProgress '{0}': no player record; the coins are not changed", Name());
    return;
  }
  SaveManager::PlayerData data = saveManager->GetPlayerData();
  // The sum is taken in 64 bits so it cannot overflow before the clamp. With 150 coins, a change
  // of -80 gives 70, which is raised to 100.
  const std::int64_t coins = std::int64_t{data.coins} + coinsChange;
  data.coins = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(coins, minimumCoins, std::numeric_limits<std::int32_t>::max()));
  saveManager->SetPlayerData(data, true);
}
