/*
 * Turns parsed JSON into live objects through a single-use builder with two phases. The first
 * walks the JSON recursively, creating objects or cloning prefab templates, and files each one
 * under its slash-separated path. Component fields go through the reflection reader, which calls
 * back into the builder for references; null is assigned at once and the others wait in a queue.
 * The second phase empties that queue, looking paths up among the filed objects or asking the
 * asset resolver. Failures become AssetError with a location, and the builder destroys the roots
 * it made before passing the error on.
 */
#include "platform/assets/object_tree_reader.h"

#include <functional>
#include <initializer_list>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/core/behaviour.h"
#include "platform/core/class_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/reflect/class_description.h"

namespace sh {
namespace {

// Where in the file the builder currently is, for error messages. The parts fill in from left to
// right, and an empty one is left out of the text; an empty object path means there is no location
// to give.
struct Location {
  std::string object;     // path from the file's root
  std::string component;  // class name, when inside a component
  std::string field;      // field name (with its inner path), when inside a field

  std::string Describe() const {
    std::string text = "object '" + object + "'";
    if (!component.empty()) text += ", component " + component;
    if (!field.empty()) text += ", field '" + field + "'";
    return text;
  }
};

// Yields both the keys of names_ and the object part of error messages, so references are written
// in the same form. "" and "Door" give "Door"; "Door" and "Hinge" give "Door/Hinge".
std::string JoinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// Levels of objects one tree may have, nested instances included. Building recurses per level, so
// a file from a downloaded bundle nesting thousands deep would otherwise overflow the stack.
constexpr int kMaxDepth = 256;

// Levels below and including `root`, counted without recursion.
int DepthOf(const GameObject& root) {
  int deepest = 0;
  // Pairs of a transform still to visit and its level. Order of visiting does not matter, since
  // only the maximum is kept: a root without children gives 1, a root with a grandchild gives 3.
  std::vector<std::pair<const Transform*, int>> open{{&root.GetTransform(), 1}};
  while (!open.empty()) {
    auto [transform, depth] = open.back();
    open.pop_back();
    deepest = std::max(deepest, depth);
    for (const Transform* child : transform->Children()) open.emplace_back(child, depth + 1);
  }
  return deepest;
}

// Holds the state of one build. The roots, paths, pending references and read fields are not
// cleared between calls, so each build needs a builder of its own.
class TreeBuilder final : public ReadContext {
 public:
  TreeBuilder(Scene& scene, const TreeSource& source) : scene_(scene), source_(source) {}

  // `objects` is a list, or one object when `single`.
  std::vector<GameObject*> Build(const Json& objects, bool single) {
    // Opened outside the try block so that reference resolving and the clean-up after an error
    // both run while loading is still in progress. On success the returned list is copied before
    // the scope closes.
    Scene::LoadingScope loading(scene_);
    try {
      if (single) {
        BuildObject(objects, nullptr, "", 1);
      } else {
        if (!objects.is_array()) Fail({}, "the objects must be a list");
        for (const Json& object : objects) BuildObject(object, nullptr, "", 1);
      }
      // Inside the try block because a reference that cannot be resolved has to remove the
      // finished trees as well.
      ResolvePending();
    } catch (...) {
      // Destroying the roots is enough, as everything else was built below one of them. A root
      // that is no longer alive is passed over.
      for (GameObject* root : roots_)
        if (root->IsAlive()) scene_.DestroyImmediate(*root);
      throw;
    }
    return roots_;
  }

  // Called by the field reader in the middle of ReadFields. The target may not exist yet, so the
  // request is queued with a copy of the JSON and the current location, as the callback receives
  // none. The class description is kept by address and must outlive the build, and so must
  // whatever `assign` writes to.
  void ResolveReference(const Json& json, const ClassDescription& wanted,
                        std::function<void(Reflected*)> assign) override {
    if (json.is_null()) {
      assign(nullptr);
      return;
    }
    pending_.push_back({json, &wanted, std::move(assign), here_});
  }

 private:
  struct Pending {
    Json json;
    const ClassDescription* wanted;
    std::function<void(Reflected*)> assign;
    Location where;
  };
  // What a path leads to. When several objects share the path the first stays recorded and the
  // flag marks it as unusable for references.
  struct Named {
    GameObject* object = nullptr;
    bool ambiguous = false;
  };

  // Does not return, so callers may use a pointer right after the check that rejects null. The
  // location is dropped when it has no object path, as for a file whose top level is not a list.
  [[noreturn]] void Fail(const Location& where, const std::string& problem) const {
    std::string text = source_.file + ": ";
    if (!where.object.empty()) text += where.Describe() + ": ";
    throw AssetError(text + problem);
  }

  // Rejects unknown members so that a misspelt one such as "positon" is an error instead of being
  // silently ignored. It also establishes that the JSON is an object, which the member look-ups
  // after it rely on.
  void CheckMembers(const Json& json, std::initializer_list<std::string_view> allowed,
                    const Location& where) const {
    if (!json.is_object()) Fail(where, "expected an object, got " + std::string(json.type_name()));
    for (auto it = json.begin(); it != json.end(); ++it) {
      bool known = false;
      for (std::string_view a : allowed) known = known || it.key() == a;
      if (!known) Fail(where, "unknown member '" + it.key() + "'");
    }
  }

  // Points into `json`, so the result is good only while that value exists unchanged. A member
  // written as null counts as present: "tag": null is refused for not being a string, not treated
  // as absent.
  const Json* Member(const Json& json, std::string_view name) const {
    auto it = json.find(name);
    return it == json.end() ? nullptr : &*it;
  }

  std::string StringMember(const Json& json, std::string_view name, const Location& where,
                           bool required) const {
    const Json* value = Member(json, name);
    if (!value) {
      if (required) Fail(where, "missing '" + std::string(name) + "'");
      return {};
    }
    if (!value->is_string()) Fail(where, "'" + std::string(name) + "' must be a string");
    return value->get<std::string>();
  }

  // A repeated path is no error by itself: two siblings named "Lamp" build normally, and only a
  // reference through that path fails. A name containing a slash can clash too, as root "A/B"
  // shares its path with child "B" of root "A".
  void Register(const std::string& path, GameObject& object) {
    auto [it, added] = names_.try_emplace(path, Named{&object, false});
    if (!added) it->second.ambiguous = true;
  }

  // Registers every object under `root` (itself included) by its path below `rootPath`.
  void RegisterSubtree(const std::string& rootPath, GameObject& root) {
    Register(rootPath, root);
    for (Transform* child : root.GetTransform().Children()) {
      RegisterSubtree(rootPath + "/" + child->GetGameObject().Name(), child->GetGameObject());
    }
  }

  // name, tag, layer, active, transform: the parts every object and instance share.
  void ApplyCommon(GameObject& object, const Json& json, const Location& where) {
    // Members that are absent leave the object as it is, so an instance keeps what it got from its
    // template. The name and the active flag are not applied here; the callers see to them at
    // other points of the build.
    if (const Json* tag = Member(json, "tag")) {
      if (!tag->is_string()) Fail(where, "'tag' must be a string");
      object.SetTag(tag->get<std::string>());
    }
    if (const Json* layer = Member(json, "layer")) {
      // The range is checked on the 64-bit value before narrowing to int. Read directly as an int,
      // 4294967299 could wrap round to 3 and pass. A number written as 3.0 is refused as well,
      // because it is not stored as an integer.
      if (!layer->is_number_integer() || layer->get<long long>() < 0 || layer->get<long long>() > 31) {
        Fail(where, "'layer' must be a whole number from 0 to 31");
      }
      object.SetLayer(layer->get<int>());
    }
    if (const Json* transform = Member(json, "transform"))
      ApplyTransform(object.GetTransform(), *transform, where);
  }

  // Both builders call this last, once the components, overrides and children are in place.
  // Without the member the object keeps the state it was created or cloned with.
  void ApplyActive(GameObject& object, const Json& json, const Location& where) {
    if (const Json* active = Member(json, "active")) {
      if (!active->is_boolean()) Fail(where, "'active' must be true or false");
      object.SetActive(active->get<bool>());
    }
  }

  // Reads exactly three numbers. A number that FiniteNumber refuses raises a FieldError that knows
  // nothing of the file, so it is turned into an AssetError carrying the object and the transform
  // member.
  glm::vec3 Vector(const Json& json, const char* name, const Location& where) const {
    if (!json.is_array() || json.size() != 3)
      Fail(where, std::string("transform '") + name + "' must be 3 numbers");
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) {
      const Json& n = json[static_cast<std::size_t>(i)];
      if (!n.is_number()) Fail(where, std::string("transform '") + name + "' must be 3 numbers");
      try {
        v[i] = detail::FiniteNumber<float>(n);
      } catch (const FieldError& e) {
        Fail(where, std::string("transform '") + name + "': " + e.Problem());
      }
    }
    return v;
  }

  void ApplyTransform(Transform& transform, const Json& json, const Location& where) {
    CheckMembers(json, {"position", "rotation", "scale"}, where);
    if (const Json* p = Member(json, "position")) transform.SetLocalPosition(Vector(*p, "position", where));
    if (const Json* r = Member(json, "rotation"))
      transform.SetLocalEulerAngles(Vector(*r, "rotation", where));
    if (const Json* s = Member(json, "scale")) transform.SetLocalScale(Vector(*s, "scale", where));
  }

  // `depth` counts levels from the file's root objects (1).
  GameObject& BuildObject(const Json& json, Transform* parent, const std::string& parentPath, int depth) {
    Location where{JoinPath(parentPath, "(unnamed)"), "", ""};
    // Tested before anything is created or descended into. The message names the parent, the
    // deepest object that was still accepted.
    if (depth > kMaxDepth)
      Fail({parentPath, "", ""}, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    // Comes before the name is required, because an instance may leave its name out and take the
    // template's.
    if (json.is_object() && json.contains("instance")) return BuildInstance(json, parent, parentPath, depth);
    if (!json.is_object()) Fail(where, "expected an object, got " + std::string(json.type_name()));
    std::string name = StringMember(json, "name", where, true);
    where.object = JoinPath(parentPath, name);
    // The name is read before this check so that a complaint about an unknown member can say which
    // object it is in, not just "(unnamed)".
    CheckMembers(json, {"name", "tag", "layer", "active", "transform", "components", "children"}, where);
    GameObject& object = scene_.CreateGameObject(name, parent);
    if (!parent) roots_.push_back(&object);
    Register(where.object, object);
    ApplyCommon(object, json, where);
    if (const Json* components = Member(json, "components")) {
      if (!components->is_array()) Fail(where, "'components' must be a list");
      for (const Json& component : *components) AddComponent(object, component, where);
    }
    BuildChildren(object, json, where, depth);
    ApplyActive(object, json, where);
    return object;
  }

  // Children hang under the object's transform and extend its path. For an instance they come in
  // addition to the template's own: if the template already has "Hinge", a child "Hinge" makes
  // that path ambiguous for references.
  void BuildChildren(GameObject& object, const Json& json, const Location& where, int depth) {
    if (const Json* children = Member(json, "children")) {
      if (!children->is_array()) Fail(where, "'children' must be a list");
      for (const Json& child : *children) BuildObject(child, &object.GetTransform(), where.object, depth + 1);
    }
  }

  void AddComponent(GameObject& object, const Json& json, const Location& at) {
    Location where = at;
    CheckMembers(json, {"class", "enabled", "fields"}, where);
    const std::string className = StringMember(json, "class", where, true);
    where.component = className;
    const ClassDescription* description = source_.classes.Find(className);
    if (!description) Fail(where, "unknown component class '" + className + "'");
    // An object has its transform from the start, and its values belong to the 'transform' member,
    // so naming it here is refused before a second one can be asked for.
    if (description == &Transform::StaticClass())
      Fail(where, "the transform is given by 'transform', not as a component");
    Component* component = object.AddComponent(*description);
    if (!component) Fail(where, "class '" + className + "' is not a component that can be created");
    if (const Json* enabled = Member(json, "enabled")) {
      // Only a Behaviour has an enabled state here, so the member is an error on other components
      // even when its value is true.
      auto* behaviour = dynamic_cast<Behaviour*>(component);
      if (!behaviour) Fail(where, "'enabled' applies to behaviours only");
      if (!enabled->is_boolean()) Fail(where, "'enabled' must be true or false");
      behaviour->SetEnabled(enabled->get<bool>());
    }
    if (const Json* fields = Member(json, "fields")) ReadFields(*component, *fields, where);
  }

  // A field is read once per component: a second read (two overrides of one component) would
  // reallocate storage that references read earlier are still waiting to be assigned into.
  void ReadFields(Reflected& target, const Json& fields, Location where) {
    if (!fields.is_object()) Fail(where, "'fields' must be an object");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      where.field = it.key();
      // ResolveReference copies this when the reader calls back, so it has to be set before each
      // field is read. Otherwise a reference failing later would be reported against the wrong
      // field.
      here_ = where;
      const FieldInfo* field = target.GetClass().FindField(it.key());
      // The set lasts for the whole build, so it also catches two separate override entries that
      // reach the same component. A name with no FieldInfo skips this test and goes on to
      // ReadAuthoredField.
      if (field && !fieldsRead_.emplace(&target, field).second)
        Fail(where, "the field is set more than once for this component");
      try {
        ReadAuthoredField(target, it.key(), it.value(), *this);
      } catch (const FieldError& e) {
        // The error's own path, when it has one, replaces the bare member name, so the message can
        // point inside a nested value.
        if (!e.Path().empty()) where.field = e.Path();
        Fail(where, e.Problem());
      } catch (const Json::exception& e) {
        Fail(where, e.what());
      }
    }
    here_ = {};
  }

  GameObject& BuildInstance(const Json& json, Transform* parent, const std::string& parentPath, int depth) {
    Location where{JoinPath(parentPath, "(instance)"), "", ""};
    CheckMembers(json, {"instance", "name", "tag", "layer", "active", "transform", "overrides", "children"},
                 where);
    const std::string prefab = StringMember(json, "instance", where, true);
    const GameObject* prefabTemplate = nullptr;
    try {
      prefabTemplate = &source_.assets.PrefabTemplate(prefab);
    } catch (const AssetError& e) {
      Fail(where, "instance of '" + prefab + "': " + e.what());
    }
    // The template's root sits on level `depth` itself, hence the minus one: at level 10 a
    // template of 3 levels reaches 10 - 1 + 3 = 12. At level 254 it just fits with 256, and at 255
    // it is refused. Checked before cloning.
    if (depth - 1 + DepthOf(*prefabTemplate) > kMaxDepth)
      Fail(where,
           "instance of '" + prefab + "': objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    GameObject& object = scene_.Instantiate(*prefabTemplate, parent);
    if (!parent) roots_.push_back(&object);
    // The new name must be set before the subtree is registered, since the paths of the root and
    // everything below it start with it.
    if (const Json* name = Member(json, "name")) {
      if (!name->is_string()) Fail(where, "'name' must be a string");
      object.SetName(name->get<std::string>());
    }
    where.object = JoinPath(parentPath, object.Name());
    // The clone's inner objects are filed too, so references elsewhere in the file can reach into
    // the instance, for example "Door/Knob" for a child "Knob" of the instance "Door".
    RegisterSubtree(where.object, object);
    ApplyCommon(object, json, where);
    if (const Json* overrides = Member(json, "overrides")) {
      if (!overrides->is_array()) Fail(where, "'overrides' must be a list");
      for (const Json& o : *overrides) ApplyOverride(object, o, where);
    }
    BuildChildren(object, json, where, depth);
    ApplyActive(object, json, where);
    return object;
  }

  // {"target": "Knob#Light", "fields": {...}}: a component inside the instance, by a path from the
  // instance's root ("#Door" for the root itself).
  void ApplyOverride(GameObject& instance, const Json& json, Location where) {
    CheckMembers(json, {"target", "fields"}, where);
    const std::string target = StringMember(json, "target", where, true);
    // Splits at the first '#': "Knob#Light" gives path "Knob" and class "Light", while "#Door"
    // gives an empty path, which means the instance's root.
    const std::size_t hash = target.find('#');
    if (hash == std::string::npos)
      Fail(where, "override target '" + target + "' names no component ('path#Class')");
    const std::string path = target.substr(0, hash), className = target.substr(hash + 1);
    Transform* holder = path.empty() ? &instance.GetTransform() : instance.GetTransform().Find(path);
    if (!holder) Fail(where, "override target '" + target + "': no object '" + path + "' in the instance");
    const ClassDescription* description = source_.classes.Find(className);
    // An unknown class and a component that is not there both end up null and share one message.
    Component* component = description ? holder->GetGameObject().GetComponent(*description) : nullptr;
    if (!component) Fail(where, "override target '" + target + "': no " + className + " component there");
    where.object = path.empty() ? where.object : where.object + "/" + path;
    where.component = className;
    const Json* fields = Member(json, "fields");
    if (!fields) Fail(where, "missing 'fields'");
    ReadFields(*component, *fields, where);
  }

  // --- references -------------------------------------------------------------------------

  void ResolvePending() {
    // Resolving may not add more, but index anyway: assign callbacks must not see a moved vector.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      Pending& p = pending_[i];
      p.assign(Resolve(p));
    }
  }

  // Decides what a plain string means for a field of this class: an object path in the file when
  // true, an asset path when false.
  static bool LivesInTrees(const ClassDescription& wanted) {
    return wanted.IsA(GameObject::StaticClass()) || wanted.IsA(Component::StaticClass());
  }

  Reflected* Resolve(const Pending& p) {
    const ClassDescription& wanted = *p.wanted;
    std::string assetPath;
    // The explicit form is tried first and means an asset whatever the wanted class is. A
    // GameObject field therefore needs {"asset": "Prefabs/Ghost"} to get a prefab, since the plain
    // string "Prefabs/Ghost" would be looked up as an object in this file.
    if (p.json.is_object() && p.json.size() == 1 && p.json.contains("asset") && p.json["asset"].is_string()) {
      assetPath = p.json["asset"].get<std::string>();
    } else if (p.json.is_string() && !LivesInTrees(wanted)) {
      assetPath = p.json.get<std::string>();
    } else if (p.json.is_string()) {
      return ResolveInFile(p.json.get<std::string>(), wanted, p.where);
    } else {
      Fail(p.where, "a reference is a path string, {\"asset\": \"path\"} or null; got " +
                        std::string(p.json.type_name()));
    }
    Reflected* target = nullptr;
    try {
      target = &source_.assets.AssetAs(assetPath, wanted);
    } catch (const AssetError& e) {
      Fail(p.where, std::string("asset '") + assetPath + "': " + e.what());
    }
    return target;
  }

  Reflected* ResolveInFile(const std::string& reference, const ClassDescription& wanted,
                           const Location& where) {
    // Without a '#' the position is npos and the whole string is the path. Paths start at the
    // file's roots, not at the object holding the reference.
    const std::size_t hash = reference.find('#');
    const std::string path = reference.substr(0, hash);
    auto it = names_.find(path);
    if (it == names_.end()) Fail(where, "no object at '" + path + "' in this file");
    if (it->second.ambiguous) Fail(where, "'" + path + "' names more than one object in this file");
    GameObject& object = *it->second.object;
    Reflected* target = nullptr;
    if (hash != std::string::npos) {
      const std::string className = reference.substr(hash + 1);
      const ClassDescription* description = source_.classes.Find(className);
      if (!description) Fail(where, "'" + reference + "': unknown class '" + className + "'");
      target = object.GetComponent(*description);
      if (!target) Fail(where, "'" + path + "' has no " + className + " component");
    } else if (wanted.IsA(GameObject::StaticClass())) {
      target = &object;
    } else {
      // No class was written, so the field's own class picks the component: "Door/Hinge" in a
      // field wanting a Transform gives that object's Transform.
      target = object.GetComponent(wanted);
      if (!target) Fail(where, "'" + path + "' has no " + wanted.Name() + " component");
    }
    // Matters for the '#' form, where the author chose the class: "Door#Light" finds a Light,
    // which must still be refused if the field wants something else. The assign callback receives
    // a plain Reflected pointer and depends on this.
    if (!target->GetClass().IsA(wanted)) {
      Fail(where, "'" + reference + "' is a " + target->GetClass().Name() + ", not a " + wanted.Name());
    }
    return target;
  }

  Scene& scene_;
  const TreeSource& source_;
  std::vector<GameObject*> roots_;  // in file order, each as soon as made: clean-up needs the unfinished ones
  std::unordered_map<std::string, Named> names_;
  std::vector<Pending> pending_;
  // Component and field pairs already read in this build; see ReadFields.
  std::set<std::pair<const Reflected*, const FieldInfo*>> fieldsRead_;
  // Location of the field being read now; empty outside ReadFields.
  Location here_;
};

}  // namespace

std::vector<GameObject*> BuildObjectTrees(const Json& objects, Scene& scene, const TreeSource& source) {
  TreeBuilder builder(scene, source);
  return builder.Build(objects, false);
}

// The list has exactly one entry here: a build without a parent records one root or throws.
GameObject& BuildObjectTree(const Json& object, Scene& scene, const TreeSource& source) {
  TreeBuilder builder(scene, source);
  return *builder.Build(object, true).front();
}

}  // namespace sh
