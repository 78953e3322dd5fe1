/*
 * Builds the cottage for the tests, in one runtime or on several peers, and wires each peer's
 * location objects together. CottageWorld registers classes and loaders, loads the scene and runs
 * one frame before it calls Wire, which injects the scene's managers and then initialises them.
 * CottageTeam leaves the loading to the harness and wires its peers only after the harness has
 * started. Both destroy the services before the runtimes those services refer to.
 */
#include "location/location_fixture.h"

#include <gtest/gtest.h>

#include "core/game_classes.h"
#include "location/light_manager.h"
#include "location/room_manager.h"
#include "location/system_interactive.h"

namespace location_test {

// Built from a compile-time source path, so the tests do not depend on the working directory.
std::filesystem::path CottageAssets() { return std::filesystem::path(SH_SOURCE_DIR) / "tests/fixtures/location"; }

LocationServices::LocationServices(sh::Runtime& runtime) : runtime_(runtime), injector_(&runtime.Log()) {
  prefs_ = std::make_unique<sh::PrefsStore>(runtime, folder_.Path());
  sound_ = std::make_unique<sh::test::NullSound>(runtime);
}

LocationServices::~LocationServices() = default;

void LocationServices::Wire() {
  sh::Runtime::Scope scope(runtime_);
  sh::Scene& scene = runtime_.ActiveScene();
  auto* system = scene.FindObjectOfType<SystemInteractive>();
  auto* lights = scene.FindObjectOfType<LightManager>();
  auto* rooms = scene.FindObjectOfType<RoomManager>();
  // Everything is added before anything is injected, so the two injected objects can receive any
  // of the others. A scene without one of the three simply goes without it.
  injector_.Add(&injector_);
  if (system) injector_.Add(system);
  if (lights) injector_.Add(lights);
  if (rooms) injector_.Add(rooms);
  if (system) injector_.Inject(system);
  if (lights) injector_.Inject(lights);
  // Init follows injection, so that it can use what was injected.
  if (lights) lights->Init();
  if (system) system->Init();
}

int LocationServices::Starts(std::string_view clip) const {
  int starts = 0;
  for (const sh::NullAudioBackend::Call& call : sound_->Backend().Calls())
    if (call.kind == sh::NullAudioBackend::Call::Kind::Start && call.clip == clip) ++starts;
  return starts;
}

CottageWorld::CottageWorld(std::uint32_t seed) : runtime_(std::make_unique<sh::Runtime>("cottage", seed)) {
  sh::Runtime::Scope scope(*runtime_);
  RegisterGameClasses(runtime_->Classes());
  services_ = std::make_unique<LocationServices>(*runtime_);
  assets_ = std::make_unique<sh::AssetStore>(*runtime_, CottageAssets());
  RegisterGameLoaders(*assets_);
  scenes_ = std::make_unique<sh::SceneManager>(*runtime_, *assets_);
  std::string error;
  if (!scenes_->LoadScene("Cottage", &error)) ADD_FAILURE() << error;
  runtime_->Frame(kFrame);
  services_->Wire();
}

CottageWorld::~CottageWorld() {
  scenes_.reset();
  assets_.reset();
  services_.reset();
  runtime_.reset();
}

namespace {
// The hook captures the room name by value because it outlives this function's arguments. Hashing
// the name gives every peer the same seed, and so the same draws.
sh::test::HarnessOptions CottageOptions(int peers, const std::string& roomName) {
  sh::test::HarnessOptions options;
  options.peers = peers;
  options.roomName = roomName;
  options.assetsRoot = CottageAssets();
  options.sceneName = "Cottage";
  // The only hook before the scene loads: seed as LoadLevel does.
  options.registerClasses = [roomName](sh::Runtime& runtime) { runtime.Random().InitState(sh::Fnv1a32(roomName)); };
  return options;
}
}  // namespace

CottageTeam::CottageTeam(int peers, std::string roomName) : harness_(CottageOptions(peers, roomName)) {
  for (int i = 0; i < harness_.Count(); ++i)
    services_.push_back(std::make_unique<LocationServices>(harness_[i].GetRuntime()));
}

CottageTeam::~CottageTeam() { services_.clear(); }

bool CottageTeam::Start() {
  if (!harness_.Start()) return false;
  for (auto& services : services_) services->Wire();
  return true;
}

}  // namespace location_test
