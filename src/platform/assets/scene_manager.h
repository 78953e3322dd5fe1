#pragma once
// Scene changes. Packaged scenes are listed, in build order, in assets/Scenes/build.json
// ({"scenes": ["StartScreen", ...]}; a scene's build index is its place in that list) and stored as
// assets/Scenes/<name>.json. Loading a scene replaces the active one: objects marked
// DontDestroyOnLoad move into the new scene, the rest is destroyed.
//
// A load asked for during a frame (from Update, a routine, a remote call) takes effect at the end of
// that frame, after its deferred destroys, so the caller's code runs on in the scene it started in.
// A second request in the same frame replaces the first, with a warning. Outside a frame a load
// takes effect at once; one asked for while a scene loads (a boot scene's Awake) follows it.
//
// Scenes that are not packaged come from downloaded content and load asynchronously by address
// ("Scenes/" + name): the file is read and parsed at one frame's message step and built and made
// active at the next, so a load never stalls the frame that asked for it.
//
// Lives next to the runtime (destroy it first) and adds itself to the runtime's frame systems.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/frame_system.h"
#include "platform/reflect/json_fwd.h"

namespace sh {

class AssetStore;
class Runtime;
class Scene;

class SceneLoadOperation {
 public:
  SceneLoadOperation();
  ~SceneLoadOperation();
  SceneLoadOperation(const SceneLoadOperation&) = delete;
  SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

  const std::string& Address() const { return address_; }
  int Priority() const { return priority_; }
  // 0 when queued, 0.5 once the file is read, 1 when the scene is active (or the load failed).
  float Progress() const { return progress_; }
  bool IsDone() const { return stage_ == Stage::Done; }
  bool Succeeded() const { return IsDone() && error_.empty(); }
  const std::string& Error() const { return error_; }

  // Raised once, at the frame step that finishes the load (successfully or not).
  Event<SceneLoadOperation&> completed;

 private:
  friend class SceneManager;
  enum class Stage { Queued, Read, Done };
  std::string address_;
  int priority_ = 0;
  std::uint64_t order_ = 0;
  Stage stage_ = Stage::Queued;
  float progress_ = 0.0f;
  std::string error_;
  std::string origin_;
  std::unique_ptr<Json> file_;
};

class SceneManager : public FrameSystem {
 public:
  static constexpr std::string_view kBuildListPath = "Scenes/build.json";

  // Reads the build list from the store's packaged folder; a missing or broken list is logged and
  // leaves no packaged scenes.
  SceneManager(Runtime& runtime, AssetStore& assets);
  ~SceneManager() override;
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  static SceneManager* Of(Runtime& runtime);

  const std::vector<std::string>& BuildScenes() const { return buildScenes_; }
  int SceneCountInBuildSettings() const { return static_cast<int>(buildScenes_.size()); }
  std::optional<int> BuildIndexOf(std::string_view name) const;
  bool IsPackaged(std::string_view name) const { return BuildIndexOf(name).has_value(); }

  // Replaces the active scene with the packaged scene `name` (or of that build index): now, or at
  // the end of the frame when asked for during one. False, logged, when there is no such packaged
  // scene or its file cannot be read: the active scene stays (and a load already waiting still
  // comes). A file that reads but fails to build leaves an empty scene and says why.
  bool LoadScene(std::string_view name, std::string* error = nullptr);
  bool LoadScene(int buildIndex, std::string* error = nullptr);

  Scene& ActiveScene() const;
  // -1 for a scene that is not packaged.
  int ActiveSceneBuildIndex() const;

  // Queues a load of the scene file at `address` ("Scenes/Haunted"), downloaded or packaged. Loads
  // with a higher priority go first; equal ones in the order asked.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view address, int priority = 0);

  // Raised with the new active scene after every successful load.
  Event<Scene&> sceneLoaded;

  void DeliverMessages() override;
  void EndFrame() override;

 private:
  struct PendingLoad;
  // Whether a load now would pull the scene from under running game code.
  bool MustWait() const;
  void Defer(std::unique_ptr<PendingLoad> load);
  // Makes the waiting loads, and those they ask for as they build, in turn.
  void ApplyPending();
  void ReadBuildList();
  bool ReadSceneFile(std::string_view path, Json& file, std::string& origin, std::string& error) const;
  bool Activate(const std::string& name, int buildIndex, const Json& file, const std::string& origin,
                std::string& error);
  void Advance(SceneLoadOperation& operation);
  void Fail(const std::string& problem, std::string* error) const;

  Runtime& runtime_;
  AssetStore& assets_;
  std::vector<std::string> buildScenes_;
  std::vector<std::shared_ptr<SceneLoadOperation>> queue_;
  std::uint64_t nextOrder_ = 0;
  std::unique_ptr<PendingLoad> pending_;
  int activating_ = 0;  // scenes being built right now
};

}  // namespace sh
