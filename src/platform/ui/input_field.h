#pragma once
// A one-line text entry (the nickname, the team code): a press gives it the focus, typed text
// (SDL text input on the desktop, the on-screen keyboard on phones) goes in, Backspace takes the
// last letter off, Enter or a press elsewhere ends the edit. Its text component shows the text (with
// a caret while focused); its placeholder shows while it is empty.

#include <string>

#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace sh {

enum class InputContentType { Standard, Alphanumeric, IntegerNumber };

template <>
struct EnumNames<InputContentType> {
  static constexpr std::array names{"Standard", "Alphanumeric", "IntegerNumber"};
};

class InputField : public Selectable, public PointerClickHandler {
  SH_CLASS(InputField, Selectable)

 public:
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& GetText() const { return text_; }
  // Raises onValueChanged when the text changes; the character limit applies.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  int CharacterLimit() const { return characterLimit_; }
  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  // UI system: this frame's typing while focused.
  void TakeTyping(const std::string& typed, bool backspace, bool enter);
  // UI system: the focus came here, or went elsewhere (which ends the edit).
  void GainFocus() { focused_ = true; }
  void LoseFocus();

  void ApplyLook() override;
  void OnPointerClick(const PointerEvent& event) override;

 protected:
  void OnDisable() override;

 private:
  std::string Filtered(const std::string& typed) const;
  std::string Limited(std::string text) const;

  std::string text_;
  int characterLimit_ = 0;  // 0: none
  InputContentType contentType_ = InputContentType::Standard;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  bool focused_ = false;
};

}  // namespace sh
