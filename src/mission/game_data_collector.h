#pragma once
// The mission's record of the investigation. This part holds the team's camera configuration
// (amplitude and frequency, 50 each until the players dial them), which the ghost compares with its
// type to decide where it goes after a hunt; the journal's answer, the attempts and the store's stock
// come with the journal and the store.

#include "platform/netview/net_behaviour.h"

class GhostSync;

class GameDataCollector : public sh::NetBehaviour {
  SH_CLASS(GameDataCollector, sh::NetBehaviour)

  sh::Ref<GhostSync> ghostSync;  // injected

  float ghostFrequency() const { return _ghostFrequency; }
  float ghostAmplitude() const { return _ghostAmplitude; }

 // ---- Minimal seams the ghost's tests use until the collector's own work completes it: the team's
 // camera configuration, sent buffered to every peer (the sender stores it through its own copy).
 public:
  void UpdateAmplitude(float newAmplitude);
  void UpdateFrequency(float newFrequency);
  void RPC_UpdateAmplitude(float newAmplitude);
  void RPC_UpdateFrequency(float newFrequency);
  // ---- end of the minimal seams

 private:
  float _ghostFrequency = 50.f;
  float _ghostAmplitude = 50.f;
};
