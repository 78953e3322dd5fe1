#pragma once
// The photographs taken in the mission, four frames of them. Closing the gallery keeps the first
// photograph that shows the ghost as the ghost type's photo, then opens the results.

#include <any>
#include <vector>

#include "core/window.h"
#include "platform/ui/text.h"
#include "tools/photo_camera.h"

class GameDataCollector;
class SaveManager;

class Gallery : public Window {
  SH_CLASS(Gallery, Window)

  // Injected.
  SaveManager* saveManager = nullptr;
  sh::Ref<GameDataCollector> gameDataCollector;
  // Authored.
  sh::Ref<sh::Transform> photoField;
  sh::Ref<sh::GameObject> photoFrame;  // the frame template
  sh::Ref<sh::Text> photosCountField;
  int maxPhotosCount = 4;

  std::vector<PhotoCamera::GhostPhoto> photos;

  void Show(const std::any& data) override;
  void Close() override;
};
