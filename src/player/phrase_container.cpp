/*
 * Fills a panel with one button per phrase and plays phrase clips from a chosen voice set. Init
 * hooks up the switch button, copies the template for each Phrase value and subscribes the block
 * to onButtonClicked. A press then comes back through that event and disables the buttons for a
 * while. Playing is separate: LocalSayPhrase has to be called, as Init adds no listener to
 * onPhraseSaid.
 */
#include "player/phrase_container.h"

#include <algorithm>
#include <cctype>

#include "platform/assets/asset_store.h"
#include "platform/core/format.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "player/phrase_button.h"

SH_DESCRIBE(PhraseContainer) {
  SH_FIELD(switchButton);
  SH_FIELD(phraseButtonTemplate);
  SH_FIELD(cameraAudioSource);
}

namespace {
// The voice set names a folder of its own under "PhrasesSound/"; it comes from the player's
// profile or a skin, so nothing in it may reach another folder.
bool IsVoiceSetName(std::string_view name) {
  // The empty check is needed because all_of is true for an empty name. A name such as "a/b" fails
  // on the slash. The cast keeps negative chars out of isalnum, which is undefined for them.
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}
}  // namespace

// Returns null after logging when the name is refused, the store is absent or the clip does not
// load, so callers must check.
sh::AudioClip* LoadPhraseClip(sh::Runtime& runtime, std::string_view voiceSet, Phrase phrase) {
  if (!IsVoiceSetName(voiceSet)) {
    runtime.Log().Error("Phrases: \"{0}\" is not a voice set; {1} is not spoken", voiceSet, phrase);
    return nullptr;
  }
  const std::string path = sh::Format("PhrasesSound/{0}/{1}", voiceSet, phrase);
  sh::AssetStore* store = sh::AssetStore::Of(runtime);
  sh::AudioClip* clip = store ? store->Load<sh::AudioClip>(path) : nullptr;
  if (!clip) runtime.Log().Error("Phrases: the clip \"{0}\" did not load", path);
  return clip;
}

void PhraseContainer::Init(const std::string& playerSex) {
  // A second pass would add another set of buttons and listeners.
  if (initted_) {
    GetRuntime().Log().Warning("PhraseContainer '{0}' was set up already", Name());
    return;
  }
  initted_ = true;
  playerSex_ = playerSex;
  animator = GetComponent<sh::Animator>();
  if (switchButton) switchButton->onClick.AddListener(this, &PhraseContainer::Switch);
  GenerateButtons();
  onButtonClicked.Add(this, &PhraseContainer::BlockAllButtons);
}

void PhraseContainer::GenerateButtons() {
  if (!phraseButtonTemplate) {
    GetRuntime().Log().Error("PhraseContainer '{0}' has no phrase button template", Name());
    return;
  }
  // Copies go under the template's own parent, beside it.
  sh::Transform* parent = phraseButtonTemplate->GetTransform().Parent();
  for (Phrase phrase : AllValues<Phrase>()) {
    sh::GameObject& copy = GetScene().Instantiate(*phraseButtonTemplate, parent);
    PhraseButton* button = copy.GetComponent<PhraseButton>();
    if (!button) {
      GetRuntime().Log().Error("PhraseContainer '{0}': the template has no PhraseButton", Name());
      GetScene().Destroy(copy);
      continue;
    }
    button->Init(*this, phrase);
    phraseButtons.emplace_back(button);
  }
  // The template itself is never given a phrase, so it is hidden once the copies are made.
  phraseButtonTemplate->SetActive(false);
}

void PhraseContainer::Switch() {
  if (animator) {
    animator->SetTrigger("Switch");
  } else {
    GetRuntime().Log().Warning("PhraseContainer '{0}' has no animation to slide its panel", Name());
  }
}

void PhraseContainer::LocalSayPhrase(Phrase phrase) {
  sh::AudioClip* clip = LoadPhraseClip(GetRuntime(), playerSex_, phrase);
  if (!clip) return;
  if (!cameraAudioSource) {
    GetRuntime().Log().Error("PhraseContainer '{0}' has no camera audio source; {1} is not heard", Name(), phrase);
    return;
  }
  cameraAudioSource->PlayOneShot(clip);
}

// A press that somehow comes during a block starts the block afresh, so it always ends 1.25 s
// after the latest phrase.
void PhraseContainer::BlockAllButtons() {
  // Without this, presses at 0 s and 1 s would let the first routine enable the buttons at 1.25 s
  // instead of 2.25 s.
  if (block_) StopRoutine(block_);
  block_ = StartRoutine([this]() -> sh::Routine {
    SetButtonsInteractable(false);
    co_await sh::WaitSeconds(kBlockSeconds);
    SetButtonsInteractable(true);
  });
}

void PhraseContainer::SetButtonsInteractable(bool interactable) {
  // Entries whose button object is gone, or that found no Button in Init, are skipped.
  for (const sh::Ref<PhraseButton>& phraseButton : phraseButtons)
    if (phraseButton && phraseButton->button()) phraseButton->button()->SetInteractable(interactable);
}

void PhraseContainer::OnDestroy() {
  if (switchButton) switchButton->onClick.RemoveListener(this, &PhraseContainer::Switch);
}
