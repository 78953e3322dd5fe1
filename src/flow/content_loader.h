#pragma once
// Keeps the downloadable content on the device: fetches each content bundle that is not there yet
// (the shared shaders, then the downloadable scenes, at the addresses the settings name) while two
// bars show the current file and the whole, then refreshes the content catalogue so that scenes
// which are not packaged load by "Scenes/<name>", and removes itself. Only complete files are kept
// (the engine's downloads write under a temporary name), so a file that is there counts as done.

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/ui/image.h"

class ContentLoader : public sh::Behaviour {
  SH_CLASS(ContentLoader, sh::Behaviour)

  // Authored: filled images.
  sh::Ref<sh::UiImage> localProgress;
  sh::Ref<sh::UiImage> globalProgress;

 protected:
  void Start() override;

 private:
  sh::Routine ILoad();
  sh::Routine IFetch(std::string address);
};
