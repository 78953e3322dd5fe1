#pragma once
// One phrase button of the phrase panel: its caption names the phrase, and a press tells the
// container, which blocks every button for a moment and passes the phrase on.

#include <map>
#include <string>

#include "core/game_types.h"
#include "platform/core/behaviour.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class PhraseContainer;

class PhraseButton : public sh::Behaviour {
  SH_CLASS(PhraseButton, sh::Behaviour)

  // Authored: the caption.
  sh::Ref<sh::Text> text;

  const std::map<Phrase, std::string> phraseToString{
      {Phrase::GiveMeASign, "Give me a sign!"},
      {Phrase::AreYouAngry, "Are you angry?"},
  };
  Phrase currentPhrase = Phrase::GiveMeASign;
  sh::Ref<PhraseContainer> phraseContainer;

  // Takes the button on this object, captions it for `phrase` and makes a press say it.
  void Init(PhraseContainer& container, Phrase phrase);
  // Logs the phrase, then raises the container's onButtonClicked and onPhraseSaid.
  void SayPhrase();

  sh::Button* button() const { return button_.Get(); }

 protected:
  void OnDestroy() override;

 private:
  sh::Ref<sh::Button> button_;
};
