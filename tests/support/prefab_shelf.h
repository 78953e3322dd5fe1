#pragma once
// Prefab templates by asset path, built in code in a template scene of one runtime: what a peer's
// networked spawns copy in tests. Later the scene and prefab loaders can fill it from files.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/runtime.h"
#include "platform/netview/net_objects.h"

namespace sh::test {

class PrefabShelf {
 public:
  explicit PrefabShelf(Runtime& runtime);
  ~PrefabShelf();
  PrefabShelf(const PrefabShelf&) = delete;
  PrefabShelf& operator=(const PrefabShelf&) = delete;

  // A new template root named after the path's last part ("Prefabs/Crate" -> "Crate").
  GameObject& Add(const std::string& path);
  const GameObject* Find(std::string_view path) const;
  // For NetObjects::SetPrefabSource; valid while the shelf lives.
  PrefabSource Source() const;
  Scene& Templates() { return *templates_; }

 private:
  std::unique_ptr<Scene> templates_;
  std::map<std::string, GameObject*, std::less<>> byPath_;
};

}  // namespace sh::test
