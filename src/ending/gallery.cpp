/*
 * Fills frames copied from a template with the mission's photographs and, on closing, stores a
 * ghost photograph before moving on to the results. Show reads the photos into a member that Close
 * searches later, so what can be stored is fixed at opening.
 */
#include "ending/gallery.h"

#include "core/windows_manager.h"
#include "ending/photo_frame.h"
#include "ghost/ghost_sync.h"
#include "mission/game_data_collector.h"
#include "persistence/save_manager.h"
#include "platform/core/format.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(Gallery) {
  SH_INJECT(saveManager);
  SH_INJECT(gameDataCollector);
  SH_FIELD(photoField);
  SH_FIELD(photoFrame);
  SH_FIELD(photosCountField);
  SH_FIELD(maxPhotosCount);
}

void Gallery::Show(const std::any& data) {
  Window::Show(data);
  photos = PhotoCamera::photos(GetRuntime());
  if (photosCountField) photosCountField->SetText(sh::Format("{0}/{1}", photos.size(), maxPhotosCount));
  if (!photoFrame) return;
  // Frames are made up to the maximum, whatever was taken: with two photos and a maximum of four,
  // frames 2 and 3 get a null texture.
  for (int i = 0; i < maxPhotosCount; ++i) {
    sh::GameObject& copy = GetScene().Instantiate(*photoFrame, photoField ? photoField.Get() : &GetTransform());
    copy.SetActive(true);
    sh::Texture* texture = i < static_cast<int>(photos.size()) ? photos[static_cast<std::size_t>(i)].texture.get() : nullptr;
    if (PhotoFrame* frame = copy.GetComponent<PhotoFrame>()) frame->Init(texture);
  }
  GetScene().Destroy(*photoFrame);
}

void Gallery::Close() {
  for (const PhotoCamera::GhostPhoto& photo : photos) {
    if (!photo.ghosted) continue;
    const GhostSync* sync = gameDataCollector ? gameDataCollector->ghostSync.Get() : nullptr;
    const GhostProfile* profile = sync ? sync->currentProfile.Get() : nullptr;
    if (photo.texture && profile && saveManager) saveManager->SetGhostPhoto(profile->name, &photo.texture->Pixels());
    // The search ends at the first ghosted photo, even if a missing texture, profile or save
    // manager kept it from being stored.
    break;
  }
  if (windowsManager) {
    windowsManager->Open(WindowType::MissionResults);
  } else {
    GetRuntime().Log().Error("WindowsManager is not assigned.");
  }
  Window::Close();
}
