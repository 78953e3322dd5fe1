#pragma once
// The photo camera: up to four photographs per mission. Every peer hears the shutter; the peer of
// the player holding the camera renders an 800 x 600 picture from the lens, tests whether it shows
// the ghost (within 7 units of the lens, visible, under 60 degrees off its axis), keeps it, shows it
// on the camera's screen and sends it as a JPEG to the other peers, who keep it too. A photograph of
// the ghost kills it when the team's camera configuration matches the ghost's type.
//
// The photographs live in the runtime, not in the scene: the mission results' gallery reads them
// after the mission. A camera starting in a new mission clears them.

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/reflect/value.h"
#include "tools/tool_item.h"

class GameDataCollector;
class GhostSync;
class WindowsManager;

class SegmentDisplay;

namespace sh {
class Camera;
class Material;
class MeshRenderer;
class Texture;
}  // namespace sh

class PhotoCamera : public ToolItem {
  SH_CLASS(PhotoCamera, ToolItem)

  // One photograph of the mission.
  struct GhostPhoto {
    bool ghosted = false;
    std::shared_ptr<sh::Texture> texture;
  };

  static constexpr int kMaxPhotos = 4;
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;
  static constexpr int kJpegQuality = 75;
  // The ghost shows when it is nearer than this to the lens, and under kMaxAngle off its axis.
  static constexpr float kMaxDistance = 7.f;
  static constexpr float kMaxAngle = 60.f;

  // Injected; a camera that reached the mission another way (bought, placed) finds the scene's.
  sh::Ref<WindowsManager> windowsManager;
  sh::Ref<GameDataCollector> gameDataCollector;
  sh::Ref<GhostSync> ghostSync;

  // Picking the camera up opens the camera configuration; the tutorial clears it.
  bool mustBeConfigurator = true;

  // Authored.
  sh::Ref<sh::MeshRenderer> resultView;  // the camera's screen: shows the last photograph
  sh::Ref<SegmentDisplay> counter;       // "{0}/4"
  sh::Ref<sh::Camera> camera;        // the lens, inactive but while it takes a picture
  sh::Ref<sh::Transform> targetCamPos;

  // This peer's photographs of the mission, shared by every camera; the gallery reads them.
  static std::vector<GhostPhoto>& photos(sh::Runtime& runtime);

  std::string objectName() const override { return isLocked() ? "Photocamera locked" : "Photocamera"; }

  void OnTaken() override;
  // Remote call of every peer: takes a photograph from the lens's pose.
  void Use() override;
  // Remote call: another peer's photograph.
  void SyncSetPhoto(sh::Bytes photoBytes, bool ghosted);
  // Empties the photographs and this camera's screen and counter.
  void ClearCamera();

  // Whether a lens at `lens` looking along `forward` photographs a ghost standing at `ghostFeet`
  // (the test aims 1 unit above the ghost's position).
  static bool ShowsGhost(const glm::vec3& lens, const glm::vec3& forward, const glm::vec3& ghostFeet,
                         bool ghostVisible);

 protected:
  void Start() override;

 private:
  void FindServices();
  bool GhostInPicture() const;
  std::shared_ptr<sh::Texture> TakePicture();
  void Keep(bool ghosted, std::shared_ptr<sh::Texture> texture);
  void ShowCount();
  void ShowOnScreen(sh::Texture* texture);

  // The screen's own copy of its material, which carries the last photograph.
  std::unique_ptr<sh::Material> screenMaterial_;
  sh::Color blankScreen_{0.02f, 0.02f, 0.03f, 1.f};
};
