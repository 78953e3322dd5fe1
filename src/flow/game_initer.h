#pragma once
// The "StartScreen" scene's first step: a player without a saved profile goes to character creation;
// anyone else has the profile published to the network (nickname and properties, before any
// connection), the ghost photographs loaded, and the start screen shown. The game's sound manager,
// which outlives every scene, is made here on the first visit.

#include "platform/core/behaviour.h"

namespace sh {
class Runtime;
}

class StartScreenIniter;

class GameIniter : public sh::Behaviour {
  SH_CLASS(GameIniter, sh::Behaviour)

  static constexpr std::string_view firstScene = "StartScreen";
  static constexpr std::string_view characterScene = "CharacterMenu";

  // Authored.
  sh::Ref<StartScreenIniter> startScreen;

  // Application start: loads the first scene.
  static bool InitGame(sh::Runtime& runtime);

 protected:
  void Start() override;

 private:
  void EnsureAudioManager();
};
