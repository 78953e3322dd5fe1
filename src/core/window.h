#pragma once
// The base of every screen shown over the game (settings, the journal, loading messages, tutorial
// prompts). A window is the root behaviour of a template under "Windows/", copied under the scene's
// canvas by the WindowsManager, filled from the scene's Injector, then shown with optional data.

#include <any>

#include "platform/core/behaviour.h"
#include "platform/ui/button.h"

class WindowsManager;

class Window : public sh::Behaviour {
  SH_CLASS(Window, sh::Behaviour)

  // Wires the close button, when there is one, to Close. Subclasses that override it call it first
  // unless their design says otherwise.
  virtual void Show(const std::any& data);
  // Destroys the window and takes it off its manager's list.
  virtual void Close();

 protected:
  // Only windows of a concrete kind are made.
  Window() = default;
  // A window destroyed any other way leaves its manager's list too.
  void OnDestroy() override;

  // Injected.
  sh::Ref<WindowsManager> windowsManager;
  // Authored: the window's close control, if it has one.
  sh::Ref<sh::Button> closeButton;
};

// A tutorial prompt ("Welcome", "Hide", "TakeThePicture"): no behaviour of its own; whoever opens it
// listens to its close button.
class PromptWindow : public Window {
  SH_CLASS(PromptWindow, Window)

  sh::Button* _closeButton() const { return closeButton.Get(); }
};
