#include "mission/game_data_collector.h"

#include "ghost/ghost_sync.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(GameDataCollector) {
  SH_INJECT(ghostSync);
  SH_METHOD(RPC_UpdateAmplitude);
  SH_METHOD(RPC_UpdateFrequency);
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
