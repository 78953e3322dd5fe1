#pragma once
// The mission's record of the investigation. This part holds the team's camera configuration
// (amplitude and frequency, 50 each until the players dial them), which every peer stores through
// buffered calls and which the ghost and the tools that destroy it compare with its type; the
// journal's answer, the attempts and the store's stock come with the journal and the store.

#include "platform/netview/net_behaviour.h"

class GhostSync;

class GameDataCollector : public sh::NetBehaviour {
  SH_CLASS(GameDataCollector, sh::NetBehaviour)

  sh::Ref<GhostSync> ghostSync;  // injected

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

 private:
  float _ghostFrequency = 50.f;
  float _ghostAmplitude = 50.f;
};
