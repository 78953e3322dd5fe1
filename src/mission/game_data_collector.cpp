#include "mission/game_data_collector.h"

#include "ghost/ghost_sync.h"

SH_DESCRIBE(GameDataCollector) {
  SH_INJECT(ghostSync);
  SH_METHOD(RPC_UpdateAmplitude);
  SH_METHOD(RPC_UpdateFrequency);
}

// ---- Minimal seams (the collector's own work completes them)

void GameDataCollector::UpdateAmplitude(float newAmplitude) {
  Rpc(&GameDataCollector::RPC_UpdateAmplitude, sh::NetTarget::AllBuffered, newAmplitude);
}

void GameDataCollector::UpdateFrequency(float newFrequency) {
  Rpc(&GameDataCollector::RPC_UpdateFrequency, sh::NetTarget::AllBuffered, newFrequency);
}

void GameDataCollector::RPC_UpdateAmplitude(float newAmplitude) { _ghostAmplitude = newAmplitude; }

void GameDataCollector::RPC_UpdateFrequency(float newFrequency) { _ghostFrequency = newFrequency; }
