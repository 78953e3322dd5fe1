#pragma once
// Lays the active children of a UI object out in a row, a column or a grid (slots, list rows): each
// child's anchors go to the parent's top-left corner and its position (and, where the layout controls
// it, its size) is set every frame. Padding is left, right, top, bottom; the block of children is
// aligned in what the padding leaves by childAlignment.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"
#include "platform/ui/ui_types.h"

namespace sh {

class RectTransform;

class LayoutGroup : public Behaviour {
  SH_CLASS(LayoutGroup, Behaviour)

 public:
  // UI system: places the children of `self`.
  virtual void Arrange(RectTransform& self) { (void)self; }

 protected:
  // The children that take part: active, with a RectTransform.
  static std::vector<RectTransform*> LaidOutChildren(RectTransform& self);
  // Puts `child`'s rectangle with its top-left corner at `topLeft` (from the parent's top-left, y
  // down) and the given size.
  static void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);
  // Where a block of `block` size starts inside `self`, from its top-left, y down.
  glm::vec2 BlockStart(RectTransform& self, glm::vec2 block) const;
  glm::vec2 InnerSize(RectTransform& self) const;

  glm::vec4 padding_{0.f};  // left, right, top, bottom
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

// A row (horizontal) or a column (vertical) with `spacing` between children. With the cross size
// controlled, children fill the row's height (the column's width).
class LinearLayoutGroup : public LayoutGroup {
  SH_CLASS(LinearLayoutGroup, LayoutGroup)

 protected:
  void ArrangeAlong(RectTransform& self, int axis);

  float spacing_ = 0.f;
  bool controlCrossSize_ = false;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
  SH_CLASS(HorizontalLayoutGroup, LinearLayoutGroup)

 public:
  void Arrange(RectTransform& self) override { ArrangeAlong(self, 0); }
};

class VerticalLayoutGroup : public LinearLayoutGroup {
  SH_CLASS(VerticalLayoutGroup, LinearLayoutGroup)

 public:
  void Arrange(RectTransform& self) override { ArrangeAlong(self, 1); }
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

template <>
struct EnumNames<GridConstraint> {
  static constexpr std::array names{"Flexible", "FixedColumnCount", "FixedRowCount"};
};

// Cells of one size, filled row by row from the top-left.
class GridLayoutGroup : public LayoutGroup {
  SH_CLASS(GridLayoutGroup, LayoutGroup)

 public:
  void Arrange(RectTransform& self) override;
  // The number of columns the grid uses for `children` children in `self`.
  int Columns(RectTransform& self, int children) const;

 private:
  glm::vec2 cellSize_{100.f};
  glm::vec2 spacing_{0.f};
  GridConstraint constraint_ = GridConstraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace sh
