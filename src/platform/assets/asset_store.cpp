/*
 * Turns asset paths into loaded objects and records, and keeps each result for the life of the
 * store. The constructor indexes the packaged folder once, and a packaged file hides a downloaded
 * entry with the same path. Loading calls meet in LoadEntry, which tries the kept results, then
 * the list of paths in progress, and only then reads the file and lets LoadFile choose by
 * extension and JSON `kind`. References inside a file come back to LoadEntry through Resolver.
 * Failures inside travel as AssetError and leave as a message with a null or false result.
 */
#include "platform/assets/asset_store.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/assets/content_catalogue.h"
#include "platform/assets/object_tree_reader.h"
#include "platform/core/runtime.h"
#include "platform/media/json_text.h"

namespace sh {
namespace {

// Where a runtime keeps a pointer to its asset store.
struct AssetStoreSlot {
  AssetStore* store = nullptr;
};

constexpr std::string_view kBuildListPath = "Scenes/build";

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which plain char can hold.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// "Windows/SettingsWindow" gives "Windows". A path without a slash gives an empty string, so files
// at the root belong to the folder "".
std::string Folder(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string AssetName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Makes "Skins/" and "Skins" the same folder, to match what Folder returns; "/" becomes the empty
// root folder.
std::string Trimmed(std::string_view folder) {
  std::string f(folder);
  while (!f.empty() && f.back() == '/') f.pop_back();
  return f;
}

// Gives an empty string for a non-object or for a missing or non-string 'kind', so callers can
// compare the result without handling JSON type errors.
std::string JsonKind(const Json& json) {
  if (!json.is_object()) return {};
  auto it = json.find("kind");
  return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reads the fields of a data record: references there name assets only.
class RecordContext final : public ReadContext {
 public:
  RecordContext(std::string where, AssetResolver& assets) : where_(std::move(where)), assets_(assets) {}

  // Queues the reference instead of loading it, so other assets are loaded only after the record's
  // own fields have been read. Null needs no lookup and is assigned at once. The current field
  // name is stored with the entry because `field_` will have moved on by the time ResolveAll runs.
  void ResolveReference(const Json& json, const ClassDescription& wanted,
                        std::function<void(Reflected*)> assign) override {
    if (json.is_null()) {
      assign(nullptr);
      return;
    }
    pending_.push_back({json, &wanted, std::move(assign), field_});
  }

  void SetField(std::string field) { field_ = std::move(field); }

  void ResolveAll() {
    for (Pending& p : pending_) {
      std::string path;
      // Two spellings are accepted: "Skins/Red" and {"asset": "Skins/Red"}. An object with any
      // further member is refused.
      if (p.json.is_string()) {
        path = p.json.get<std::string>();
      } else if (p.json.is_object() && p.json.size() == 1 && p.json.contains("asset") &&
                 p.json["asset"].is_string()) {
        path = p.json["asset"].get<std::string>();
      } else {
        throw AssetError(where_ + ", field '" + p.field + "': a reference is an asset path or null");
      }
      try {
        p.assign(&assets_.AssetAs(path, *p.wanted));
      } catch (const AssetError& e) {
        // The inner message describes the other asset, so the record and field that asked for it
        // are put in front.
        throw AssetError(where_ + ", field '" + p.field + "': asset '" + path + "': " + e.what());
      }
    }
  }

 private:
  // `wanted` is a plain pointer, so the class description must live until ResolveAll has finished.
  struct Pending {
    Json json;
    const ClassDescription* wanted;
    std::function<void(Reflected*)> assign;
    std::string field;
  };
  std::string where_;
  AssetResolver& assets_;
  std::string field_;
  std::vector<Pending> pending_;
};

// Reads `fields` member by member, so an error can name the field it is in.
template <typename ReadOne>
void ReadRecordFields(const Json& fields, const std::string& where, RecordContext& context, ReadOne readOne) {
  if (!fields.is_object()) throw AssetError(where + ": 'fields' must be an object");
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    context.SetField(it.key());
    // Each member is wrapped alone: {"a": 1, "b": 2} is read as {"a": 1} and then {"b": 2}. The
    // context therefore knows which field a queued reference belongs to.
    Json one = Json::object();
    one[it.key()] = it.value();
    try {
      readOne(one);
    } catch (const FieldError& e) {
      // The reader's own path can point deeper than the top-level key, so it is preferred; the key
      // stands in when that path is empty.
      throw AssetError(where + ", field '" + (e.Path().empty() ? it.key() : e.Path()) + "': " + e.Problem());
    } catch (const Json::exception& e) {
      throw AssetError(where + ", field '" + it.key() + "': " + e.what());
    }
  }
}

}  // namespace

std::optional<Json> ParseAssetJson(const AssetFile& file, std::string& error) {
  std::string parseError;
  std::optional<Json> json = ParseJson(
      std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()), &parseError);
  if (!json) error = file.origin + ": not valid JSON: " + parseError;
  return json;
}

// Gives the tree and record readers access to other assets. It throws instead of logging: the
// LoadEntry call of the enclosing file catches the error and passes it outwards, so a failure deep
// in nested files is logged once, by the outermost call.
class AssetStore::Resolver final : public AssetResolver {
 public:
  explicit Resolver(AssetStore& store) : store_(store) {}

  const GameObject& PrefabTemplate(std::string_view path) override {
    std::string error;
    const Loaded* loaded = store_.LoadEntry(path, error);
    if (!loaded) throw AssetError(error);
    // `object` is null for a data record, and dynamic_cast of null is null, so records are refused
    // here as well.
    auto* root = dynamic_cast<GameObject*>(loaded->object);
    if (!root) throw AssetError(std::string(path) + " is not a prefab");
    return *root;
  }

  Object& AssetAs(std::string_view reference, const ClassDescription& wanted) override {
    // "Windows/Menu#Button" splits into the path "Windows/Menu" and the class "Button". Without a
    // '#', find returns npos and substr takes the whole string as the path.
    const std::size_t hash = reference.find('#');
    const std::string_view path = reference.substr(0, hash);
    std::string error;
    const Loaded* loaded = store_.LoadEntry(path, error);
    if (!loaded) throw AssetError(error);
    const ClassDescription* asked = &wanted;
    if (hash != std::string_view::npos) {
      const std::string className(reference.substr(hash + 1));
      asked = store_.runtime_.Classes().Find(className);
      if (!asked) throw AssetError("unknown class '" + className + "'");
      // The suffix may only narrow the request: the named class has to be the wanted one or derive
      // from it, or the caller would receive an object of the wrong type.
      if (!asked->IsA(wanted)) throw AssetError(className + " is not a " + wanted.Name());
    }
    Object* object = store_.Typed(*loaded, *asked, path, error);
    if (!object) throw AssetError(error);
    return *object;
  }

 private:
  AssetStore& store_;
};

AssetStore::AssetStore(Runtime& runtime, std::filesystem::path packagedRoot)
    : runtime_(runtime),
      root_(std::move(packagedRoot)),
      templates_(std::make_unique<Scene>(runtime, "Templates", SceneKind::Templates)) {
  // Lets Of find this store from the runtime alone. A store made later for the same runtime takes
  // the slot over.
  runtime_.Global<AssetStoreSlot>().store = this;
  IndexPackaged();
}

AssetStore::~AssetStore() {
  // Kept entries point at prefab roots owned by the template scene, so they are dropped before
  // that scene is destroyed.
  loaded_.clear();
  templates_.reset();
  AssetStoreSlot& slot = runtime_.Global<AssetStoreSlot>();
  // Cleared only while it still names this store, so that destroying an older store does not hide
  // a newer one.
  if (slot.store == this) slot.store = nullptr;
}

AssetStore* AssetStore::Of(Runtime& runtime) {
  return runtime.HasGlobal<AssetStoreSlot>() ? runtime.Global<AssetStoreSlot>().store : nullptr;
}

void AssetStore::IndexPackaged() {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // The error code form stops the walk at a listing error instead of throwing. The error is
  // logged, and files found up to that point are still indexed.
  for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file() && it->path().filename().string().front() != '.') files.push_back(it->path());
  }
  if (ec) runtime_.Log().Error("Assets: cannot list {0}: {1}", root_.string(), ec.message());
  // Directory order is unspecified. Sorting fixes which file wins when two share an asset path:
  // Menu.json comes before Menu.png.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    const std::string relative = file.lexically_relative(root_).generic_string();
    std::string path = AddressOfEntry(relative);
    // The build list is not an asset; leaving it out keeps it away from PackagedPaths and so from
    // the asset check.
    if (path == kBuildListPath) continue;
    auto [it, added] = packaged_.try_emplace(path, file);
    if (!added) {
      runtime_.Log().Warning("Assets: {0} and {1} have the same asset path \"{2}\"; the first one is used.",
                             it->second.lexically_relative(root_).generic_string(), relative, path);
    }
  }
}

void AssetStore::RegisterLoader(std::string extension, Loader loader) {
  loaders_[Lower(std::move(extension))] = std::move(loader);
}

void AssetStore::RegisterRecordFactory(const ClassDescription& description, RecordFactory factory) {
  // The first factory for a type stays, which lets LoadRecord register its type on every call
  // without disturbing anything.
  recordFactories_.try_emplace(&description, std::move(factory));
}

void AssetStore::Report(const std::string& error, std::string* out) const {
  runtime_.Log().Error("Assets: {0}", error);
  if (out) *out = error;
}

bool AssetStore::Exists(std::string_view path) const {
  return packaged_.contains(path) || (content_ && content_->Contains(path));
}

std::vector<std::string> AssetStore::PackagedPaths() const {
  std::vector<std::string> paths;
  for (const auto& [path, file] : packaged_) paths.push_back(path);
  return paths;
}

std::vector<std::string> AssetStore::PathsIn(std::string_view folder) const {
  const std::string wanted = Trimmed(folder);
  std::vector<std::string> paths;
  for (const auto& [path, file] : packaged_) {
    if (Folder(path) == wanted) paths.push_back(path);
  }
  if (content_) {
    for (const std::string& path : content_->AddressesIn(wanted)) {
      // A path present in both places is listed once, since loading it would give the packaged
      // file anyway.
      if (!packaged_.contains(path)) paths.push_back(path);
    }
  }
  std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    const std::string nameA = AssetName(a), nameB = AssetName(b);
    return nameA != nameB ? nameA < nameB : a < b;
  });
  return paths;
}

std::optional<AssetFile> AssetStore::ReadFile(std::string_view path, std::string& error) const {
  AssetFile file;
  file.path = std::string(path);
  if (auto it = packaged_.find(path); it != packaged_.end()) {
    file.extension = Lower(it->second.extension().string());
    file.origin = (root_.filename() / it->second.lexically_relative(root_)).generic_string();
    std::ifstream in(it->second, std::ios::binary);
    file.bytes.assign(std::istreambuf_iterator<char>(in), {});
    // This catches a file that could not be opened, which sets the fail bit. An empty file opens
    // normally and passes with zero bytes.
    if (!in.good() && !in.eof()) {
      error = file.origin + ": cannot be read";
      return std::nullopt;
    }
    return file;
  }
  const ContentCatalogue::Location* location = content_ ? content_->Find(path) : nullptr;
  if (!location) {
    error = "no asset \"" + std::string(path) + "\" (looked in " + root_.filename().string() +
            (content_ ? " and the downloaded content)" : ")");
    return std::nullopt;
  }
  // The asset path carries no extension, so the loader is chosen from the name of the entry inside
  // the bundle.
  file.extension = Lower(std::filesystem::path(location->entryName).extension().string());
  file.origin = "Content/" + location->bundle.filename().string() + ":" + location->entryName;
  std::optional<std::vector<std::uint8_t>> bytes = content_->Read(path, &error);
  if (!bytes) return std::nullopt;
  file.bytes = std::move(*bytes);
  return file;
}

// The returned pointer stays valid until the store is destroyed: map nodes do not move when others
// are added, and entries are erased only in the destructor. Failures are not kept, so asking again
// reads the file again.
const AssetStore::Loaded* AssetStore::LoadEntry(std::string_view path, std::string& error) {
  if (auto it = loaded_.find(path); it != loaded_.end()) return &it->second;
  // If prefab A nests B and B nests A, the second request for A finds it still in progress and
  // reports A -> B -> A. Without this test the two would load each other until the stack ran out.
  if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
    std::string chain;
    for (const std::string& p : loading_) chain += p + " -> ";
    error = "\"" + std::string(path) + "\" contains itself (" + chain + std::string(path) + ")";
    return nullptr;
  }
  std::optional<AssetFile> file = ReadFile(path, error);
  if (!file) return nullptr;
  loading_.push_back(file->path);
  Loaded loaded;
  try {
    loaded = LoadFile(*file);
  } catch (const AssetError& e) {
    error = e.what();
  }
  loading_.pop_back();
  // An AssetError leaves `loaded` with neither an object nor a record, and `error` has been filled
  // in the handler above.
  if (!loaded.object && !loaded.record) return nullptr;
  return &loaded_.emplace(file->path, std::move(loaded)).first->second;
}

AssetStore::Loaded AssetStore::LoadFile(const AssetFile& file) {
  // JSON is handled before the loader table is consulted, so a loader registered for ".json" would
  // never be called.
  if (file.extension == ".json") {
    std::string error;
    std::optional<Json> json = ParseAssetJson(file, error);
    if (!json) throw AssetError(error);
    return LoadJson(file, *json);
  }
  auto loader = loaders_.find(file.extension);
  if (loader == loaders_.end()) {
    throw AssetError(
        file.origin + ": no loader for " +
        (file.extension.empty() ? "files without an extension" : "\"" + file.extension + "\" files"));
  }
  Loaded loaded;
  std::string error;
  loaded.owned = loader->second(file, error);
  if (!loaded.owned) throw AssetError(file.origin + ": " + (error.empty() ? "the loader failed" : error));
  // The raw pointer remains right when `loaded` is moved into the map, because the move transfers
  // ownership and leaves the heap object where it is.
  loaded.object = loaded.owned.get();
  return loaded;
}

AssetStore::Loaded AssetStore::LoadJson(const AssetFile& file, const Json& json) {
  const std::string kind = JsonKind(json);
  Loaded loaded;
  if (kind == "prefab") {
    for (auto it = json.begin(); it != json.end(); ++it) {
      // Unknown members are errors, so a misspelt name is reported instead of being silently
      // ignored.
      if (it.key() != "kind" && it.key() != "root")
        throw AssetError(file.origin + ": unknown member '" + it.key() + "'");
    }
    auto root = json.find("root");
    if (root == json.end()) throw AssetError(file.origin + ": a prefab has a 'root' object");
    Resolver resolver(*this);
    const TreeSource source{file.origin, runtime_.Classes(), resolver};
    // Built in place: copying the root would recurse through however deep the file nests.
    loaded.object = &BuildObjectTree(*root, *templates_, source);
    // `owned` stays empty for a prefab: the template scene owns the root, and the entry only
    // points at it.
    return loaded;
  }
  if (kind == "record") return LoadRecordFile(file, json);
  if (kind == "scene")
    throw AssetError(file.origin + ": a scene is loaded by the scene manager, not as an asset");
  throw AssetError(file.origin + ": 'kind' must be \"prefab\", \"scene\" or \"record\"");
}

AssetStore::Loaded AssetStore::LoadRecordFile(const AssetFile& file, const Json& json) {
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() != "kind" && it.key() != "class" && it.key() != "fields") {
      throw AssetError(file.origin + ": unknown member '" + it.key() + "'");
    }
  }
  auto classMember = json.find("class");
  if (classMember == json.end() || !classMember->is_string())
    throw AssetError(file.origin + ": a record names its 'class'");
  const std::string className = classMember->get<std::string>();
  const ClassDescription* description = runtime_.Classes().Find(className);
  const RecordFactory* factory = nullptr;
  // A registered record type takes precedence over a runtime class of the same name, and its
  // factory selects the value record branch below. Without a factory the class must create an
  // Object.
  for (const auto& [d, f] : recordFactories_) {
    if (d->Name() == className) {
      description = d;
      factory = &f;
    }
  }
  if (!description) throw AssetError(file.origin + ": unknown record class '" + className + "'");
  const std::string where = file.origin + ": record " + className;
  const Json fields = json.contains("fields") ? json["fields"] : Json::object();
  Resolver resolver(*this);
  RecordContext context(where, resolver);
  Loaded loaded;
  if (factory) {
    // The shared pointer to void remembers how to delete the real type, because the factory makes
    // it with make_shared<T>.
    loaded.record = (*factory)();
    loaded.recordClass = description;
    ReadRecordFields(fields, where, context, [&](const Json& one) {
      detail::ReadRecord(*description, loaded.record.get(), one, context);
    });
  } else {
    if (description->IsA(Component::StaticClass()) || description->IsA(GameObject::StaticClass())) {
      throw AssetError(where + ": components and objects belong in prefabs, not in records");
    }
    std::unique_ptr<Reflected> made = description->Create();
    // Create returns the general reflected base, so this cast tells whether the class can be kept
    // as an asset. On failure `made` still owns the instance and frees it when the exception
    // leaves.
    auto* object = dynamic_cast<Object*>(made.get());
    if (!object) {
      throw AssetError(
          where + ": " + className +
          (description->IsRecord() ? " is a value record; load it with LoadRecord" : " cannot be created"));
    }
    made.release();
    loaded.owned.reset(object);
    ReadRecordFields(fields, where, context,
                     [&](const Json& one) { ReadAuthoredFields(*object, one, context); });
    loaded.object = object;
  }
  // Runs last, when the target is complete and at its final heap address. Looking up these
  // references can load further files and so re-enter LoadEntry.
  context.ResolveAll();
  return loaded;
}

Object* AssetStore::Typed(const Loaded& loaded, const ClassDescription& wanted, std::string_view path,
                          std::string& error) {
  if (loaded.record) {
    error = std::string(path) + " is a " + loaded.recordClass->Name() + " record, not a " + wanted.Name();
    return nullptr;
  }
  Object* object = loaded.object;
  // The asset's own class is tried first, so asking a prefab for GameObject gives its root. Only a
  // request for a component class goes on to search that root.
  if (object->GetClass().IsA(wanted)) return object;
  if (auto* root = dynamic_cast<GameObject*>(object); root && wanted.IsA(Component::StaticClass())) {
    if (Component* component = root->GetComponent(wanted)) return component;
    error = std::string(path) + ": the prefab's root has no " + wanted.Name() + " component";
    return nullptr;
  }
  error = std::string(path) + " is a " + object->GetClass().Name() + ", not a " + wanted.Name();
  return nullptr;
}

const void* AssetStore::RecordOf(std::string_view path, const ClassDescription& wanted, std::string* error) {
  std::string problem;
  const Loaded* loaded = LoadEntry(path, problem);
  // The class must match exactly, not through a base, because LoadRecord casts the untyped pointer
  // straight to T.
  if (loaded && loaded->record && loaded->recordClass == &wanted) return loaded->record.get();
  if (loaded) {
    problem = std::string(path) + " is a " +
              (loaded->record ? loaded->recordClass->Name() : loaded->object->GetClass().Name()) +
              ", not a " + wanted.Name() + " record";
  }
  // When nothing was loaded, `problem` still holds the reason from LoadEntry.
  Report(problem, error);
  return nullptr;
}

Object* AssetStore::Load(std::string_view path, std::string* error) {
  std::string problem;
  const Loaded* loaded = LoadEntry(path, problem);
  // A record entry has no object, so it falls through to the message that points to LoadRecord.
  if (loaded && loaded->object) return loaded->object;
  if (loaded)
    problem = std::string(path) + " is a " + loaded->recordClass->Name() + " record; load it with LoadRecord";
  Report(problem, error);
  return nullptr;
}

bool AssetStore::Preload(std::string_view path, std::string* error) {
  std::string problem;
  if (LoadEntry(path, problem)) return true;
  Report(problem, error);
  return false;
}

bool AssetStore::BuildScene(const Json& file, const std::string& origin, Scene& scene, std::string& error) {
  try {
    if (JsonKind(file) != "scene") throw AssetError(origin + ": not a scene file ('kind' is not \"scene\")");
    for (auto it = file.begin(); it != file.end(); ++it) {
      if (it.key() != "kind" && it.key() != "objects")
        throw AssetError(origin + ": unknown member '" + it.key() + "'");
    }
    Resolver resolver(*this);
    const TreeSource source{origin, runtime_.Classes(), resolver};
    // By reference: a copy of the objects would recurse through however deep the file nests.
    const Json none = Json::array();
    auto objects = file.find("objects");
    // Both arms are const Json lvalues, so the conditional yields a reference and makes no copy. A
    // scene without 'objects' is read as an empty list.
    BuildObjectTrees(objects != file.end() ? *objects : none, scene, source);
    return true;
  } catch (const AssetError& e) {
    error = e.what();
    return false;
  }
}

GameObject* AssetStore::Instantiate(std::string_view path, Transform* parent, Scene* scene) {
  GameObject* prefab = Load<GameObject>(path);
  // Load has already logged the reason, so null is passed on without another message.
  if (!prefab) return nullptr;
  Scene& into = scene ? *scene : runtime_.ActiveScene();
  return &into.Instantiate(*prefab, parent);
}

}  // namespace sh
