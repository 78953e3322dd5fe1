/*
 * Makes the UI's classes known to a ClassRegistry and teaches an AssetStore to turn ".ttf" files
 * into Font objects. The two functions share no state; the UI system also calls the loader one
 * itself before it loads its default font.
 */
#include "platform/ui/register_ui.h"

#include "platform/assets/asset_store.h"
#include "platform/core/class_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/joystick.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/world_text.h"

namespace sh {

// Selectable is a base class and has no entry of its own. A new UI class needs a line here to be
// registered with the others.
void RegisterUiClasses(ClassRegistry& classes) {
  classes.Register<RectTransform>();
  classes.Register<Canvas>();
  classes.Register<CanvasGroup>();
  classes.Register<RectMask>();
  classes.Register<UiImage>();
  classes.Register<RawImage>();
  classes.Register<Text>();
  classes.Register<Button>();
  classes.Register<Toggle>();
  classes.Register<Slider>();
  classes.Register<InputField>();
  classes.Register<HorizontalLayoutGroup>();
  classes.Register<VerticalLayoutGroup>();
  classes.Register<GridLayoutGroup>();
  classes.Register<Joystick>();
  classes.Register<WorldText>();
  classes.Register<Font>();
}

void RegisterUiLoaders(AssetStore& store) {
  store.RegisterLoader(".ttf", [](const AssetFile& file, std::string& error) -> std::unique_ptr<Object> {
    auto font = std::make_unique<Font>();
    // On failure the half-made font is freed with its unique_ptr, and the caller gets null.
    if (!font->LoadFromBytes(file.bytes, error)) return nullptr;
    return font;
  });
}

}  // namespace sh
