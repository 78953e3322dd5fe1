#pragma once
// What the location tests share: the cottage fixture (tests/fixtures/location: a hall, a kitchen
// with a pantry, a bedroom upstairs, three candidate hidden rooms behind hidden doors, a wardrobe,
// two light switches, a cup and a crashable vase), in one runtime or on several peers, with each
// peer's prefs, its sound on a null backend, and the location wired as the mission bootstrap wires
// it (Injector, LightManager.Init, SystemInteractive.Init).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/injector.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_folder.h"
#include "support/multi_peer_harness.h"
#include "support/null_sound.h"

namespace location_test {

constexpr float kFrame = 1.f / 60.f;

std::filesystem::path CottageAssets();

// View ids and interactable ids of the cottage.
constexpr int kHallDoor = 1;
constexpr int kKitchenDoor = 6;
constexpr int kWardrobeDoor = 5;
constexpr int kHallSwitch = 20;
constexpr int kCup = 30;
constexpr int kVase = 31;

// One peer's services beyond its scene.
class LocationServices {
 public:
  explicit LocationServices(sh::Runtime& runtime);
  ~LocationServices();
  LocationServices(const LocationServices&) = delete;
  LocationServices& operator=(const LocationServices&) = delete;

  // What the mission bootstrap does once the scene has started.
  void Wire();

  sh::NullAudioBackend& Audio() { return sound_->Backend(); }
  // Voices of `clip` started so far.
  int Starts(std::string_view clip) const;
  sh::PrefsStore& Prefs() { return *prefs_; }
  Injection::Injector& Container() { return injector_; }

 private:
  sh::Runtime& runtime_;
  sh::test::TempFolder folder_;
  std::unique_ptr<sh::PrefsStore> prefs_;
  std::unique_ptr<sh::test::NullSound> sound_;
  Injection::Injector injector_;
};

// The cottage in one runtime: a room of one, as single play is. Started (one frame) and wired.
class CottageWorld {
 public:
  explicit CottageWorld(std::uint32_t seed = 1);
  ~CottageWorld();

  sh::Runtime& Runtime() { return *runtime_; }
  sh::Scene& Scene() { return runtime_->ActiveScene(); }
  LocationServices& Services() { return *services_; }
  sh::AssetStore& Assets() { return *assets_; }
  template <typename T>
  T* Find(std::string_view path) {
    sh::GameObject* object = Scene().Find(path);
    return object ? object->GetComponent<T>() : nullptr;
  }
  void Run(int frames) { runtime_->Run(frames, kFrame); }
  void RunSeconds(float seconds) { Run(static_cast<int>(seconds / kFrame + 0.5f)); }

 private:
  std::unique_ptr<sh::Runtime> runtime_;
  std::unique_ptr<LocationServices> services_;
  std::unique_ptr<sh::AssetStore> assets_;
  std::unique_ptr<sh::SceneManager> scenes_;
};

// The cottage on `peers` peers in one room. Every peer's generator is seeded from the room name
// before the scene loads, as the lobby's LoadLevel does.
class CottageTeam {
 public:
  explicit CottageTeam(int peers, std::string roomName = "harness");
  ~CottageTeam();

  // Gathers the peers in the room and wires every peer's location; false (see Error) when one did
  // not get in.
  bool Start();
  const std::string& Error() const { return harness_.Error(); }

  sh::test::MultiPeerHarness& Harness() { return harness_; }
  int Count() { return harness_.Count(); }
  sh::test::Peer& operator[](int index) { return harness_[index]; }
  LocationServices& Services(int index) { return *services_.at(static_cast<std::size_t>(index)); }
  template <typename T>
  std::vector<T*> FindOnEach(std::string_view path) {
    std::vector<T*> found;
    for (sh::GameObject* object : harness_.FindOnEach(path))
      found.push_back(object ? object->GetComponent<T>() : nullptr);
    return found;
  }
  void RunSeconds(float seconds) { harness_.RunSeconds(seconds); }
  void RunFrames(int frames) { harness_.RunFrames(frames); }

 private:
  sh::test::MultiPeerHarness harness_;
  std::vector<std::unique_ptr<LocationServices>> services_;  // go before the peers
};

}  // namespace location_test
