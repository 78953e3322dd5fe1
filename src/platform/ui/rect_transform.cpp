/*
 * Works out a UI rectangle from its anchors, pivot and size, and keeps the Transform and the
 * anchored position in step in both directions. Each setter first takes in moves made straight on
 * the Transform, then changes its field, then places the Transform again. placedLocal_ remembers
 * the last position placed, so a difference from it means other code has moved the object. While a
 * canvas drives the rectangle, both directions are switched off and the fields only give its size.
 */
#include "platform/ui/rect_transform.h"

#include <glm/mat4x4.hpp>

#include "platform/core/game_object.h"

namespace sh {

SH_DESCRIBE(RectTransform) {
  d.Field("anchorMin", &RectTransform::anchorMin_);
  d.Field("anchorMax", &RectTransform::anchorMax_);
  d.Field("anchoredPosition", &RectTransform::anchoredPosition_);
  d.Field("sizeDelta", &RectTransform::sizeDelta_);
  d.Field("pivot", &RectTransform::pivot_);
}

RectTransform* RectTransform::ParentRect() const {
  Transform* parent = GetTransform().Parent();
  return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

// Recursive through Rect(): the parent works out its own parent first, up to the first object
// without a RectTransform. The forms that take a parent rectangle spare this climb.
std::optional<UiRect> RectTransform::ParentRectangle() const {
  const RectTransform* parent = ParentRect();
  if (!parent) return std::nullopt;
  return parent->Rect();
}

UiRect RectTransform::Rect() const {
  const std::optional<UiRect> parent = ParentRectangle();
  return RectIn(parent ? &*parent : nullptr);
}

UiRect RectTransform::RectIn(const UiRect* parent) const {
  const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.f);
  // With a parent 200 wide, anchors 0 and 1 and a sizeDelta of -20 give 180. With equal anchors
  // the span is zero and sizeDelta is the whole size.
  const glm::vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
  const glm::vec2 min = -pivot_ * size;
  return {min, min + size};
}

glm::vec2 RectTransform::AnchorReferenceIn(const UiRect* parent) const {
  if (!parent) return glm::vec2(0.f);
  const glm::vec2 size = parent->Size();
  // The pivot picks a point between the anchors. A parent from -100 to 100 with anchors 0.25 and
  // 0.75 and pivot 0.5 gives fraction 0.5, so 0.
  return parent->min + size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::AbsorbTransformMoves() {
  // Before the first placement placedLocal_ holds no real position, and a difference from it would
  // be taken for a move.
  if (!placed_ || drivenByCanvas_) return;
  const glm::vec2 local(GetTransform().LocalPosition());
  if (local != placedLocal_) {
    anchoredPosition_ += local - placedLocal_;
    placedLocal_ = local;
  }
}

void RectTransform::PlaceIn(const UiRect* parent) {
  if (drivenByCanvas_) return;
  Transform& t = GetTransform();
  const glm::vec3 local = t.LocalPosition();
  const glm::vec2 wanted = AnchorReferenceIn(parent) + anchoredPosition_;
  // The layout works in x and y, so z stays as other code set it.
  if (glm::vec2(local) != wanted) t.SetLocalPosition({wanted, local.z});
  placedLocal_ = wanted;
  placed_ = true;
}

void RectTransform::Place() {
  if (drivenByCanvas_) return;
  const std::optional<UiRect> parent = ParentRectangle();
  PlaceIn(parent ? &*parent : nullptr);
}

void RectTransform::Sync() {
  AbsorbTransformMoves();
  Place();
}

void RectTransform::SyncIn(const UiRect* parent) {
  AbsorbTransformMoves();
  PlaceIn(parent);
}

glm::vec2 RectTransform::AnchoredPosition() {
  AbsorbTransformMoves();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  AbsorbTransformMoves();
  anchoredPosition_ = position;
  Place();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  AbsorbTransformMoves();
  anchorMin_ = min;
  anchorMax_ = max;
  Place();
}

void RectTransform::SetPivot(glm::vec2 pivot) {
  AbsorbTransformMoves();
  pivot_ = pivot;
  Place();
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
  AbsorbTransformMoves();
  sizeDelta_ = sizeDelta;
  Place();
}

void RectTransform::SetSize(glm::vec2 size) {
  const RectTransform* parent = ParentRect();
  const glm::vec2 parentSize = parent ? parent->Rect().Size() : glm::vec2(0.f);
  // RectIn's sum solved for sizeDelta: 150 wanted in a parent 200 wide with anchors half a span
  // apart gives 150 - 100 = 50.
  SetSizeDelta(size - parentSize * (anchorMax_ - anchorMin_));
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
  const UiRect r = Rect();
  const Transform& t = GetTransform();
  return {t.TransformPoint({r.min.x, r.min.y, 0.f}), t.TransformPoint({r.min.x, r.max.y, 0.f}),
          t.TransformPoint({r.max.x, r.max.y, 0.f}), t.TransformPoint({r.max.x, r.min.y, 0.f})};
}

glm::vec2 RectTransform::WorldToLocal(glm::vec2 world) const {
  return glm::vec2(GetTransform().InverseTransformPoint({world, 0.f}));
}

}  // namespace sh
