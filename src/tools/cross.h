#pragma once
// The cross: used, it leaves the hand and lies active; a hunting ghost whose hunt has begun and
// that comes within reach is paralysed (decided on the host), the cross flares, locks and is
// removed on every peer 4 s later. Picking an active cross up switches it off.

#include "tools/tool_item.h"

class Ghost;

namespace sh {
class ParticleSystem;
}

class Cross : public ToolItem {
  SH_CLASS(Cross, ToolItem)

  // Authored.
  float effectRadius = 3.f;
  sh::Ref<sh::GameObject> fireEffect;          // flares when the cross fires
  sh::Ref<sh::GameObject> activationFXEffect;  // glows while the cross lies active
  sh::Ref<sh::AudioSource> activationAudioSource;

  sh::Ref<Ghost> ghost;  // the host's brain, found at start
  bool isActive = false;

  static constexpr float kDestroySeconds = 4.f;

  std::string objectName() const override { return isLocked() ? "Cross locked" : "Cross"; }

  // Remote call of every peer: every peer answers with the new active state for everyone.
  void Use() override;
  // Picking the cross up switches it off.
  void OnTaken() override;

  // Remote calls.
  void ToggleActiveState(bool newState);
  void SyncActivateEffects();
  void SyncDeactivateEffects();
  void RequestGhostCheck();
  void ApplyEffectsAndDestroy();

  // The cross has fired (the ghost was paralysed by it).
  bool fired() const { return fired_; }

 protected:
  void Start() override;

 private:
  void Activate();
  void Deactivate();
  sh::Routine CheckForGhostAndDestroy();
  sh::Routine DestroyItem();
  bool HuntingGhostWithinReach();

  bool fired_ = false;
};
