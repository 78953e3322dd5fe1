#pragma once
// The objects of one scene, in creation order (a loaded file's order, depth first), and the hooks
// the frame loop runs on their behaviours.
//
// Destroy takes effect at the end of the frame: until then the object is still found. A template
// scene only stores objects (loaded prefabs): it runs no hooks and its objects are copied with
// Instantiate into a live scene.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace sh {

class Runtime;

enum class SceneKind { Live, Templates };

class Scene {
 public:
  Scene(Runtime& runtime, std::string name, SceneKind kind = SceneKind::Live);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  Runtime& GetRuntime() const { return runtime_; }
  bool RunsHooks() const { return kind_ == SceneKind::Live; }
  // The packaged build index; -1 for scenes from downloaded content or built in code.
  int BuildIndex() const { return buildIndex_; }
  void SetBuildIndex(int index) { buildIndex_ = index; }

  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

  // Deep copy of `original` (from any scene) and its subtree, components and authored fields;
  // references into the copied tree point at the copies. The copy keeps the original's name.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  // The copy's component that corresponds to `original`.
  template <typename T>
    requires std::is_base_of_v<Component, T>
  T& Instantiate(const T& original, Transform* parent = nullptr) {
    static_assert(SelfDescribed<T>, SH_OWN_DESCRIPTION_NEEDED_);
    return static_cast<T&>(InstantiateComponent(original, parent));
  }

  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void Destroy(GameObject& object, float delaySeconds);
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);
  // Marks a root object (with its subtree) to move into the next scene on a scene change.
  void DontDestroyOnLoad(GameObject& object);

  // While a LoadingScope is open, Awake and OnEnable wait; they run in creation order when the
  // outermost scope closes. Loaders build whole trees inside one.
  class LoadingScope {
   public:
    explicit LoadingScope(Scene& scene);
    ~LoadingScope();
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

   private:
    Scene& scene_;
    Runtime* previous_;
  };

  // Lookups in creation order; active objects only unless includeInactive. Each type asked for
  // keeps an index of its components, so a lookup walks only those.
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const TypedComponent& entry : ComponentsOfType(&CastTo<T>))
      if (Findable(entry, includeInactive)) return static_cast<T*>(entry.cast);
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const TypedComponent& entry : ComponentsOfType(&CastTo<T>))
      if (Findable(entry, includeInactive)) found.push_back(static_cast<T*>(entry.cast));
    return found;
  }
  GameObject* FindWithTag(std::string_view tag, bool includeInactive = false) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag, bool includeInactive = false) const;
  // By name, or by a path from a root ("House/Kitchen/Door1"); active objects only.
  GameObject* Find(std::string_view nameOrPath) const;
  const std::vector<Transform*>& Roots() const { return roots_; }
  // Every object still in the scene, in creation order.
  std::vector<GameObject*> AllObjects() const;

  // Frame loop steps.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  // Carries out this frame's destroys (and any due delayed ones) and frees what they left.
  void FlushDestroys();
  // Destroys every object (a scene change or the runtime's end).
  void DestroyAll();

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;
  friend class Runtime;

  static bool Findable(const GameObject* g, bool includeInactive) {
    return g && g->IsAlive() && (includeInactive || g->ActiveInHierarchy());
  }

  // The per-type index: the components of a type (the cast gives it), in creation order of their
  // objects and then their order on the object. Built on the first lookup, kept up as components
  // come and go.
  using CastFn = void* (*)(Component&);
  struct TypedComponent {
    Component* component;
    void* cast;  // the component as the indexed type
  };
  template <typename T>
  static void* CastTo(Component& c) {
    return dynamic_cast<T*>(&c);
  }
  static bool Findable(const TypedComponent& entry, bool includeInactive) {
    return entry.component->IsAlive() && Findable(&entry.component->GetGameObject(), includeInactive);
  }
  const std::vector<TypedComponent>& ComponentsOfType(CastFn cast) const;
  void IndexComponent(Component& component);
  using CopyMap = std::unordered_map<const Reflected*, Reflected*>;
  Component& InstantiateComponent(const Component& original, Transform* parent);
  GameObject& CopyTree(const GameObject& original, Transform* parent, const glm::vec3* position,
                       const glm::quat* rotation, CopyMap& copies);

  // Hook plumbing.
  void OnComponentAdded(Component& component);
  void Awaken(Behaviour& b);
  void EnableHooks(Behaviour& b);
  void DisableHooks(Behaviour& b);
  void RefreshActive(GameObject& object, bool parentActive);
  void ParentChanged(Transform& t);
  void NotifyParentChanged(Transform& t);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  // True (with an error logged) for a Transform, which goes only with its object.
  bool IsTransformOf(const Component& component) const;
  void TearDown(GameObject& object);
  void MarkTearingDown(GameObject& object);
  void MoveTree(GameObject& root, Scene& to);
  void Compact();
  template <typename Hook>
  void Invoke(Behaviour& b, const char* hookName, Hook hook);
  // The same inside a Runtime::Scope the caller holds.
  template <typename Hook>
  void Call(Behaviour& b, const char* hookName, Hook hook);
  enum FrameHook : std::size_t { kFixedUpdate, kUpdate, kLateUpdate, kFrameHookCount };
  void RunFrameHook(FrameHook which);
  void CompactHookLists();

  GameObject& CloneObject(const GameObject& original, Transform* parent, CopyMap& copies,
                          std::vector<std::pair<const Component*, Component*>>& pairs);
  GameObject& CloneObjects(const GameObject& original, Transform* parent, CopyMap& copies,
                           std::vector<std::pair<const Component*, Component*>>& pairs);

  Runtime& runtime_;
  std::string name_;
  SceneKind kind_;
  int buildIndex_ = -1;

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; emptied slots removed at flush
  std::uint64_t nextSerial_ = 0;  // numbers objects in the order of objects_
  mutable std::unordered_map<CastFn, std::vector<TypedComponent>> typeIndex_;
  std::vector<Transform*> roots_;
  // Per frame hook, the behaviours that may use it, in the order they were added: one that turns
  // out not to override the hook leaves its list on its first call (emptied slots go at the next
  // compaction, never while a hook runs).
  std::array<std::vector<Behaviour*>, kFrameHookCount> hookLists_;
  int runningFrameHooks_ = 0;
  bool hookListsHaveGaps_ = false;
  std::vector<Behaviour*> pendingStart_;
  std::vector<Behaviour*> loadingAwake_;
  int loadingDepth_ = 0;

  std::vector<Ref<GameObject>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  struct Delayed {
    Ref<GameObject> object;
    double time;
  };
  std::vector<Delayed> delayedDestroy_;
  bool needsCompaction_ = false;
  bool componentsDied_ = false;
};

}  // namespace sh
