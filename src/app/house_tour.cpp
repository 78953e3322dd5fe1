#include "app/house_tour.h"

#include <string>

#include "app/house_visit.h"
#include "platform/app/headless_host.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"

namespace sh::app {

std::vector<TourView> HouseTourViews() {
  // House coordinates: x east from the west wall, z north from the front wall, y up from the
  // ground floor (the upper floor is 2.88 m up; the drive is in front, at negative z).
  return {
      {"drive", {0.5f, 1.3f, -17.5f}, {8.2f, 3.6f, 4.0f}},
      {"kitchen", {13.3f, 1.65f, 5.9f}, {9.6f, 0.9f, 9.0f}},
      {"childs-bedroom", {9.45f, 4.53f, 6.95f}, {13.4f, 3.6f, 9.2f}},
  };
}

std::vector<std::filesystem::path> TakeHouseTour(Runtime& runtime, HeadlessHost& host, const std::filesystem::path& folder,
                                                 const std::vector<TourView>& views) {
  Scene& scene = runtime.ActiveScene();
  if (GameObject* waiting = scene.Find("Waiting Camera")) waiting->SetActive(false);
  GameObject& eye = scene.CreateGameObject("Tour Camera");
  eye.SetTag("MainCamera");
  Camera& camera = eye.AddComponent<Camera>();
  camera.fieldOfView = 70.f;
  camera.nearClipPlane = 0.05f;
  camera.farClipPlane = 200.f;
  camera.clearFlags = ClearMode::Sky;
  eye.AddComponent<AudioListener>();

  const GameObject* house = scene.Find("House");
  const glm::mat4 toWorld = house ? house->GetTransform().LocalToWorldMatrix() : glm::mat4(1.f);
  std::vector<std::filesystem::path> saved;
  for (const TourView& view : views) {
    eye.GetTransform().SetPosition(glm::vec3(toWorld * glm::vec4(view.eye, 1.f)));
    eye.GetTransform().LookAt(glm::vec3(toWorld * glm::vec4(view.target, 1.f)));
    for (const bool on : {true, false}) {
      SetHouseLights(runtime, on);
      HostRun run;
      run.frames = 3;  // the static batches settle on the first frame
      run.screenshot = folder / ("house-" + std::string(view.name) + (on ? "-on" : "-off") + ".png");
      if (host.Run(run).screenshotSaved) saved.push_back(run.screenshot);
    }
  }
  scene.Destroy(eye);
  return saved;
}

}  // namespace sh::app
