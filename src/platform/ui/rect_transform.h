#pragma once
// The rectangle of a UI object, laid out in its parent's rectangle: anchors (fractions of the
// parent's rectangle), a pivot (a fraction of its own), a size beyond the anchors' span and the
// pivot's position from the anchors' reference point. The object's Transform stays the truth for
// where it is: code that moves the Transform moves the rectangle, and the rectangle's anchored
// position follows (the UI system reconciles the two every frame, and at Awake).
//
// In a RectTransform's space x points right and y up; one unit is one reference-canvas pixel.

#include <array>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/ui/ui_types.h"

namespace sh {

class RectTransform : public Behaviour {
  SH_CLASS(RectTransform, Behaviour)

 public:
  glm::vec2 AnchorMin() const { return anchorMin_; }
  glm::vec2 AnchorMax() const { return anchorMax_; }
  glm::vec2 Pivot() const { return pivot_; }
  glm::vec2 SizeDelta() const { return sizeDelta_; }
  glm::vec2 AnchoredPosition();
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 pivot);
  void SetSizeDelta(glm::vec2 sizeDelta);
  void SetAnchoredPosition(glm::vec2 position);
  // Makes the rectangle this size, whatever the anchors span.
  void SetSize(glm::vec2 size);

  // The rectangle in its own space (the pivot at the origin).
  UiRect Rect() const;
  // The same, given the parent's rectangle (null when the parent has none).
  UiRect RectIn(const UiRect* parent) const;
  glm::vec2 Size() const { return Rect().Size(); }
  // World-space corners: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> WorldCorners() const;
  // A world point (UI world: window pixels, y up) in this rectangle's own space.
  glm::vec2 WorldToLocal(glm::vec2 world) const;

  // The parent's RectTransform, if it has one.
  RectTransform* ParentRect() const;

  // UI system: takes in moves of the Transform since the last call, then puts the Transform where the
  // anchored position says in the parent's current rectangle.
  void Sync();
  // The same, given the parent's rectangle: the UI system lays out from the root down.
  void SyncIn(const UiRect* parent);
  // Takes in moves of the Transform only (layouts call this before they set the fields).
  void AbsorbTransformMoves();
  // A canvas lays out its own root; its RectTransform then only reports the size.
  void SetDrivenByCanvas(bool driven) { drivenByCanvas_ = driven; }

 protected:
  void Awake() override { Sync(); }

 private:
  glm::vec2 AnchorReferenceIn(const UiRect* parent) const;
  void Place();
  void PlaceIn(const UiRect* parent);
  // The parent's rectangle, when it has one, worked out from the root.
  std::optional<UiRect> ParentRectangle() const;

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 anchoredPosition_{0.f};
  glm::vec2 sizeDelta_{100.f};
  glm::vec2 pivot_{0.5f};

  bool placed_ = false;  // the Transform has been put where the fields say
  glm::vec2 placedLocal_{0.f};
  bool drivenByCanvas_ = false;
};

}  // namespace sh
