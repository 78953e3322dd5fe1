/*
 * Builds the same scene in code for every peer and lets a test reach its parts by peer index. The
 * harness calls Build through the hook set in Options, and Build stores the peer's assets,
 * container and scene references in a Kit keyed by the address of that peer's runtime. The
 * accessors go from index to runtime to Kit, so they work only once that peer's scene is built.
 * Opening a window and pressing a button first enter the peer's runtime, because several peers can
 * live in one process.
 */
#include "mission/investigation.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/audio_manager.h"
#include "core/game_classes.h"
#include "core/injector.h"
#include "core/windows_manager.h"
#include "ghost/ghost_profile.h"
#include "ghost/ghost_sync.h"
#include "mission/game_data_collector.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/netview/net_view.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/player_ui.h"
#include "support/null_sound.h"

namespace mission_test {

// Each peer loads its own assets, so a GhostProfile pointer belongs to one peer. To find the same
// type on another peer, look it up by name.
struct Investigation::Kit {
  explicit Kit(sh::Runtime& runtime)
      : assets(runtime, std::filesystem::path(SH_SOURCE_DIR) / "assets"), injector(&runtime.Log()) {
    // The loaders have to be registered before Build loads anything from this store.
    RegisterGameLoaders(assets);
    sound = std::make_unique<sh::test::NullSound>(runtime);
  }
  sh::AssetStore assets;
  Injection::Injector injector;
  std::unique_ptr<sh::test::NullSound> sound;
  std::vector<GhostProfile*> profiles;
  sh::Ref<GhostSync> sync;
  sh::Ref<GameDataCollector> collector;
  sh::Ref<WindowsManager> windows;
};

namespace {
template <typename T>
T& Required(T* found, const char* what) {
  // The failure is recorded for the test report, then the throw leaves the caller, since there is
  // no object to return a reference to.
  if (!found) {
    ADD_FAILURE() << "missing: " << what;
    throw std::runtime_error(what);
  }
  return *found;
}
}  // namespace

// Members are built in declaration order, so ghost_ and kits_ already exist when the harness is
// made and can call Build.
Investigation::Investigation(int peers, std::string ghost) : ghost_(std::move(ghost)), harness_(Options(peers)) {}

// Scenes go first, each inside its own runtime, while the containers and assets their components
// were given still exist. The kits follow while the harness still holds the runtimes they were
// built with.
Investigation::~Investigation() {
  for (int i = 0; i < harness_.Count(); ++i) {
    sh::Runtime::Scope scope(harness_[i].GetRuntime());
    harness_[i].GetScene().DestroyAll();
  }
  kits_.clear();
}

sh::test::HarnessOptions Investigation::Options(int peers) {
  sh::test::HarnessOptions options;
  options.peers = peers;
  options.frameDelta = kFrame;
  options.roomName = "investigation";
  // The hook keeps a pointer to this fixture, so the fixture must stay at one address.
  options.buildScene = [this](sh::Scene& scene) { Build(scene); };
  return options;
}

void Investigation::Build(sh::Scene& scene) {
  sh::Runtime& runtime = scene.GetRuntime();
  auto kit = std::make_unique<Kit>(runtime);
  kit->profiles = kit->assets.LoadAll<GhostProfile>("GhostProfiles");

  sh::GameObject& eye = scene.CreateGameObject("Camera");
  eye.AddComponent<sh::Camera>();
  eye.AddComponent<sh::AudioListener>();
  eye.AddComponent<sh::AudioSource>().spatialBlend = 0.f;
  scene.CreateGameObject("Sounds").AddComponent<AudioManager>();
  sh::Canvas& canvas = scene.CreateGameObject("UI").AddComponent<sh::Canvas>();
  WindowsManager& windows = scene.CreateGameObject("Windows").AddComponent<WindowsManager>();

  sh::GameObject& ghost = scene.CreateGameObject("Ghost");
  ghost.AddComponent<sh::NetView>().KeepWithHost();
  // The id is the same constant on every peer and differs from the collector's.
  ghost.GetComponent<sh::NetView>()->SetViewId(kGhostView);
  ghost.AddComponent<sh::AudioSource>();
  GhostSync& sync = ghost.AddComponent<GhostSync>();
  sync.successConfigSoundClip = kit->assets.Load<sh::AudioClip>("GameSounds/CameraSound");
  for (GhostProfile* profile : kit->profiles) {
    // A tutorial type goes into the second list only: with 11 types, one of them the tutorial's,
    // the lists hold 10 and 11.
    if (!profile->isTutorial) sync.availableGhostProfiles.push_back(profile);
    sync.availableGhostProfilesWithTutorial.push_back(profile);
    if (profile->name == ghost_) sync.currentProfile = profile;
  }
  // The local player's HUD, as far as the windows talk to it: the task line for its messages.
  sh::GameObject& hud = scene.CreateGameObject("HUD", &canvas.GetTransform());
  hud.AddComponent<sh::RectTransform>();
  PlayerUI& playerUI = hud.AddComponent<PlayerUI>();
  sh::GameObject& line = scene.CreateGameObject("TaskView", &hud.GetTransform());
  line.AddComponent<sh::RectTransform>();
  playerUI.taskView = &line.AddComponent<sh::Text>();
  line.SetActive(false);

  sh::GameObject& record = scene.CreateGameObject("Collector");
  record.AddComponent<sh::NetView>().SetViewId(kCollectorView);
  GameDataCollector& collector = record.AddComponent<GameDataCollector>();

  Injection::Injector& injector = kit->injector;
  // All five objects, the container itself included, are registered before the first Inject, so
  // both injected objects can be filled from the full set.
  injector.Add(&injector);
  injector.Add(&windows);
  injector.Add(&canvas);
  injector.Add(&sync);
  injector.Add(&collector);
  injector.Inject(&collector);
  injector.Inject(&windows);
  kit->sync = &sync;
  kit->collector = &collector;
  kit->windows = &windows;
  // Only ownership moves here. The Kit keeps its address, so the pointer the container holds to
  // itself stays valid.
  kits_[&runtime] = std::move(kit);
}

bool Investigation::Start() {
  if (!harness_.Start()) return false;
  Frames(2);
  return true;
}

sh::test::Peer& Investigation::Join() {
  sh::test::Peer& peer = harness_.Join();
  Frames(2);
  return peer;
}

// Uses find because operator[] would insert an empty entry for an unknown runtime.
Investigation::Kit& Investigation::KitOf(int peer) {
  auto found = kits_.find(&harness_[peer].GetRuntime());
  return Required(found == kits_.end() ? nullptr : found->second.get(), "the peer's scene");
}

GameDataCollector& Investigation::Collector(int peer) { return Required(KitOf(peer).collector.Get(), "collector"); }
// Searches the scene on each call instead of using the Kit; a missing HUD and a missing text end
// in the same failure.
sh::Text& Investigation::TaskLine(int peer) {
  PlayerUI* hud = harness_[peer].GetScene().FindObjectOfType<PlayerUI>();
  return Required(hud ? hud->taskView.Get() : nullptr, "the HUD's task line");
}
GhostSync& Investigation::Sync(int peer) { return Required(KitOf(peer).sync.Get(), "ghost sync"); }
WindowsManager& Investigation::Windows(int peer) { return Required(KitOf(peer).windows.Get(), "window manager"); }
Injection::Injector& Investigation::Container(int peer) { return KitOf(peer).injector; }
sh::NullAudioBackend& Investigation::Audio(int peer) { return KitOf(peer).sound->Backend(); }

GhostProfile* Investigation::Profile(int peer, const std::string& name) {
  for (GhostProfile* profile : KitOf(peer).profiles)
    if (profile->name == name) return profile;
  return nullptr;
}

// Replaces the list without the tutorial type, in the order given, and leaves the other list
// alone. Peers that join later are not covered.
void Investigation::ListGhosts(const std::vector<std::string>& names) {
  for (int i = 0; i < Count(); ++i) {
    GhostSync& sync = Sync(i);
    sync.availableGhostProfiles.clear();
    for (const std::string& name : names) sync.availableGhostProfiles.push_back(&Required(Profile(i, name), "ghost type"));
  }
}

Window* Investigation::Open(int peer, WindowType type, const std::any& data) {
  sh::Runtime::Scope scope(harness_[peer].GetRuntime());
  return Windows(peer).Open(type, data);
}

// A failed assertion returns from this method only, so the calling test runs on. Listeners run
// during the call, and their effects can be checked without a frame.
void Investigation::Click(int peer, sh::Button* button) {
  ASSERT_NE(button, nullptr);
  sh::Runtime::Scope scope(harness_[peer].GetRuntime());
  ASSERT_TRUE(button->IsInteractable()) << button->Name() << " takes no press";
  button->onClick.Invoke();
}

// Counts starts over the backend's whole call record and matches part of the clip name, so compare
// a count from before with one from after.
int Investigation::Plays(int peer, const std::string& clip) {
  int count = 0;
  for (const sh::NullAudioBackend::Call& call : Audio(peer).Calls())
    if (call.kind == sh::NullAudioBackend::Call::Kind::Start && call.clip.find(clip) != std::string::npos) ++count;
  return count;
}

}  // namespace mission_test
