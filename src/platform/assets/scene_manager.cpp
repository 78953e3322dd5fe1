/*
 * Changes the active scene by two routes that meet in Activate. LoadScene reads and parses the
 * file first, then activates it at once or parks it in pending_, which EndFrame empties;
 * LoadSceneAsync only queues an operation, and DeliverMessages moves one operation one stage per
 * call. Activate replaces the active scene before it builds, so a failure before that point keeps
 * the old scene and a failure after it does not. Loads that Awake asks for through LoadScene
 * during a build wait in pending_, because activating_ is above zero.
 */
#include "platform/assets/scene_manager.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/media/json_text.h"
#include "platform/reflect/json.h"

namespace sh {
namespace {

// One per runtime, reached through its globals. The pointer does not own the manager and goes back
// to null when that manager is destroyed, so Of never hands out a dead one.
struct SceneManagerSlot {
  SceneManager* manager = nullptr;
};

// "Scenes/Haunted" gives "Haunted"; an address without a slash comes back whole, and one that ends
// in a slash gives an empty name.
std::string LastSegment(std::string_view address) {
  const std::size_t slash = address.rfind('/');
  return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

// A listed name is later appended to "Scenes/" to form a path, so separators, colons, control
// characters and a leading dot are refused. The cast matters where char is signed: bytes of
// non-ASCII UTF-8 letters would be negative there and count as control characters.
bool IsSceneName(const std::string& name) {
  if (name.empty() || name.front() == '.' || name.size() > 200) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\' || c == ':';
  });
}

}  // namespace

// Defined here, where Json is a complete type: the unique_ptr<Json> member needs that to delete
// its object.
SceneLoadOperation::SceneLoadOperation() = default;
SceneLoadOperation::~SceneLoadOperation() = default;

// A load whose file is already read and parsed, so nothing but the build can still fail once it
// waits.
struct SceneManager::PendingLoad {
  std::string name;
  int buildIndex = -1;
  Json file;
  std::string origin;
};

SceneManager::SceneManager(Runtime& runtime, AssetStore& assets) : runtime_(runtime), assets_(assets) {
  runtime_.Global<SceneManagerSlot>().manager = this;
  runtime_.AddSystem(*this);
  ReadBuildList();
}

SceneManager::~SceneManager() {  // a load still waiting is dropped
  runtime_.RemoveSystem(*this);
  SceneManagerSlot& slot = runtime_.Global<SceneManagerSlot>();
  // A later manager on the same runtime takes over the slot, and this one must not clear that
  // entry.
  if (slot.manager == this) slot.manager = nullptr;
}

SceneManager* SceneManager::Of(Runtime& runtime) {
  return runtime.HasGlobal<SceneManagerSlot>() ? runtime.Global<SceneManagerSlot>().manager : nullptr;
}

// All or nothing: names collect in a local list that reaches buildScenes_ only after every entry
// has passed, so one bad or repeated entry leaves no packaged scenes.
void SceneManager::ReadBuildList() {
  const std::filesystem::path file = assets_.PackagedRoot() / kBuildListPath;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    runtime_.Log().Error("Scenes: no build list at {0}; no scene is packaged.", file.string());
    return;
  }
  const std::string text(std::istreambuf_iterator<char>(in), {});
  std::string parseError;
  std::optional<Json> json = ParseJson(text, &parseError);
  auto refuse = [&](const std::string& why) {
    runtime_.Log().Error("Scenes: build list {0}: {1}; no scene is packaged.", file.string(), why);
  };
  if (!json) return refuse("not valid JSON: " + parseError);
  if (!json->is_object() || json->size() != 1 || !json->contains("scenes") || !(*json)["scenes"].is_array()) {
    return refuse("expected {\"scenes\": [names...]}");
  }
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const Json& entry : (*json)["scenes"]) {
    if (!entry.is_string() || !IsSceneName(entry.get<std::string>())) {
      // Each accepted entry was pushed, so names.size() is the zero-based position of the one
      // refused.
      return refuse("entry " + std::to_string(names.size()) + " is not a scene name");
    }
    if (!seen.insert(entry.get<std::string>()).second)
      return refuse("\"" + entry.get<std::string>() + "\" is listed twice");
    names.push_back(entry.get<std::string>());
  }
  buildScenes_ = std::move(names);
}

std::optional<int> SceneManager::BuildIndexOf(std::string_view name) const {
  auto it = std::find(buildScenes_.begin(), buildScenes_.end(), name);
  if (it == buildScenes_.end()) return std::nullopt;
  return static_cast<int>(it - buildScenes_.begin());
}

Scene& SceneManager::ActiveScene() const {
  return runtime_.ActiveScene();
}

int SceneManager::ActiveSceneBuildIndex() const {
  return runtime_.ActiveScene().BuildIndex();
}

void SceneManager::Fail(const std::string& problem, std::string* error) const {
  runtime_.Log().Error("Scenes: {0}", problem);
  if (error) *error = problem;
}

// `file` is written only on success, while `origin` is already set when the parse fails.
bool SceneManager::ReadSceneFile(std::string_view path, Json& file, std::string& origin,
                                 std::string& error) const {
  std::optional<AssetFile> read = assets_.ReadFile(path, error);
  if (!read) return false;
  origin = read->origin;
  std::optional<Json> json = ParseAssetJson(*read, error);
  if (!json) return false;
  file = std::move(*json);
  return true;
}

// False means the build failed, with the new scene already active and `error` saying why. True
// also covers a scene that was built but handed over to another; sceneLoaded is not raised for
// that one.
bool SceneManager::Activate(const std::string& name, int buildIndex, const Json& file,
                            const std::string& origin, std::string& error) {
  // A hook run by the build (Awake) may load another scene; the scope keeps this one's memory valid
  // until we are done looking at it.
  Runtime::Scope scope(runtime_);
  Scene& scene = runtime_.ReplaceScene(name, buildIndex);
  // While this is above zero, LoadScene calls made by the scene's own code are deferred instead of
  // replacing the scene in the middle of its build.
  ++activating_;
  const bool built = assets_.BuildScene(file, origin, scene, error);
  --activating_;
  if (!built) return false;
  // Its own code moved on to another scene (a boot scene does): only that one is announced.
  std::string next;
  if (pending_) {
    next = pending_->name;
  } else if (&runtime_.ActiveScene() != &scene) {
    next = runtime_.ActiveScene().Name();
  }
  if (!next.empty()) {
    runtime_.Log().Info("Scenes: \"{0}\" handed over to \"{1}\" while it loaded", name, next);
    return true;
  }
  sceneLoaded.Raise(scene);
  return true;
}

bool SceneManager::MustWait() const { return runtime_.Time().InFrame() || activating_ > 0; }

// The replaced load is dropped with its parsed file, although its caller has already been told
// true.
void SceneManager::Defer(std::unique_ptr<PendingLoad> load) {
  if (pending_) {
    runtime_.Log().Warning("Scenes: \"{0}\" replaces \"{1}\", asked for earlier in this frame", load->name,
                           pending_->name);
  }
  pending_ = std::move(load);
}

void SceneManager::ApplyPending() {
  while (pending_) {
    // Moving the load out empties pending_ before the build, so a request from the new scene's
    // Awake lands there without a replacement warning and the loop picks it up next. The loop ends
    // once a build asks for no further scene.
    const std::unique_ptr<PendingLoad> load = std::move(pending_);
    std::string problem;
    // The original caller has long returned, so a failure can only be logged.
    if (!Activate(load->name, load->buildIndex, load->file, load->origin, problem)) Fail(problem, nullptr);
  }
}

void SceneManager::EndFrame() { ApplyPending(); }

bool SceneManager::LoadScene(std::string_view name, std::string* error) {
  std::optional<int> index = BuildIndexOf(name);
  if (!index) {
    Fail("\"" + std::string(name) + "\" is not among the packaged scenes", error);
    return false;
  }
  return LoadScene(*index, error);
}

// The file is read before the choice to wait, so a missing or malformed one is reported to the
// caller and leaves pending_ alone. When the load is deferred, true means accepted, not built.
bool SceneManager::LoadScene(int buildIndex, std::string* error) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
    Fail("no packaged scene has build index " + std::to_string(buildIndex), error);
    return false;
  }
  auto load = std::make_unique<PendingLoad>();
  load->name = buildScenes_[static_cast<std::size_t>(buildIndex)];
  load->buildIndex = buildIndex;
  std::string problem;
  if (!ReadSceneFile("Scenes/" + load->name, load->file, load->origin, problem)) {
    Fail(problem, error);
    return false;
  }
  if (MustWait()) {
    Defer(std::move(load));
    return true;
  }
  const bool activated = Activate(load->name, load->buildIndex, load->file, load->origin, problem);
  if (!activated) Fail(problem, error);
  // Runs even after a failed build. The result still speaks of the scene asked for here, not of
  // one that followed it.
  ApplyPending();  // what the new scene's Awake asked for
  return activated;
}

// Nothing is read yet, so a wrong address shows up later in the operation's Error. The queue
// shares ownership until the load is done, so the caller may drop the pointer.
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view address, int priority) {
  auto operation = std::make_shared<SceneLoadOperation>();
  operation->address_ = std::string(address);
  operation->priority_ = priority;
  operation->order_ = nextOrder_++;
  queue_.push_back(operation);
  return operation;
}

// The choice is made afresh on each call, so a load can be overtaken between its stages: with A
// (priority 0) already read, a newly queued B (priority 5) is read and built over the next two
// calls before A is built.
void SceneManager::DeliverMessages() {
  if (queue_.empty()) return;
  auto first = std::min_element(queue_.begin(), queue_.end(), [](const auto& a, const auto& b) {
    return a->priority_ != b->priority_ ? a->priority_ > b->priority_ : a->order_ < b->order_;
  });
  // A copy of the pointer, since Awake code run by Advance may queue more loads and invalidate
  // `first`, and the operation must outlive its removal from the queue to raise `completed`.
  std::shared_ptr<SceneLoadOperation> operation = *first;
  Advance(*operation);
  if (operation->IsDone()) {
    std::erase(queue_, operation);
    operation->completed.Raise(*operation);
  }
}

// A successful read returns early at stage Read; a failed read falls through to Done. An empty
// `problem` is what counts as success, here and in Succeeded. Nothing here applies pending_, so a
// LoadScene made during this build is left for a later ApplyPending.
void SceneManager::Advance(SceneLoadOperation& operation) {
  std::string problem;
  if (operation.stage_ == SceneLoadOperation::Stage::Queued) {
    operation.file_ = std::make_unique<Json>();
    if (ReadSceneFile(operation.address_, *operation.file_, operation.origin_, problem)) {
      operation.stage_ = SceneLoadOperation::Stage::Read;
      operation.progress_ = 0.5f;
      return;
    }
  } else {
    const std::string name = LastSegment(operation.address_);
    const std::optional<int> index = BuildIndexOf(name);
    // The whole address must match: "Scenes/StartScreen" gets its build index, while
    // "Other/StartScreen" gets -1 despite the same last segment.
    const bool packaged = index && operation.address_ == "Scenes/" + name;
    Activate(name, packaged ? *index : -1, *operation.file_, operation.origin_, problem);
    // Callers may hold the operation long after the load, so the parsed file is released now.
    operation.file_.reset();
  }
  operation.stage_ = SceneLoadOperation::Stage::Done;
  operation.progress_ = 1.0f;
  operation.error_ = problem;
  if (!problem.empty()) runtime_.Log().Error("Scenes: loading {0} failed: {1}", operation.address_, problem);
}

}  // namespace sh
