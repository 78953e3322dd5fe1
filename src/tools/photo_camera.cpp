/*
 * Turns a use of the camera into a photograph on each peer. The holder's peer renders the lens
 * into an image, tests it for the ghost, keeps it and sends it as a JPEG; the others decode that
 * and keep it through the same Keep. The list of photographs belongs to the runtime and is shared
 * by the cameras of a peer, while the screen and counter belong to one camera. The lens is posed
 * while the picture is taken, so the ghost test has to follow it.
 */
#include "tools/photo_camera.h"

#include <cmath>
#include <string>

#include "core/windows_manager.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_view.h"
#include "mission/game_data_collector.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/media/jpeg_codec.h"
#include "platform/net/protocol.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "tools/segment_display.h"

SH_DESCRIBE(PhotoCamera) {
  SH_INJECT(windowsManager);
  SH_INJECT(gameDataCollector);
  SH_INJECT(ghostSync);
  SH_FIELD(mustBeConfigurator);
  SH_FIELD(resultView);
  SH_FIELD(counter);
  SH_FIELD(camera);
  SH_FIELD(targetCamPos);
  SH_METHOD(SyncSetPhoto);
}

namespace {

// The mission's photographs on this peer, and the camera that cleared them when its mission began:
// while that camera lives the mission goes on, and a camera that starts later (bought at the store)
// keeps the photographs.
struct MissionPhotos {
  std::vector<PhotoCamera::GhostPhoto> photos;
  sh::Ref<PhotoCamera> firstCamera;
};

// A picture must fit one message on the wire with room for the call around it.
constexpr std::size_t kMaxPhotoBytes = sh::kDefaultMaxMessageBytes - 2048;
// Still tried itself: starting at 75 and going down by 15, the qualities are 75, 60, 45 and 30.
constexpr int kLowestJpegQuality = 30;

// Returns the first encoding that fits, or an empty vector after an encoder failure or when even
// the lowest quality is too large. The caller then sends nothing, though its own copy is already
// kept.
std::vector<std::uint8_t> EncodeForTheWire(const sh::Image& image, sh::Log& log) {
  std::string error;
  for (int quality = PhotoCamera::kJpegQuality; quality >= kLowestJpegQuality; quality -= 15) {
    std::vector<std::uint8_t> bytes = sh::EncodeJpeg(image, quality, &error);
    if (bytes.empty()) break;
    if (bytes.size() <= kMaxPhotoBytes) {
      if (quality != PhotoCamera::kJpegQuality)
        log.Info("PhotoCamera: the photograph is sent at quality {0} to fit a message", quality);
      return bytes;
    }
  }
  log.Error("PhotoCamera: the photograph could not be encoded for the other players{0}", error.empty() ? "" : ": " + error);
  return {};
}

}  // namespace

std::vector<PhotoCamera::GhostPhoto>& PhotoCamera::photos(sh::Runtime& runtime) {
  return runtime.Global<MissionPhotos>().photos;
}

void PhotoCamera::Start() {
  ToolItem::Start();
  FindServices();
  MissionPhotos& mission = GetRuntime().Global<MissionPhotos>();
  if (!mission.firstCamera) {
    mission.firstCamera = this;
    ClearCamera();
  } else {
    ShowCount();
  }
  if (camera) camera->GetGameObject().SetActive(false);
  // The shutter sound played at start is muted; Use raises the volume before playing it again.
  if (audioSource) audioSource->volume = 0.f;
  PlayToolSound(Sound::CameraSound);
}

// Fills only the references that are still empty, so injected ones stay and repeated calls cost
// little.
void PhotoCamera::FindServices() {
  sh::Scene& scene = GetScene();
  if (!windowsManager) windowsManager = scene.FindObjectOfType<WindowsManager>();
  if (!gameDataCollector) gameDataCollector = scene.FindObjectOfType<GameDataCollector>();
  if (!ghostSync) ghostSync = scene.FindObjectOfType<GhostSync>();
}

void PhotoCamera::ClearCamera() {
  photos(GetRuntime()).clear();
  if (counter) counter->SetText("0/4");
  ShowOnScreen(nullptr);
}

// Inventory::TryPickUp calls this on the peer that picked the camera up, so the window opens for
// that player alone.
void PhotoCamera::OnTaken() {
  if (!mustBeConfigurator) return;
  if (!windowsManager) {
    GetRuntime().Log().Error("WindowsManager is not assigned.");
    return;
  }
  windowsManager->Open(WindowType::CameraConfig);
}

// The distance limit is strict, and forward must not be zero because it is normalised. For
// example, a lens at (0, 1, 0) looking along (0, 0, 1) with a visible ghost at (0, 0, 5) gives
// distance 5 and difference 0: true. With the ghost at (5, 0, 0) the distance is again 5 but the
// difference is about 1.41: false.
bool PhotoCamera::ShowsGhost(const glm::vec3& lens, const glm::vec3& forward, const glm::vec3& ghostFeet,
                             bool ghostVisible) {
  const glm::vec3 target = ghostFeet + glm::vec3(0.f, 1.f, 0.f);
  const glm::vec3 toGhost = target - lens;
  const float distance = glm::length(toGhost);
  // A lens exactly at the target has no direction; zero is used to avoid dividing by zero.
  const glm::vec3 direction = distance > 0.f ? toGhost / distance : glm::vec3(0.f);
  // Two unit vectors less than 1 apart make an angle under 60 degrees.
  return distance < kMaxDistance && ghostVisible && glm::length(glm::normalize(forward) - direction) < 1.f;
}

bool PhotoCamera::GhostInPicture() const {
  const GhostPresenter* presenter = ghostPresenter.Get();
  if (!presenter || !camera) return false;
  const bool visible = presenter->ghostView && presenter->ghostView->visibility();
  const sh::Transform& lens = camera->GetTransform();
  return ShowsGhost(lens.Position(), lens.Forward(), presenter->GetTransform().Position(), visible);
}

void PhotoCamera::Use() {
  // Each peer tests its own list, before the shutter: with three photographs a fourth is taken,
  // with four the use is silent.
  if (static_cast<int>(photos(GetRuntime()).size()) >= kMaxPhotos) return;
  if (audioSource) audioSource->volume = 1.f;
  PlayToolSound(Sound::CameraSound);
  // From here on only the holder's peer works; the others wait for SyncSetPhoto.
  if (!HeldByLocalPlayer()) return;
  if (!camera) {
    GetRuntime().Log().Error("PhotoCamera '{0}' has no lens camera", Name());
    return;
  }
  if (!ghostPresenter) ghostPresenter = GetScene().FindObjectOfType<GhostPresenter>();
  std::shared_ptr<sh::Texture> picture = TakePicture();
  // Must follow TakePicture, which moves the lens to targetCamPos; tested earlier, the lens could
  // still be at its previous pose.
  const bool ghosted = GhostInPicture();
  Keep(ghosted, picture);
  std::vector<std::uint8_t> jpeg = EncodeForTheWire(picture->Pixels(), GetRuntime().Log());
  if (!jpeg.empty()) Rpc(&PhotoCamera::SyncSetPhoto, sh::NetTarget::Others, sh::Bytes(std::move(jpeg)), ghosted);
  if (!ghosted) return;
  FindServices();
  if (!gameDataCollector) {
    GetRuntime().Log().Error("GameDataCollector not found in the scene.");
    return;
  }
  if (gameDataCollector->CanKillGhost()) {
    if (ghostSync) {
      ghostSync->KillGhost();
    } else {
      GetRuntime().Log().Error("PhotoCamera: there is no GhostSync to kill the ghost with");
    }
  }
}

std::shared_ptr<sh::Texture> PhotoCamera::TakePicture() {
  sh::RenderSystem& render = sh::RenderSystem::Of(GetRuntime());
  auto target = std::make_unique<sh::RenderTarget>(kWidth, kHeight, 16);
  camera->SetTargetTexture(target.get());
  render.SetActiveRenderTarget(target.get());
  sh::Transform& lens = camera->GetTransform();
  if (targetCamPos) lens.SetPositionAndRotation(targetCamPos->Position(), targetCamPos->Rotation());
  sh::GameObject& lensObject = camera->GetGameObject();
  lensObject.SetActive(true);
  camera->Render();
  lensObject.SetActive(false);
  // Read while the target is still the active one; afterwards the camera and the render system
  // must both let go of it before reset destroys it, or they would keep a dangling pointer.
  sh::Image pixels = render.ReadPixels({0, 0, kWidth, kHeight});
  camera->SetTargetTexture(nullptr);
  render.SetActiveRenderTarget(nullptr);
  target.reset();
  return std::make_shared<sh::Texture>(std::move(pixels));
}

void PhotoCamera::SyncSetPhoto(sh::Bytes photoBytes, bool ghosted) {
  std::string error;
  // The last argument is 800 x 600 = 480,000, the pixel count of a picture from TakePicture. If
  // decoding fails, the list, screen and counter stay as they were.
  std::optional<sh::Image> image =
      sh::DecodeJpeg(photoBytes, &error, static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(kHeight));
  if (!image) {
    GetRuntime().Log().Warning("PhotoCamera '{0}': a photograph that is not a picture was dropped: {1}", Name(), error);
    return;
  }
  Keep(ghosted, std::make_shared<sh::Texture>(std::move(*image)));
}

void PhotoCamera::Keep(bool ghosted, std::shared_ptr<sh::Texture> texture) {
  std::vector<GhostPhoto>& list = photos(GetRuntime());
  // The list shares ownership of the texture, which keeps it alive while the screen uses the raw
  // pointer passed below.
  list.push_back(GhostPhoto{ghosted, texture});
  ShowOnScreen(texture.get());
  ShowCount();
}

void PhotoCamera::ShowOnScreen(sh::Texture* texture) {
  if (!resultView) return;
  // Made on first use and then reused, so the authored colour is read once, before the screen's
  // material is replaced.
  if (!screenMaterial_) {
    // A copy of the authored look, so each camera's screen shows its own photograph.
    screenMaterial_ = std::make_unique<sh::Material>();
    if (const sh::Material* authored = resultView->GetMaterial()) {
      blankScreen_ = authored->color;
      screenMaterial_->renderMode = authored->renderMode;
    }
    resultView->SetMaterials({screenMaterial_.get()});
  }
  // A photograph shows as it is; without one the screen has its authored blank colour.
  screenMaterial_->texture = texture;
  screenMaterial_->color = texture ? sh::Color{1.f, 1.f, 1.f, 1.f} : blankScreen_;
}

// Shows the size of the shared list, not this camera's own shots: two photographs from two cameras
// read "2/4".
void PhotoCamera::ShowCount() {
  if (counter) counter->SetText(std::to_string(photos(GetRuntime()).size()) + "/4");
}
