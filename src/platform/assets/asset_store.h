#pragma once
// The authored data of one runtime, by asset path: "Windows/SettingsWindow" is the file
// Windows/SettingsWindow.<ext> under the packaged assets folder, or, when no packaged file has that
// path, the entry of that address in the downloaded content. Loaded assets are kept: loading a path
// twice gives the same asset.
//
// JSON files are prefabs, scenes or data records (docs/asset-files.md). Prefabs load as templates:
// objects kept in a template scene that runs no hooks, copied into a live scene with
// Scene::Instantiate. Other file kinds (clips, textures) load through loaders registered by file
// extension.
//
// Frame thread only. Destroy the store before its runtime.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/reflect/class_description.h"

namespace sh {

class ContentCatalogue;
class Runtime;

// One asset file's bytes, wherever it came from.
struct AssetFile {
  std::string path;       // the asset path, "GameSounds/LightSwitch"
  std::string extension;  // ".wav", lower case
  std::string origin;     // as errors name it: "assets/GameSounds/LightSwitch.wav"
  std::vector<std::uint8_t> bytes;
};

// The file's bytes as JSON; nothing, with "<origin>: not valid JSON: ..." in `error`, when they are not.
std::optional<Json> ParseAssetJson(const AssetFile& file, std::string& error);

class AssetStore {
 public:
  // Makes an asset of its kind from a file's bytes; null with `error` filled when it cannot.
  using Loader = std::function<std::unique_ptr<Object>(const AssetFile& file, std::string& error)>;

  AssetStore(Runtime& runtime, std::filesystem::path packagedRoot);
  ~AssetStore();
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  // The store made for `runtime`, or null.
  static AssetStore* Of(Runtime& runtime);

  Runtime& GetRuntime() const { return runtime_; }
  const std::filesystem::path& PackagedRoot() const { return root_; }

  // Downloaded content consulted for paths that are not packaged (null: none).
  void UseContent(const ContentCatalogue* content) { content_ = content; }

  // `extension` with its dot: ".wav". A later registration for the same extension replaces it.
  void RegisterLoader(std::string extension, Loader loader);
  // Lets data-record files of T load without knowing T at the call (the asset check needs this).
  template <DescribedRecord T>
  void RegisterRecord();

  // The asset at `path`; null, with the reason logged and put in `error`, when it cannot load.
  Object* Load(std::string_view path, std::string* error = nullptr);
  // Typed: a prefab asks for GameObject (its root) or one of its root's components; other assets for
  // their own class. Null (logged) when the asset is of another kind.
  template <typename T>
  requires std::is_base_of_v<Object, T> T* Load(std::string_view path, std::string* error = nullptr);
  // Loads the asset at `path` whatever its kind, and keeps it; false (logged) when it cannot.
  bool Preload(std::string_view path, std::string* error = nullptr);
  // A data record of an SH_RECORD type.
  template <DescribedRecord T>
  const T* LoadRecord(std::string_view path, std::string* error = nullptr);

  // Every asset directly inside `folder` ("GhostProfiles", "Skins/"), ordered by asset name (byte
  // order); those that are not T are left out, those that fail are logged and left out.
  template <typename T>
  requires std::is_base_of_v<Object, T> std::vector<T*> LoadAll(std::string_view folder);

  // Asset paths directly inside `folder`, by asset name; packaged and downloaded together.
  std::vector<std::string> PathsIn(std::string_view folder) const;
  // Every packaged asset path, in order.
  std::vector<std::string> PackagedPaths() const;
  bool Exists(std::string_view path) const;

  // The file at `path`, read whole. Nothing (and `error`) when there is none or it cannot be read.
  std::optional<AssetFile> ReadFile(std::string_view path, std::string& error) const;

  // Builds a parsed scene file into `scene`. False, with `error`, when it is not a scene or is
  // broken; then nothing of it stays in `scene`.
  bool BuildScene(const Json& file, const std::string& origin, Scene& scene, std::string& error);

  // Where prefab templates live.
  Scene& Templates() { return *templates_; }

  // Copies the prefab at `path` into `scene` (the active scene when null). Null when it cannot load.
  GameObject* Instantiate(std::string_view path, Transform* parent = nullptr, Scene* scene = nullptr);

 private:
  class Resolver;
  struct Loaded {
    Object* object = nullptr;  // the template root of a prefab, or `owned`
    std::unique_ptr<Object> owned;
    std::shared_ptr<void> record;  // an SH_RECORD value
    const ClassDescription* recordClass = nullptr;
  };
  using RecordFactory = std::function<std::shared_ptr<void>()>;

  const Loaded* LoadEntry(std::string_view path, std::string& error);
  Loaded LoadFile(const AssetFile& file);
  Loaded LoadJson(const AssetFile& file, const Json& json);
  Loaded LoadRecordFile(const AssetFile& file, const Json& json);
  Object* Typed(const Loaded& loaded, const ClassDescription& wanted, std::string_view path,
                std::string& error);
  const void* RecordOf(std::string_view path, const ClassDescription& wanted, std::string* error);
  void RegisterRecordFactory(const ClassDescription& description, RecordFactory factory);
  void Report(const std::string& error, std::string* out) const;
  void IndexPackaged();

  Runtime& runtime_;
  std::filesystem::path root_;
  const ContentCatalogue* content_ = nullptr;
  std::unique_ptr<Scene> templates_;
  std::map<std::string, std::filesystem::path, std::less<>> packaged_;  // asset path -> file
  std::map<std::string, Loader, std::less<>> loaders_;
  std::map<const ClassDescription*, RecordFactory> recordFactories_;
  std::map<std::string, Loaded, std::less<>> loaded_;
  std::vector<std::string> loading_;  // paths being loaded, innermost last: catches cycles
};

template <typename T>
requires std::is_base_of_v<Object, T> T* AssetStore::Load(std::string_view path, std::string* error) {
  std::string problem;
  const Loaded* loaded = LoadEntry(path, problem);
  Object* object = loaded ? Typed(*loaded, T::StaticClass(), path, problem) : nullptr;
  if (!object) {
    Report(problem, error);
    return nullptr;
  }
  return dynamic_cast<T*>(static_cast<Reflected*>(object));
}

template <typename T>
requires std::is_base_of_v<Object, T> std::vector<T*> AssetStore::LoadAll(std::string_view folder) {
  std::vector<T*> found;
  for (const std::string& path : PathsIn(folder)) {
    std::string problem;
    const Loaded* loaded = LoadEntry(path, problem);
    if (!loaded) {
      Report(problem, nullptr);
      continue;
    }
    if (Object* object = Typed(*loaded, T::StaticClass(), path, problem)) {
      found.push_back(dynamic_cast<T*>(static_cast<Reflected*>(object)));
    }
  }
  return found;
}

template <DescribedRecord T>
void AssetStore::RegisterRecord() {
  RegisterRecordFactory(T::StaticClass(), []() -> std::shared_ptr<void> { return std::make_shared<T>(); });
}

template <DescribedRecord T>
const T* AssetStore::LoadRecord(std::string_view path, std::string* error) {
  RegisterRecord<T>();
  return static_cast<const T*>(RecordOf(path, T::StaticClass(), error));
}

}  // namespace sh
