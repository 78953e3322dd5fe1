#pragma once
// Builds the object trees of a prefab or scene file into a scene (the file layout is in
// docs/asset-files.md). Objects are made in file order, depth first; every component's authored
// fields are read through its class description; references are resolved once the whole tree
// exists, so they may point forwards. All of it happens inside one loading scope: Awake and OnEnable
// run only after every reference is in place. On an error nothing built stays behind.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/json.h"

namespace sh {

class ClassDescription;
class ClassRegistry;
class GameObject;
class Object;
class Scene;
class Transform;

// A problem in authored data, with where it is: "Prefabs/Door.json: object 'Door/Hinge',
// component Door, field 'speed': expected a number, got string".
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the reader asks of the asset store while it builds.
class AssetResolver {
 public:
  virtual ~AssetResolver() = default;
  // The template of the prefab at `path`, for nested instances. Throws AssetError when it cannot be.
  virtual const GameObject& PrefabTemplate(std::string_view path) = 0;
  // The asset at `path` ("Prefabs/Ghost", "GhostProfiles/Banshee", "Windows/Settings#SettingsWindow")
  // as the class `wanted`. Throws AssetError.
  virtual Object& AssetAs(std::string_view path, const ClassDescription& wanted) = 0;
};

struct TreeSource {
  std::string file;  // as errors name it
  const ClassRegistry& classes;
  AssetResolver& assets;
};

// Builds each object of `objects` (a JSON list) as a root of `scene`. Returns the roots in order.
// Throws AssetError; the objects built so far are destroyed first.
std::vector<GameObject*> BuildObjectTrees(const Json& objects, Scene& scene, const TreeSource& source);
// The same for one object (a prefab's root).
GameObject& BuildObjectTree(const Json& object, Scene& scene, const TreeSource& source);

}  // namespace sh
