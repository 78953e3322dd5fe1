/*
 * Keeps template roots in one scene that the shelf owns and indexes them by full path, so a lookup
 * through Source also sees roots added after it was handed out.
 */
#include "support/prefab_shelf.h"

namespace sh::test {

PrefabShelf::PrefabShelf(Runtime& runtime)
    : templates_(std::make_unique<Scene>(runtime, "Prefabs", SceneKind::Templates)) {}

PrefabShelf::~PrefabShelf() = default;

GameObject& PrefabShelf::Add(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  GameObject& root = templates_->CreateGameObject(slash == std::string::npos ? path : path.substr(slash + 1));
  // Adding a path twice points the entry at the newer root.
  byPath_[path] = &root;
  return root;
}

const GameObject* PrefabShelf::Find(std::string_view path) const {
  auto it = byPath_.find(path);
  return it != byPath_.end() ? it->second : nullptr;
}

PrefabSource PrefabShelf::Source() const {
  return [this](std::string_view path) { return Find(path); };
}

}  // namespace sh::test
