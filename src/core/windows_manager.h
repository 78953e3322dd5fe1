#pragma once
// Opens the scene's windows by type and keeps the list of those open, in the order opened (the
// player controller ignores looking and walking while any is open). Every Open makes a new window
// from "Windows/<type name>", under the scene's canvas, filled from the scene's Injector.

#include <any>
#include <vector>

#include "core/game_types.h"
#include "core/injector.h"
#include "core/window.h"
#include "platform/core/behaviour.h"
#include "platform/ui/canvas.h"

class WindowsManager : public sh::Behaviour {
  SH_CLASS(WindowsManager, sh::Behaviour)

  static constexpr std::string_view templateFolder = "Windows/";

  // Injected.
  Injection::Injector* injector = nullptr;
  sh::Ref<sh::Canvas> canvas;

  // Copies the type's template under the canvas, fills it, lists it and shows it with `data`.
  // Null (logged) when the type has no template, its root has no Window, or there is no canvas.
  Window* Open(WindowType windowType, const std::any& data = {});
  // Destroys every open window, first opened first, without calling their Close.
  void CLoseAll();
  // Takes the window off the list (nothing when it is not on it).
  void Remove(Window& window);
  // The open windows, in the order opened.
  const std::vector<sh::Ref<Window>>& windows() const { return openedWindows_; }

 private:
  std::vector<sh::Ref<Window>> openedWindows_;
};
