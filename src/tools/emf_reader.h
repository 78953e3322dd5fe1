#pragma once
// The EMF reader: a needle and beeps on a four-step scale. Switched on, every peer reads the level
// itself each frame from the reader's and the ghost's positions (1: no ghost near; 2: the ghost 3 or
// 4 units away in the house; 3: within 2 units; 4: a ghost with the EMF evidence within reach in
// the same room). The ghost breaks and repairs it on the host; every peer applies the same state and
// needle angle, and a broken reader leaves its holder's hand a second later.

#include "platform/core/event.h"
#include "tools/tool_item.h"

class RoomManager;

namespace sh {
class ParticleSystem;
}

class EMFReader : public ToolItem {
  SH_CLASS(EMFReader, ToolItem)

  EMFReader();

  sh::Ref<RoomManager> roomManager;  // injected; the scene's when nothing filled it
  sh::Event<> onToolEnabled;         // each switch on or off

  // Authored.
  float checkRadius = 2.f;  // the largest rounded distance that shows the top level
  sh::Ref<sh::Transform> arrow;
  sh::Ref<sh::ParticleSystem> particlesWhenBroken;
  sh::Ref<sh::AudioSource> emfBrokenAudioSource;

  static constexpr float startAngle = -50.f;
  int EMFLevel = 0;
  float arrowAngle = startAngle;
  bool isBroken = false;

  bool isLocked() const override { return _isLocked || isBroken; }
  std::string objectName() const override;

  // Remote call of every peer: switches the reader unless it is broken.
  void Use() override;

  // Host: the ghost breaks or repairs the reader. A held reader leaves the hand a second later.
  void SetBrokenStatus(bool broken);
  // Remote calls from the host.
  void StartDropCoroutineForLocalPlayer(int playerWithEMFViewID);
  void SyncSetBrokenStatus(bool broken, int randomAngle);

  // A distance rounded to the nearest whole number, halves to the even one (2.5 is 2, 3.5 is 4).
  static int RoundHalfToEven(float value);
  // The seconds between two beeps at `level`.
  static float BeepInterval(int level);

 protected:
  void Start() override;
  void Update() override;

 private:
  int ReadLevel();
  void ChangeLevel(int level);
  void MoveNeedle();
  sh::Routine ISignal();
  sh::Routine IDropAfterBreaking();
};
