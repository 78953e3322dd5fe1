#pragma once
// The phrase panel of the local player's HUD: one button per phrase, made from a template, the
// switch that slides the panel in and out, and the player's own voice. A press blocks every phrase
// button for 1.25 s and raises onPhraseSaid, by which the player behaviour sends the phrase to every
// peer and the ghost; the player hears its own phrase when it comes back (LocalSayPhrase).

#include <string>
#include <string_view>
#include <vector>

#include "core/game_types.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/ui/button.h"

class PhraseButton;

namespace sh {
class Runtime;
}

// The spoken clip of `phrase` in voice set `voiceSet` ("PhrasesSound/<voiceSet>/<phrase>"); null,
// logged, when the set's name is not a plain folder name or the clip does not load.
sh::AudioClip* LoadPhraseClip(sh::Runtime& runtime, std::string_view voiceSet, Phrase phrase);

class PhraseContainer : public sh::Behaviour {
  SH_CLASS(PhraseContainer, sh::Behaviour)

  static constexpr float kBlockSeconds = 1.25f;

  sh::Event<Phrase> onPhraseSaid;
  sh::Event<> onButtonClicked;  // raised just before onPhraseSaid

  // Authored.
  sh::Ref<sh::Button> switchButton;
  sh::Ref<sh::GameObject> phraseButtonTemplate;  // hidden once the buttons are made
  sh::Ref<sh::AudioSource> cameraAudioSource;

  std::vector<sh::Ref<PhraseButton>> phraseButtons;  // in Phrase order
  sh::Ref<sh::Animator> animator;

  // Stores the voice set, binds the switch, makes the buttons and the block after each press.
  void Init(const std::string& playerSex);
  // Slides the panel in or out (trigger "Switch" on the container's animation).
  void Switch();
  // Plays the local player's own phrase on the camera's audio source.
  void LocalSayPhrase(Phrase phrase);
  const std::string& playerSex() const { return playerSex_; }
  // Phrase buttons are blocked after a press.
  bool IsBlocked() const { return static_cast<bool>(block_); }

 protected:
  void OnDestroy() override;

 private:
  void GenerateButtons();
  void BlockAllButtons();
  void SetButtonsInteractable(bool interactable);

  std::string playerSex_;
  sh::RoutineHandle block_;
  bool initted_ = false;
};
