/*
 * Looks for a named key press each frame and turns it into a slider step or a pointer click on the
 * target control. Update resolves the name with KeyNamed and hands over to Activate, which makes
 * the remaining checks itself, so it can also be called without a key press.
 */
#include "flow/key_shortcut.h"

#include <array>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

SH_DESCRIBE(KeyShortcut) {
  SH_FIELD(key);
  SH_FIELD(target);
  SH_FIELD(sliderStep);
  SH_FIELD(whileTyping);
}

namespace {

using sh::Key;

// Names match exactly, including case. Keep the count equal to the rows, since a spare row would
// have a blank name and match a blank key.
constexpr std::array<std::pair<std::string_view, Key>, 16> kNamedKeys{{
    {"Space", Key::Space}, {"Enter", Key::Enter}, {"Escape", Key::Escape}, {"Backspace", Key::Backspace},
    {"Tab", Key::Tab}, {"Delete", Key::Delete}, {"Home", Key::Home}, {"End", Key::End},
    {"Left", Key::Left}, {"Right", Key::Right}, {"Up", Key::Up}, {"Down", Key::Down},
    {"F1", Key::F1}, {"F2", Key::F2}, {"F4", Key::F4}, {"F5", Key::F5},
}};

// Relies on the letter and digit keys being consecutive in the enum: 'C' - 'A' is 2, so "C" gives
// the key two after Key::A.
template <typename E>
E Offset(E first, int by) {
  return static_cast<E>(static_cast<int>(first) + by);
}

}  // namespace

sh::Key KeyShortcut::KeyNamed(std::string_view name) {
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return Offset(Key::A, name[0] - 'A');
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return Offset(Key::Num0, name[0] - '0');
  for (const auto& [keyName, value] : kNamedKeys)
    if (keyName == name) return value;
  return Key::Unknown;
}

void KeyShortcut::Update() {
  const Key pressed = KeyNamed(key);
  if (pressed == Key::Unknown || !sh::Input::Of(GetRuntime()).GetKeyDown(pressed)) return;
  Activate();
}

bool KeyShortcut::Activate() {
  sh::Selectable* control = target.Get();
  // OnTop dereferences the target, so the null test must stay first.
  if (!control || !control->IsInteractable() || !OnTop()) return false;
  if (sh::UiSystem::Of(GetRuntime()).Focused() && !whileTyping) return false;
  if (auto* slider = dynamic_cast<sh::Slider*>(control)) {
    slider->SetValue(slider->Value() + sliderStep);
    return true;
  }
  auto* clickable = dynamic_cast<sh::PointerClickHandler*>(control);
  if (!clickable) return false;
  const sh::RectTransform* rect = control->GetComponent<sh::RectTransform>();
  sh::PointerEvent click;
  // Press and click share one point, so the event shows no movement between them.
  if (rect) click.position = click.pressPosition = sh::UiSystem::Of(GetRuntime()).ScreenCenterOf(*rect);
  clickable->OnPointerClick(click);
  return true;
}

bool KeyShortcut::OnTop() const {
  const sh::UiSystem& ui = sh::UiSystem::Of(GetRuntime());
  const sh::RectTransform* rect = target->GetComponent<sh::RectTransform>();
  if (!rect) return true;
  const sh::Graphic* hit = ui.RaycastAt(ui.ScreenCenterOf(*rect));
  // The graphic hit may be a label inside the control, hence the ancestry test; no hit at all
  // counts as not on top.
  return hit && hit->GetTransform().IsChildOf(target->GetTransform());
}
