#pragma once
// The incense: lit once, it smokes for five seconds and leaves the hand a second after it burns
// out; lit incense stays locked. It has no effect on the ghost.

#include "tools/tool_item.h"

namespace sh {
class ParticleSystem;
}

class Incense : public ToolItem {
  SH_CLASS(Incense, ToolItem)

  // Authored.
  float radius = 3.f;  // read by nothing
  sh::Ref<sh::ParticleSystem> smoke;

  bool isActive = false;  // the smoke is burning

  static constexpr float kBurnSeconds = 5.f;

  bool isLocked() const override { return isUsed; }
  std::string objectName() const override { return isLocked() ? "Incense locked" : "Incense"; }

  // Remote call of every peer: lights the incense the first time.
  void Use() override;

 protected:
  void Start() override;

 private:
  sh::Routine ISmoke();
};
