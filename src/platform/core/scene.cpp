/*
 * Owns a scene's objects and runs their life: creation, cloning, hooks, destruction and lookups. A
 * new behaviour joins the hook lists and is awakened, at once or when the outermost LoadingScope
 * closes; enabling it queues its Start, and frame hooks reach it only after that. Destroy merely
 * queues: FlushDestroys tears objects down, then Compact drops dead pointers and frees the memory.
 * Hooks can change the scene under a running loop, which is why copies, moved-out lists and
 * indices stand in for plain iteration.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/runtime.h"

namespace sh {

namespace {
// Turns references inside a copied tree into references to the copies. One that points outside the
// tree, or is null, is not in the map and comes back unchanged. The map is held by reference and
// must outlive this object.
class TreeRemap final : public CopyContext {
 public:
  explicit TreeRemap(const std::unordered_map<const Reflected*, Reflected*>& copies) : copies_(copies) {}
  Reflected* Remap(Reflected* original) const override {
    auto it = copies_.find(original);
    return it == copies_.end() ? original : it->second;
  }

 private:
  const std::unordered_map<const Reflected*, Reflected*>& copies_;
};

template <typename F>
void ForEachBehaviour(GameObject& object, F&& f) {
  // Hooks may add components; indices keep the walk valid.
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    if (auto* b = dynamic_cast<Behaviour*>(&object.ComponentAt(i)); b && b->IsAlive()) f(*b);
  }
}

// By value on purpose: hooks run during a walk may add, remove or reparent children.
std::vector<Transform*> ChildrenOf(const Transform& t) { return t.Children(); }
}  // namespace

Scene::Scene(Runtime& runtime, std::string name, SceneKind kind)
    : runtime_(runtime), name_(std::move(name)), kind_(kind) {}

// DestroyAll only runs hooks and marks objects dead; Compact frees them. Frames of ended routines
// go in between, while the behaviours that own them still exist.
Scene::~Scene() {
  DestroyAll();
  runtime_.Routines().Reap();
  Compact();
}

// --- creation -------------------------------------------------------------------------------

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>();
  GameObject& g = *object;
  g.name_ = std::move(name);
  g.scene_ = this;
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = &g;
  g.transform_ = transform.get();
  g.components_.push_back(std::move(transform));
  g.serial_ = nextSerial_++;
  objects_.push_back(std::move(object));
  // Comes after the owner and its serial are set, because the index is sorted by that serial.
  IndexComponent(*g.transform_);
  if (parent && (parent->GetGameObject().IsTearingDown() || !parent->IsAlive())) {
    runtime_.Log().Error("'{0}' is made at the root: its parent is being destroyed", g.name_);
    parent = nullptr;
  }
  // A parent from another scene is not used: the object becomes a root here.
  if (parent && &parent->GetScene() == this) {
    g.transform_->parent_ = parent;
    parent->children_.push_back(g.transform_);
    g.activeInHierarchy_ = parent->GetGameObject().ActiveInHierarchy();
  } else {
    roots_.push_back(g.transform_);
  }
  return g;
}

Scene::LoadingScope::LoadingScope(Scene& scene) : scene_(scene), previous_(scene.runtime_.Enter()) {
  ++scene_.loadingDepth_;
}

Scene::LoadingScope::~LoadingScope() {
  // Only the outermost scope wakes the waiting behaviours, in the order they were added. The depth
  // is already zero by then, so components added by those Awake hooks are awakened at once.
  // Behaviours on inactive objects are skipped; RefreshActive awakens them when their object
  // becomes active.
  if (--scene_.loadingDepth_ == 0) {
    auto waiting = std::move(scene_.loadingAwake_);
    scene_.loadingAwake_.clear();
    for (Behaviour* b : waiting) {
      if (b && b->IsAlive() && !b->destroyed_ && b->GetGameObject().ActiveInHierarchy()) scene_.Awaken(*b);
    }
  }
  // Last: a scene replaced by those hooks may be freed here, this one included.
  scene_.runtime_.Leave(previous_);
}

// Copies one object without its children. Originals and copies are recorded in `copies`, component
// pairs in `pairs`; component fields wait until the whole tree exists, so that a reference to an
// object copied later can be remapped too.
GameObject& Scene::CloneObject(const GameObject& original, Transform* parent, CopyMap& copies,
                               std::vector<std::pair<const Component*, Component*>>& pairs) {
  GameObject& copy = CreateGameObject(original.Name(), parent);
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.activeSelf_ = original.activeSelf_;
  copy.activeInHierarchy_ = copy.activeSelf_ && (!parent || parent->GetGameObject().ActiveInHierarchy());
  Transform& t = copy.GetTransform();
  const Transform& from = original.GetTransform();
  t.SetLocalPosition(from.LocalPosition());
  t.SetLocalRotation(from.LocalRotation());
  t.SetLocalScale(from.LocalScale());
  copies[&original] = &copy;
  copies[&from] = &t;
  // Index 0 is the Transform, which CreateGameObject has already made.
  for (std::size_t i = 1; i < original.ComponentCount(); ++i) {
    const Component& c = original.ComponentAt(i);
    if (!c.IsAlive()) continue;
    const ClassDescription& description = c.GetClass();
    Component* added = description.CanCreate() ? copy.AddComponent(description) : nullptr;
    if (!added) {
      runtime_.Log().Error("Cannot copy the {0} component of '{1}'", description.Name(), original.Name());
      continue;
    }
    copies[&c] = added;
    pairs.emplace_back(&c, added);
  }
  return copy;
}

GameObject& Scene::CloneObjects(const GameObject& original, Transform* parent, CopyMap& copies,
                                std::vector<std::pair<const Component*, Component*>>& pairs) {
  // The original's tree as it is now, before any copy joins it (a copy may go under the original).
  struct Node {
    const GameObject* original;
    std::size_t parent;
  };
  std::vector<Node> nodes;
  auto collect = [&nodes](auto& self, const GameObject& object, std::size_t parentIndex) -> void {
    const std::size_t index = nodes.size();
    nodes.push_back({&object, parentIndex});
    for (const Transform* child : object.GetTransform().Children())
      if (child->IsAlive()) self(self, child->GetGameObject(), index);
  };
  collect(collect, original, 0);  // depth first, as objects are made from files
  std::vector<GameObject*> made;
  made.reserve(nodes.size());
  // A parent is made before its children. For A with children B and C, and D under B, the nodes
  // are A, B, D, C with parent indices 0, 0, 1, 0, so D goes under made[1], the copy of B.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    Transform* under = i == 0 ? parent : &made[nodes[i].parent]->GetTransform();
    made.push_back(&CloneObject(*nodes[i].original, under, copies, pairs));
  }
  return *made.front();
}

GameObject& Scene::CopyTree(const GameObject& original, Transform* parent, const glm::vec3* position,
                            const glm::quat* rotation, CopyMap& copies) {
  // Opened first, so that no Awake runs before the tree is complete, its fields are copied and its
  // pose is set.
  LoadingScope loading(*this);
  std::vector<std::pair<const Component*, Component*>> pairs;
  GameObject& copy = CloneObjects(original, parent, copies, pairs);
  const TreeRemap remap(copies);
  for (auto [from, to] : pairs) CopyAuthoredFields(*to, *from, remap);
  if (position) copy.GetTransform().SetPosition(*position);
  if (rotation) copy.GetTransform().SetRotation(*rotation);
  return copy;  // Awake and OnEnable run as the loading scope closes
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  CopyMap copies;
  return CopyTree(original, parent, nullptr, nullptr, copies);
}

GameObject& Scene::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
  CopyMap copies;
  return CopyTree(original, parent, &position, &rotation, copies);
}

Component& Scene::InstantiateComponent(const Component& original, Transform* parent) {
  CopyMap copies;
  GameObject& copy = CopyTree(original.GetGameObject(), parent, nullptr, nullptr, copies);
  auto it = copies.find(&original);
  // If the component was not copied, because it is dead or could not be created, the caller gets
  // the new object's Transform instead.
  return it != copies.end() ? static_cast<Component&>(*it->second) : copy.GetTransform();
}

// --- hooks ----------------------------------------------------------------------------------

template <typename Hook>
void Scene::Invoke(Behaviour& b, const char* hookName, Hook hook) {
  // Makes this runtime current for the hook, and keeps a scene that the hook replaces in memory
  // until the hook has returned.
  Runtime::Scope scope(runtime_);
  Call(b, hookName, hook);
}

template <typename Hook>
void Scene::Call(Behaviour& b, const char* hookName, Hook hook) {
  // A std::exception ends only the hook that threw it: it is logged and the caller carries on.
  // Anything else thrown passes through.
  try {
    (b.*hook)();
  } catch (const std::exception& e) {
    runtime_.Log().Error("Exception in {0}.{1} of '{2}': {3}", b.GetClass().Name(), hookName, b.Name(), e.what());
  }
}

// In a scene that runs no hooks, the component is only indexed. A behaviour joins every hook list
// at first, and RunFrameHook later drops it from those it has no use for. On an inactive object,
// Awake waits for RefreshActive.
void Scene::OnComponentAdded(Component& component) {
  IndexComponent(component);
  if (!RunsHooks()) return;
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (!b) return;
  for (auto& list : hookLists_) list.push_back(b);
  if (loadingDepth_ > 0) {
    loadingAwake_.push_back(b);
  } else if (b->GetGameObject().ActiveInHierarchy()) {
    Awaken(*b);
  }
}

// Runs Awake at most once, then OnEnable if allowed. The flag is set before the hook, so a nested
// call from inside Awake does nothing. The conditions are checked after it, because Awake may
// disable, deactivate or destroy the behaviour.
void Scene::Awaken(Behaviour& b) {
  if (b.destroyed_ || b.awoken_) return;
  b.awoken_ = true;
  Invoke(b, "Awake", &Behaviour::Awake);
  if (b.enabled_ && !b.destroyed_ && b.GetGameObject().ActiveInHierarchy()) EnableHooks(b);
}

// onEnableCalled_ makes OnEnable and OnDisable alternate: a repeated enable, or a disable with no
// enable before it, does nothing. pendingStart_ keeps a behaviour that is switched off and on
// before its Start from being queued twice.
void Scene::EnableHooks(Behaviour& b) {
  if (b.onEnableCalled_ || b.destroyed_) return;
  b.onEnableCalled_ = true;
  Invoke(b, "OnEnable", &Behaviour::OnEnable);
  if (!b.started_ && !b.pendingStart_) {
    b.pendingStart_ = true;
    pendingStart_.push_back(&b);
  }
}

void Scene::DisableHooks(Behaviour& b) {
  if (!b.onEnableCalled_) return;
  b.onEnableCalled_ = false;
  Invoke(b, "OnDisable", &Behaviour::OnDisable);
}

// Stops where the state is unchanged, since the objects below depend on it: under an inactive
// parent, setting activeSelf_ alters nothing. On activation a behaviour without Awake gets that
// first, or is left to the LoadingScope; one already awoken only gets OnEnable. Deactivation also
// stops routines.
void Scene::RefreshActive(GameObject& object, bool parentActive) {
  const bool active = parentActive && object.activeSelf_;
  if (active == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = active;
  if (RunsHooks()) {
    ForEachBehaviour(object, [&](Behaviour& b) {
      if (active) {
        if (!b.awoken_) {
          if (loadingDepth_ == 0) Awaken(b);
        } else if (b.enabled_) {
          EnableHooks(b);
        }
      } else {
        DisableHooks(b);
        b.StopAllRoutines();
      }
    });
  }
  for (Transform* child : ChildrenOf(object.GetTransform())) {
    // Passes on the state as it stands after the hooks, not `active`, because a hook may have
    // switched the object again.
    if (child->IsAlive()) RefreshActive(child->GetGameObject(), object.activeInHierarchy_);
  }
}

// Call this once the new parent is set, since it is read back here. A root counts as having an
// active parent. Activity is settled first, then the whole subtree is notified, leaving out
// behaviours that have not had Awake.
void Scene::ParentChanged(Transform& t) {
  Transform* parent = t.Parent();
  RefreshActive(t.GetGameObject(), parent ? parent->GetGameObject().ActiveInHierarchy() : true);
  if (RunsHooks()) NotifyParentChanged(t);
}

void Scene::NotifyParentChanged(Transform& t) {
  ForEachBehaviour(t.GetGameObject(), [&](Behaviour& b) {
    if (b.awoken_) Invoke(b, "OnTransformParentChanged", &Behaviour::OnTransformParentChanged);
  });
  for (Transform* child : ChildrenOf(t)) {
    if (child->IsAlive()) NotifyParentChanged(*child);
  }
}

// --- frame steps ----------------------------------------------------------------------------

void Scene::RunStarts() {
  // Taken out first: a behaviour enabled by one of these Start hooks lands in the emptied list and
  // waits for the next RunStarts.
  auto starting = std::move(pendingStart_);
  pendingStart_.clear();
  for (Behaviour* b : starting) {
    if (!b || b->destroyed_ || b->started_) continue;
    b->pendingStart_ = false;
    // One that is disabled again before its Start is queued anew by its next OnEnable.
    if (!b->IsActiveAndEnabled()) continue;
    b->started_ = true;
    Invoke(*b, "Start", &Behaviour::Start);
  }
}

namespace {
struct FrameHookCall {
  const char* name;
  unsigned char unusedBit;
};
}  // namespace

void Scene::RunFrameHook(FrameHook which) {
  static constexpr std::array<FrameHookCall, kFrameHookCount> kCalls{{
      {"FixedUpdate", Behaviour::kFixedUpdateBit},
      {"Update", Behaviour::kUpdateBit},
      {"LateUpdate", Behaviour::kLateUpdateBit},
  }};
  // Both tables are indexed by `which`, so their rows must keep the order of FrameHook.
  static constexpr std::array<void (Behaviour::*)(), kFrameHookCount> kHooks{
      &Behaviour::FixedUpdate, &Behaviour::Update, &Behaviour::LateUpdate};
  const FrameHookCall& call = kCalls[which];
  std::vector<Behaviour*>& list = hookLists_[which];
  Runtime::Scope scope(runtime_);
  // While this is above zero, slots are set to null but not erased, so index i keeps its meaning
  // even if a hook causes a Compact.
  ++runningFrameHooks_;
  // Behaviours added while this runs wait for their Start; the count is taken first.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = list[i];
    // A behaviour made during one frame's Update has its Start, and then its first Update, in the
    // next frame.
    if (!b || !b->started_ || !b->enabled_ || b->destroyed_ || !b->GetGameObject().ActiveInHierarchy()) continue;
    Call(*b, call.name, kHooks[which]);
    if (b->unusedHooks_ & call.unusedBit) {
      list[i] = nullptr;
      hookListsHaveGaps_ = true;
    }
  }
  --runningFrameHooks_;
  CompactHookLists();
}

void Scene::CompactHookLists() {
  // If a walk is still running, the flag stays set and the outermost RunFrameHook erases the slots
  // when it ends.
  if (!hookListsHaveGaps_ || runningFrameHooks_ > 0) return;
  hookListsHaveGaps_ = false;
  for (auto& list : hookLists_) std::erase(list, nullptr);
}

void Scene::RunFixedUpdate() { RunFrameHook(kFixedUpdate); }
void Scene::RunUpdate() { RunFrameHook(kUpdate); }
void Scene::RunLateUpdate() { RunFrameHook(kLateUpdate); }

// --- destruction ----------------------------------------------------------------------------

void Scene::Destroy(GameObject& object) {
  // The object stays alive until the queue is flushed; the flag drops repeated requests.
  if (!object.IsAlive() || object.pendingDestroy_) return;
  object.pendingDestroy_ = true;
  pendingDestroy_.emplace_back(&object);
}

bool Scene::IsTransformOf(const Component& component) const {
  if (&component != &component.GetTransform()) return false;
  runtime_.Log().Error("Cannot destroy the Transform of '{0}'; destroy the object instead", component.Name());
  return true;
}

void Scene::Destroy(Component& component) {
  if (IsTransformOf(component)) return;
  if (!component.IsAlive() || component.pendingDestroy_) return;
  component.pendingDestroy_ = true;
  pendingComponentDestroy_.emplace_back(&component);
}

void Scene::Destroy(GameObject& object, float delaySeconds) {
  if (delaySeconds <= 0.f) {
    Destroy(object);
    return;
  }
  // Kept as an absolute game time: at time 10, a delay of 2.5 falls due in the first FlushDestroys
  // at 12.5 or later. The object is not marked pending, so it can still be destroyed sooner.
  delayedDestroy_.push_back({Ref<GameObject>(&object), runtime_.Time().Time() + delaySeconds});
}

void Scene::DestroyImmediate(GameObject& object) { DestroyNow(object); }

void Scene::DestroyImmediate(Component& component) {
  if (IsTransformOf(component)) return;
  DestroyComponentNow(component);
}

void Scene::DontDestroyOnLoad(GameObject& object) {
  // The mark goes on the root because ReplaceScene looks only at roots and moves whole trees:
  // marking a child keeps its entire tree.
  object.GetTransform().Root().GetGameObject().dontDestroyOnLoad_ = true;
}

// Runs the closing hooks of an object, then of its children, and frees nothing. The subtree is
// marked first, so that CreateGameObject refuses parents inside it. All behaviours of an object go
// through OnDisable before the first OnDestroy, which is skipped for those that never had Awake.
// Components are marked dead last, so the object's own hooks still find them alive.
void Scene::TearDown(GameObject& object) {
  object.pendingDestroy_ = true;
  MarkTearingDown(object);
  if (RunsHooks()) {
    ForEachBehaviour(object, [&](Behaviour& b) {
      DisableHooks(b);
      b.StopAllRoutines();
    });
    ForEachBehaviour(object, [&](Behaviour& b) {
      if (b.awoken_ && !b.destroyed_) Invoke(b, "OnDestroy", &Behaviour::OnDestroy);
      b.destroyed_ = true;
    });
  }
  for (Transform* child : ChildrenOf(object.GetTransform())) {
    if (child->IsAlive()) TearDown(child->GetGameObject());
  }
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) object.ComponentAt(i).MarkDestroyed();
  object.MarkDestroyed();
}

void Scene::MarkTearingDown(GameObject& object) {
  if (object.tearingDown_) return;  // its subtree is marked already
  object.tearingDown_ = true;
  ForEachBehaviour(object, [](Behaviour& b) { b.tearingDown_ = true; });
  for (Transform* child : object.GetTransform().Children()) MarkTearingDown(child->GetGameObject());
}

// Tears the object down at once and unlinks it from its siblings, but leaves the memory to
// Compact, as code further up the stack may still be using it.
void Scene::DestroyNow(GameObject& object) {
  if (!object.IsAlive()) return;
  Transform& t = object.GetTransform();
  TearDown(object);
  auto& siblings = t.Siblings();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
  t.parent_ = nullptr;
  needsCompaction_ = true;
}

void Scene::DestroyComponentNow(Component& component) {
  if (!component.IsAlive()) return;
  if (auto* b = dynamic_cast<Behaviour*>(&component); b && RunsHooks()) {
    b->tearingDown_ = true;
    DisableHooks(*b);
    b->StopAllRoutines();
    if (b->awoken_ && !b->destroyed_) Invoke(*b, "OnDestroy", &Behaviour::OnDestroy);
    b->destroyed_ = true;
  }
  component.MarkDestroyed();
  needsCompaction_ = true;
  // Tells Compact to search the component lists of living objects, which it otherwise skips.
  componentsDied_ = true;
}

void Scene::FlushDestroys() {
  const double now = runtime_.Time().Time();
  for (std::size_t i = 0; i < delayedDestroy_.size();) {
    Delayed& d = delayedDestroy_[i];
    if (!d.object || now >= d.time) {
      // Goes through the normal queue, so the object is torn down by the loop below in this same
      // call.
      if (GameObject* g = d.object.Get()) Destroy(*g);
      delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // OnDestroy may destroy more; carry on until nothing is left.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    // Moved out because the hooks may add to the member list during the walk.
    auto objects = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& ref : objects)
      if (GameObject* g = ref.Get()) DestroyNow(*g);
    auto components = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& ref : components)
      if (Component* c = ref.Get()) DestroyComponentNow(*c);
  }
  // Routine frames go before the objects, since a frame's locals may refer to its behaviour.
  runtime_.Routines().Reap();
  if (needsCompaction_) Compact();
}

void Scene::Compact() {
  needsCompaction_ = false;
  auto dead = [](const Behaviour* b) { return !b || b->destroyed_ || !b->IsAlive(); };
  // A hook list may be walked further up the stack: its dead slots are emptied, not erased.
  for (auto& list : hookLists_)
    for (Behaviour*& b : list)
      if (b && dead(b)) {
        b = nullptr;
        hookListsHaveGaps_ = true;
      }
  CompactHookLists();
  std::erase_if(pendingStart_, dead);
  std::erase_if(loadingAwake_, dead);
  // Dead owners are parked in these locals, so that no destructor runs while erase_if is still
  // rearranging the lists.
  std::vector<std::unique_ptr<GameObject>> freed;
  std::vector<std::unique_ptr<Component>> freedComponents;
  for (auto& [cast, entries] : typeIndex_)
    std::erase_if(entries, [](const TypedComponent& entry) { return !entry.component->IsAlive(); });
  std::erase_if(objects_, [&](std::unique_ptr<GameObject>& g) {
    // An empty slot is left by an object that MoveTree gave to another scene.
    if (!g) return true;
    if (g->IsAlive()) return false;
    freed.push_back(std::move(g));
    return true;
  });
  if (componentsDied_) {
    componentsDied_ = false;
    for (auto& g : objects_) {
      std::erase_if(g->components_, [&](std::unique_ptr<Component>& c) {
        if (c->IsAlive()) return false;
        freedComponents.push_back(std::move(c));
        return true;
      });
    }
  }
  // Freed last, when no list points at them any more.
}

void Scene::DestroyAll() {
  delayedDestroy_.clear();
  // Walks a copy, because DestroyNow takes each root out of roots_.
  for (Transform* root : std::vector<Transform*>(roots_)) {
    if (root->IsAlive()) DestroyNow(root->GetGameObject());
  }
  // Objects made by OnDestroy hooks go too.
  while (!roots_.empty()) {
    Transform* root = roots_.back();
    if (root->IsAlive()) {
      DestroyNow(root->GetGameObject());
    } else {
      roots_.pop_back();
    }
  }
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
}

// Hands a root and its subtree to another scene without running hooks. Ownership, queued destroys,
// a pending Start and hook list places move along, so the objects carry on as before. `root` must
// have no parent, since it is unlinked only from roots_.
void Scene::MoveTree(GameObject& root, Scene& to) {
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    subtree.push_back(g);
    const auto& children = g->GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
  }
  std::erase(roots_, &root.GetTransform());
  to.roots_.push_back(&root.GetTransform());
  auto inTree = [&](const GameObject* g) { return std::find(subtree.begin(), subtree.end(), g) != subtree.end(); };
  // Destroys asked for and not yet done go with the objects.
  for (auto& ref : pendingDestroy_)
    if (ref && inTree(ref.Get())) to.pendingDestroy_.push_back(std::move(ref));
  for (auto& ref : pendingComponentDestroy_)
    if (ref && inTree(&ref->GetGameObject())) to.pendingComponentDestroy_.push_back(std::move(ref));
  for (auto& d : delayedDestroy_)
    if (d.object && inTree(d.object.Get())) to.delayedDestroy_.push_back(std::move(d));
  // Objects move in this scene's order and get new serials in that order, so `to.objects_` stays
  // sorted by serial, as IndexComponent needs. The slots left behind stay null until Compact.
  for (auto& slot : objects_) {
    if (!slot || std::find(subtree.begin(), subtree.end(), slot.get()) == subtree.end()) continue;
    GameObject& g = *slot;
    g.scene_ = &to;
    g.serial_ = to.nextSerial_++;
    to.objects_.push_back(std::move(slot));
    ForEachBehaviour(g, [&](Behaviour& b) {
      std::replace(pendingStart_.begin(), pendingStart_.end(), &b, static_cast<Behaviour*>(nullptr));
      for (std::size_t h = 0; h < kFrameHookCount; ++h) {
        auto& list = hookLists_[h];
        if (std::find(list.begin(), list.end(), &b) == list.end()) continue;  // it had no use for this hook
        // Emptied rather than erased, as RunFrameHook may be walking this list.
        std::replace(list.begin(), list.end(), &b, static_cast<Behaviour*>(nullptr));
        hookListsHaveGaps_ = true;
        to.hookLists_[h].push_back(&b);
      }
      if (b.pendingStart_) to.pendingStart_.push_back(&b);
    });
  }
  needsCompaction_ = true;
  // Both indexes are made anew on their next lookups.
  typeIndex_.clear();
  to.typeIndex_.clear();
}

// --- lookups --------------------------------------------------------------------------------

const std::vector<Scene::TypedComponent>& Scene::ComponentsOfType(CastFn cast) const {
  // The index for a type is built on its first lookup, then kept up by IndexComponent and Compact.
  // Components that died since the last Compact are still listed, so callers must check for them.
  // MoveTree clears the index, which ends the life of the returned reference.
  auto [it, made] = typeIndex_.try_emplace(cast);
  if (made) {
    for (const auto& g : objects_) {
      if (!g || !g->IsAlive()) continue;
      for (const auto& c : g->components_)
        if (void* typed = c->IsAlive() ? cast(*c) : nullptr) it->second.push_back({c.get(), typed});
    }
  }
  return it->second;
}

// Adds a component to the indexes already built, keeping entries sorted by their object's serial.
// With entries for objects 3, 5 and 9, a second component on 5 goes before the entry of 9, while
// one on object 10 goes to the end.
void Scene::IndexComponent(Component& component) {
  const std::uint64_t serial = component.GetGameObject().serial_;
  auto serialOf = [](const TypedComponent& entry) { return entry.component->GetGameObject().serial_; };
  for (auto& [cast, entries] : typeIndex_) {
    void* typed = cast(component);
    if (!typed) continue;
    // Usually the newest object; a component added to an older one goes after that object's others.
    auto at = entries.end();
    if (!entries.empty() && serialOf(entries.back()) > serial)
      at = std::upper_bound(entries.begin(), entries.end(), serial,
                            [&](std::uint64_t s, const TypedComponent& entry) { return s < serialOf(entry); });
    entries.insert(at, {&component, typed});
  }
}

// Gives the first match in the order objects joined this scene, or null.
GameObject* Scene::FindWithTag(std::string_view tag, bool includeInactive) const {
  for (const auto& g : objects_)
    if (Findable(g.get(), includeInactive) && g->CompareTag(tag)) return g.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag, bool includeInactive) const {
  std::vector<GameObject*> found;
  for (const auto& g : objects_)
    if (Findable(g.get(), includeInactive) && g->CompareTag(tag)) found.push_back(g.get());
  return found;
}

// A plain name is looked for at any depth, a path only from the roots: "Arena/Door/Handle" finds a
// root "Arena" and asks it for "Door/Handle". If that fails or the result is inactive, the search
// goes on, as another root may have the same name.
GameObject* Scene::Find(std::string_view nameOrPath) const {
  const std::size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (const auto& g : objects_)
      if (Findable(g.get(), false) && g->Name() == nameOrPath) return g.get();
    return nullptr;
  }
  const std::string_view first = nameOrPath.substr(0, slash);
  for (Transform* root : roots_) {
    if (!root->IsAlive() || root->Name() != first) continue;
    Transform* found = root->Find(nameOrPath.substr(slash + 1));
    if (found && found->GetGameObject().ActiveInHierarchy()) return &found->GetGameObject();
  }
  return nullptr;
}

// A snapshot that includes inactive objects; its pointers hold only until Compact frees the dead
// ones.
std::vector<GameObject*> Scene::AllObjects() const {
  std::vector<GameObject*> all;
  for (const auto& g : objects_)
    if (g && g->IsAlive()) all.push_back(g.get());
  return all;
}

}  // namespace sh
