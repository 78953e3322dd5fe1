// A photograph taken headless in the shipped house: the photo camera in a player's hand in the
// living room, lights on, renders the room through its lens with OpenGL. The house opens as `make
// play` opens it, its mission bootstrap off, so nothing puts the lights out again. The picture is kept in the build
// folder (tool-pictures/house-photo.png) to look at. Without GL or the house scene the test skips.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/house_visit.h"
#include "core/game_classes.h"
#include "ghost/ghost_world.h"
#include "persistence/save_manager.h"
#include "platform/app/headless_host.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/scene.h"
#include "platform/media/png_codec.h"
#include "platform/net/net_session.h"
#include "platform/netview/net_objects.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "player/player_behaviour.h"
#include "tools/inventory.h"
#include "tools/photo_camera.h"

namespace tools_test {
namespace {

constexpr const char* kHouse = "Shadow Hill House";
constexpr float kFrame = 1.f / 10.f;  // few frames: each one draws the house

struct PictureStats {
  float meanLuminance = 0.f;
  float spread = 0.f;  // standard deviation of the luminance
};

PictureStats Measure(const sh::Image& image) {
  double sum = 0.0, squares = 0.0;
  const std::size_t pixels = image.rgba.size() / 4;
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    const double l = 0.2126 * image.rgba[i] + 0.7152 * image.rgba[i + 1] + 0.0722 * image.rgba[i + 2];
    sum += l;
    squares += l * l;
  }
  const double mean = sum / static_cast<double>(pixels);
  return {static_cast<float>(mean),
          static_cast<float>(std::sqrt(squares / static_cast<double>(pixels) - mean * mean))};
}

// The house as single play has it, with a player built in place who holds the camera.
class HousePhoto {
 public:
  HousePhoto() : runtime_(std::make_unique<sh::Runtime>("house-photo", 11)) {
    sh::Runtime::Scope scope(*runtime_);
    RegisterGameClasses(runtime_->Classes());
    log_ = std::make_unique<sh::LogCapture>(runtime_->Log());
    session_ = std::make_unique<sh::NetSession>(runtime_->Log(), nullptr);
    runtime_->AddSystem(*session_);
    sh::NetObjects::For(*runtime_).Bind(*session_);
    saved_ = std::make_unique<ghost_test::SavedPlayer>(*runtime_, Difficulty::Easy);
    session_->StartOffline();
    session_->CreateRoom("photo");
    store_ = std::make_unique<sh::AssetStore>(*runtime_, ghost_test::SourceAssets());
    RegisterGameLoaders(*store_);
    scenes_ = std::make_unique<sh::SceneManager>(*runtime_, *store_);
  }
  ~HousePhoto() {
    {
      sh::Runtime::Scope scope(*runtime_);
      host_.reset();
      services_.injector.reset();
      services_.saveManager.reset();
      sh::NetObjects::For(*runtime_).Unbind();
      runtime_->RemoveSystem(*session_);
      scenes_.reset();
      store_.reset();
      saved_.reset();
      log_.reset();
    }
    runtime_.reset();
  }

  bool Load(std::string* error) { return sh::app::OpenHouse(*runtime_, *scenes_, services_, *error); }
  bool Draw() {
    host_ = std::make_unique<sh::app::HeadlessHost>(*runtime_, sh::app::HeadlessOptions{{320, 180}, true});
    return host_->Drawing();
  }
  void Frames(int count) { runtime_->Run(count, kFrame); }
  sh::app::HeadlessHost& Host() { return *host_; }
  sh::Runtime& Runtime() { return *runtime_; }
  sh::Scene& Scene() { return runtime_->ActiveScene(); }

  // A player of this peer standing at `at`, looking along `forward`, with an empty hand.
  Inventory& Player(const glm::vec3& at, const glm::vec3& forward) {
    sh::Runtime::Scope scope(*runtime_);
    sh::Scene& scene = Scene();
    sh::GameObject& player = scene.CreateGameObject("Photographer");
    player.GetTransform().SetPosition(at);
    player.GetTransform().SetForward(forward);
    player.AddComponent<sh::NetView>().SetViewId(900);
    player.AddComponent<PlayerBehaviour>();
    sh::GameObject& head = scene.CreateGameObject("Head", &player.GetTransform());
    head.GetTransform().SetLocalPosition({0.f, 1.65f, 0.f});
    sh::GameObject& hand = scene.CreateGameObject("Hand", &head.GetTransform());
    hand.GetTransform().SetLocalPosition({0.22f, -0.3f, 0.45f});
    Inventory& inventory = player.AddComponent<Inventory>();
    inventory._hand = &hand;
    inventory.head = &head;
    return inventory;
  }
  PhotoCamera& Camera(const glm::vec3& at) {
    sh::Runtime::Scope scope(*runtime_);
    sh::GameObject* camera = store_->Instantiate("ToolItemsSkins/PhotoCamera", nullptr, &Scene());
    if (!camera) throw std::runtime_error("the photo camera does not load");
    camera->GetTransform().SetPosition(at);
    camera->GetComponent<sh::NetView>()->SetViewId(15);
    PhotoCamera& tool = *camera->GetComponent<PhotoCamera>();
    tool.mustBeConfigurator = false;
    return tool;
  }

 private:
  std::unique_ptr<sh::Runtime> runtime_;
  std::unique_ptr<sh::LogCapture> log_;
  std::unique_ptr<sh::NetSession> session_;
  std::unique_ptr<ghost_test::SavedPlayer> saved_;
  std::unique_ptr<sh::AssetStore> store_;
  std::unique_ptr<sh::SceneManager> scenes_;
  sh::app::HouseServices services_;
  std::unique_ptr<sh::app::HeadlessHost> host_;
};

TEST(HousePhoto, APhotographInTheLivingRoomShowsTheRoom) {
  if (!std::filesystem::exists(ghost_test::SourceAssets() / "Scenes" / (std::string(kHouse) + ".json")))
    GTEST_SKIP() << "the house scene is not in assets/Scenes";
  HousePhoto house;
  std::string error;
  ASSERT_TRUE(house.Load(&error)) << error;
  if (!house.Draw()) GTEST_SKIP() << "no OpenGL here: nothing is drawn";
  {
    // The players switched the lights on, as the mission's switches do.
    sh::Runtime::Scope scope(house.Runtime());
    sh::app::SetHouseLights(house.Runtime(), true);
  }
  house.Frames(1);
  // In a corner of the living room (5 x 5.5 m), looking across it.
  const sh::GameObject* room = house.Scene().Find("House/Rooms/Living Room");
  ASSERT_NE(room, nullptr);
  const glm::vec3 corner = room->GetTransform().Position() + glm::vec3(-1.7f, 0.f, -2.1f);
  Inventory& hand = house.Player(corner, glm::normalize(glm::vec3(1.f, 0.f, 1.2f)));
  PhotoCamera& camera = house.Camera(corner + glm::vec3(0.3f, 0.8f, 0.3f));
  house.Frames(1);
  {
    sh::Runtime::Scope scope(house.Runtime());
    ASSERT_TRUE(hand.TryPickUp(&camera));
  }
  house.Frames(12);  // the glide into the hand
  {
    sh::Runtime::Scope scope(house.Runtime());
    hand.UseTool();
  }
  const std::vector<PhotoCamera::GhostPhoto>& photos = PhotoCamera::photos(house.Runtime());
  ASSERT_EQ(photos.size(), 1u);
  const sh::Image& picture = photos[0].texture->Pixels();
  ASSERT_EQ(picture.width, PhotoCamera::kWidth);
  ASSERT_EQ(picture.height, PhotoCamera::kHeight);
  std::filesystem::create_directories("tool-pictures");
  const std::vector<std::uint8_t> png = sh::EncodePng(picture);
  std::ofstream("tool-pictures/house-photo.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  {
    // The camera's screen seen over the photographer's shoulder: it shows the photograph.
    sh::Runtime::Scope scope(house.Runtime());
    const sh::Transform& held = camera.GetTransform();
    sh::GameObject& eye = house.Scene().CreateGameObject("Shoulder");
    eye.GetTransform().SetPosition(held.Position() - held.Forward() * 0.16f + glm::vec3(0.f, 0.04f, 0.f));
    eye.GetTransform().LookAt(held.Position());
    sh::Camera& view = eye.AddComponent<sh::Camera>();
    view.nearClipPlane = 0.02f;
    view.fieldOfView = 50.f;
    view.depth = 50.f;
  }
  sh::app::HostRun shoulder;
  shoulder.frames = 2;
  shoulder.fixedDelta = kFrame;
  shoulder.screenshot = "tool-pictures/camera-screen.png";
  EXPECT_TRUE(house.Host().Run(shoulder).screenshotSaved);
  const PictureStats stats = Measure(picture);
  EXPECT_GT(stats.meanLuminance, 12.f) << "not black";
  EXPECT_GT(stats.spread, 8.f) << "walls, floor and furniture, not one flat colour";
  EXPECT_FALSE(photos[0].ghosted);
}

}  // namespace
}  // namespace tools_test
