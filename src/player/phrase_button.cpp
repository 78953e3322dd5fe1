/*
 * Ties a UI button to one phrase and turns its press into two events on the container; Init must
 * run first, as it supplies the button, phrase and container.
 */
#include "player/phrase_button.h"

#include "platform/core/runtime.h"
#include "player/phrase_container.h"

SH_DESCRIBE(PhraseButton) { SH_FIELD(text); }

void PhraseButton::Init(PhraseContainer& container, Phrase phrase) {
  button_ = GetComponent<sh::Button>();
  phraseContainer = &container;
  currentPhrase = phrase;
  const auto caption = phraseToString.find(phrase);
  // A phrase missing from the map keeps the caption the text already had.
  if (text && caption != phraseToString.end()) text->SetText(caption->second);
  if (button_) {
    button_->onClick.AddListener(this, &PhraseButton::SayPhrase);
  } else {
    GetRuntime().Log().Error("PhraseButton '{0}' has no Button to press", Name());
  }
}

void PhraseButton::SayPhrase() {
  GetRuntime().Log().Info("Saying Phrase: {0}", currentPhrase);
  if (!phraseContainer) return;
  // Raised before the phrase goes out, so the container's block is requested first.
  phraseContainer->onButtonClicked.Raise();
  phraseContainer->onPhraseSaid.Raise(currentPhrase);
}

void PhraseButton::OnDestroy() {
  if (button_) button_->onClick.RemoveListener(this, &PhraseButton::SayPhrase);
}
