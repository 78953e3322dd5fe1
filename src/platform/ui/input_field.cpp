/*
 * Holds the text of a one-line entry and passes typed and assigned text through one filter and
 * length limit. Focus is requested and given up through the UI system, while focused_ changes in
 * GainFocus and LoseFocus. ApplyLook writes the text into the text component, so the caret it adds
 * never becomes part of text_.
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_system.h"

namespace sh {

SH_DESCRIBE(InputField) {
  d.Field("text", &InputField::text_);
  d.Field("characterLimit", &InputField::characterLimit_);
  d.Field("contentType", &InputField::contentType_);
  d.Field("textComponent", &InputField::textComponent_);
  d.Field("placeholder", &InputField::placeholder_);
}

std::string InputField::Limited(std::string text) const {
  // The limit counts code points, not bytes, and the excess is cut from the end.
  if (characterLimit_ <= 0) return text;
  while (static_cast<int>(DecodeUtf8(text).size()) > characterLimit_) PopUtf8(text);
  return text;
}

std::string InputField::Filtered(const std::string& typed) const {
  if (contentType_ == InputContentType::Standard) {
    std::string out;
    // The bytes of a multi-byte UTF-8 letter are all 0x80 or above, so such letters pass whole.
    for (char c : typed)
      if (c != '\n' && c != '\r' && c != '\t') out += c;  // one line
    return out;
  }
  std::string out;
  for (char c : typed) {
    // Only ASCII gets through here, and no sign: "-5" becomes "5".
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (digit || (contentType_ == InputContentType::Alphanumeric && letter)) out += c;
  }
  return out;
}

void InputField::SetText(std::string text) {
  const std::string before = text_;
  SetTextWithoutNotify(std::move(text));
  // Compared after filtering and limiting, so a rejected letter raises no event.
  if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) { text_ = Limited(Filtered(text)); }

void InputField::ActivateInputField() {
  if (IsInteractable()) UiSystem::Of(GetRuntime()).Focus(this);
}

void InputField::DeactivateInputField() {
  UiSystem& ui = UiSystem::Of(GetRuntime());
  if (ui.Focused() == this) ui.Focus(nullptr);
}

void InputField::LoseFocus() {
  if (!focused_) return;
  // Cleared before the event, so listeners see the field unfocused and a nested call returns at
  // once.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::TakeTyping(const std::string& typed, bool backspace, bool enter) {
  std::string next = text_ + Filtered(typed);
  // Applied after the new typing: "ab" with "c" and Backspace in the same frame stays "ab".
  if (backspace) PopUtf8(next);
  SetText(std::move(next));
  // Comes last, so the edit ends with this frame's typing already in text_.
  if (enter) DeactivateInputField();
}

void InputField::OnPointerClick(const PointerEvent&) { ActivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::ApplyLook() {
  Selectable::ApplyLook();
  if (!IsInteractable()) DeactivateInputField();
  // The caret shows for the first half of each second: on at 3.2, off at 3.7.
  const bool caretOn = focused_ && std::fmod(GetRuntime().Time().UnscaledTime(), 1.0) < 0.5;
  if (Text* shown = textComponent_.Get()) shown->SetText(caretOn ? text_ + "|" : text_);
  if (Graphic* placeholder = placeholder_.Get()) {
    const bool show = text_.empty() && !focused_;
    if (placeholder->Enabled() != show) placeholder->SetEnabled(show);
  }
}

}  // namespace sh
