/*
 * Keeps each transform's pose local to its parent and works out the world pose only when it is
 * read. Local setters store the value and mark the subtree dirty; world getters go through
 * UpdateWorld, which refreshes the cached matrix, rotation and scale from the parent chain
 * downwards. World setters convert into the parent's space and then use the local setters. The
 * caching relies on a dirty transform having only dirty descendants, so code that changes a pose
 * or the hierarchy must keep that true.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace sh {

SH_DESCRIBE(Transform) {}

namespace {
// A divisor component within 1e-12 of zero gives 0 instead of infinity or NaN: (2, 3, 1) by (4, 0,
// 1) is (0.5, 0, 1).
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 r;
  for (int i = 0; i < 3; ++i) r[i] = std::abs(b[i]) > 1e-12f ? a[i] / b[i] : 0.f;
  return r;
}
}  // namespace

void Transform::MarkDirty() {
  // A dirty transform's whole subtree is already dirty and has not been read since it changed.
  if (dirty_) return;
  // Without an object there is no runtime to reach, but the subtree is still marked.
  if (gameObject_) GetGameObject().GetScene().GetRuntime().NoteMotion();
  MarkSubtreeDirty();
}

// Stops at a dirty child, since everything below it is dirty already. The version rises only on
// the step from clean to dirty, so several setter calls with no read between them count once.
void Transform::MarkSubtreeDirty() {
  if (dirty_) return;
  dirty_ = true;
  ++worldVersion_;
  for (Transform* child : children_) child->MarkSubtreeDirty();
}

void Transform::UpdateWorld() const {
  if (!dirty_) return;
  const glm::mat4 local = math::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // The parent goes first, recursing up to the nearest clean ancestor, because the lines below
    // read its cached fields directly.
    parent_->UpdateWorld();
    world_ = parent_->world_ * local;
    // Normalizing keeps rounding errors from growing down a deep chain. Scale is multiplied per
    // axis, which is why skew is left out.
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(const glm::vec3& position) {
  localPosition_ = position;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& rotation) {
  localRotation_ = glm::normalize(rotation);
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& scale) {
  localScale_ = scale;
  MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const { return math::QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(math::EulerToQuat(degrees)); }
void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
  localPosition_ = position;
  localRotation_ = glm::normalize(rotation);
  MarkDirty();
}

glm::vec3 Transform::Position() const {
  UpdateWorld();
  // The matrix is stored by columns, and the fourth holds the translation.
  return glm::vec3(world_[3]);
}
glm::quat Transform::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}
glm::vec3 Transform::LossyScale() const {
  UpdateWorld();
  return worldScale_;
}
void Transform::SetPosition(const glm::vec3& position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}
void Transform::SetRotation(const glm::quat& rotation) {
  // World is parent times local, so local is the parent's inverse times world: under a parent
  // turned 90 degrees about Y, a world yaw of 120 is stored as 30.
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}
glm::vec3 Transform::EulerAngles() const { return math::QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(math::EulerToQuat(degrees)); }
void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0.f, 0.f, 1.f); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1.f, 0.f, 0.f); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0.f, 1.f, 0.f); }
void Transform::SetForward(const glm::vec3& forward) { SetRotation(math::LookRotation(forward)); }

const glm::mat4& Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return world_;
}
// The inverse is computed afresh on each call, so fetch it once when converting many points.
glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.f));
}
// Uses rotation only, so scale and position have no effect and the vector keeps its length.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(Rotation()) * world;
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  // A local delta follows the transform's axes but not its scale: at scale 2, (0, 0, 1) still
  // moves one world unit.
  SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}
void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
  const glm::quat turn = math::EulerToQuat(eulerDegrees);
  if (worldSpace) {
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    SetRotation(turn * Rotation());
  } else {
    SetLocalRotation(localRotation_ * turn);
  }
}
void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  const glm::vec3 to = worldTarget - Position();
  // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
  if (glm::dot(to, to) < 1e-12f) return;
  SetRotation(math::LookRotation(to, worldUp));
}

std::vector<Transform*>& Transform::Siblings() const {
  return parent_ ? parent_->children_ : GetScene().roots_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && !parent->IsAlive()) {
    GetRuntime().Log().Error("Cannot make '{0}' a child of a destroyed object", Name());
    return;
  }
  if (GetGameObject().IsTearingDown() || (parent && parent->GetGameObject().IsTearingDown())) {
    GetRuntime().Log().Error("Cannot move '{0}' while it or its new parent is being destroyed", Name());
    return;
  }
  // IsChildOf also matches the transform itself, so self-parenting is refused here too. A cycle
  // would keep Root and the other parent walks from ending.
  if (parent && parent->IsChildOf(*this)) {
    GetRuntime().Log().Error("Cannot make '{0}' a child of '{1}', which lies inside it", Name(), parent->Name());
    return;
  }
  if (parent && &parent->GetScene() != &GetScene()) {
    GetRuntime().Log().Error("Cannot make '{0}' a child of '{1}' in another scene", Name(), parent->Name());
    return;
  }
  // The world pose must be read while the old parent is still linked.
  const glm::vec3 position = Position();
  const glm::quat rotation = Rotation();
  const glm::vec3 scale = LossyScale();

  // Siblings picks its list by parent_, so this reference is taken before parent_ changes; the
  // later call returns the new list, where the transform goes last.
  auto& oldSiblings = Siblings();
  oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), this), oldSiblings.end());
  parent_ = parent;
  Siblings().push_back(this);
  dirty_ = false;  // lets MarkDirty reach the subtree
  MarkDirty();
  if (worldPositionStays) {
    if (parent_) {
      // Solves for the local pose that gives the old world pose: world x 5 under an unrotated,
      // unscaled parent at x 3 becomes local x 2. Without worldPositionStays the local values are
      // kept and the object moves with its new parent.
      localPosition_ = parent_->InverseTransformPoint(position);
      localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * rotation);
      localScale_ = SafeDivide(scale, parent_->LossyScale());
    } else {
      localPosition_ = position;
      localRotation_ = rotation;
      localScale_ = scale;
    }
    dirty_ = false;
    MarkDirty();
  }
  GetScene().ParentChanged(*this);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// Matches each part against direct children only and takes the first in sibling order, without
// going back to try a later child of the same name. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : at->children_) {
      if (child->Name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::SiblingIndex() const {
  const auto& siblings = Siblings();
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = Siblings();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // The range is taken after the removal, so index is the final position: moving A to 2 in A B C D
  // gives B C A D. An index past the end means last.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size())); }

}  // namespace sh
