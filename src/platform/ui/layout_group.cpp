/*
 * Computes where each child of a row, column or grid goes and writes it to the child's
 * RectTransform. An arrangement gathers the children taking part, measures the block they form,
 * asks BlockStart where that block begins, then calls Place for each child. Up to Place, positions
 * run from the parent's top-left corner with y down; Place alone converts them to anchored
 * positions with y up. Nothing is kept between calls, so every arrangement starts from the current
 * children and sizes.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace sh {

SH_DESCRIBE(LayoutGroup) {
  d.Field("padding", &LayoutGroup::padding_);
  d.Field("childAlignment", &LayoutGroup::childAlignment_);
}
SH_DESCRIBE(LinearLayoutGroup) {
  d.Field("spacing", &LinearLayoutGroup::spacing_);
  d.Field("controlCrossSize", &LinearLayoutGroup::controlCrossSize_);
}
SH_DESCRIBE(HorizontalLayoutGroup) {}
SH_DESCRIBE(VerticalLayoutGroup) {}
SH_DESCRIBE(GridLayoutGroup) {
  d.Field("cellSize", &GridLayoutGroup::cellSize_);
  d.Field("spacing", &GridLayoutGroup::spacing_);
  d.Field("constraint", &GridLayoutGroup::constraint_);
  d.Field("constraintCount", &GridLayoutGroup::constraintCount_);
}

std::vector<RectTransform*> LayoutGroup::LaidOutChildren(RectTransform& self) {
  std::vector<RectTransform*> children;
  for (Transform* child : self.GetTransform().Children()) {
    GameObject& g = child->GetGameObject();
    // Checks the child's own active flag, not its parents'; skipped children leave no gap.
    if (!g.ActiveSelf() || g.IsBeingDestroyed()) continue;
    if (RectTransform* rect = g.GetComponent<RectTransform>()) children.push_back(rect);
  }
  return children;
}

void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
  child.AbsorbTransformMoves();
  const glm::vec2 corner(0.f, 1.f);
  if (child.AnchorMin() != corner || child.AnchorMax() != corner) child.SetAnchors(corner, corner);
  if (child.SizeDelta() != size) child.SetSizeDelta(size);
  const glm::vec2 pivot = child.Pivot();
  // The anchored position locates the pivot, not the corner: a 100 by 40 child with a centred
  // pivot and its top-left at (10, 20) gets (60, -40).
  child.SetAnchoredPosition({topLeft.x + pivot.x * size.x, -(topLeft.y + (1.f - pivot.y) * size.y)});
}

glm::vec2 LayoutGroup::InnerSize(RectTransform& self) const {
  // Stops at zero when the padding is larger than the rectangle.
  return glm::max(self.Size() - glm::vec2(padding_.x + padding_.y, padding_.z + padding_.w), glm::vec2(0.f));
}

glm::vec2 LayoutGroup::BlockStart(RectTransform& self, glm::vec2 block) const {
  const glm::vec2 anchor = AnchorFraction(childAlignment_);
  const glm::vec2 free = InnerSize(self) - block;
  // The anchor fraction counts y from the bottom, hence the 1 - y. With 300 inside, a block of
  // 200, fraction 0.5 and left padding 10, the block starts at x = 60. A block larger than the
  // inside makes the free space negative and spills out according to the alignment.
  return {padding_.x + free.x * anchor.x, padding_.z + free.y * (1.f - anchor.y)};
}

// Axis 0 is x and 1 is y, used directly as vector indices, so rows and columns share this code.
void LinearLayoutGroup::ArrangeAlong(RectTransform& self, int axis) {
  const std::vector<RectTransform*> children = LaidOutChildren(self);
  if (children.empty()) return;
  const int cross = 1 - axis;
  const glm::vec2 inner = InnerSize(self);
  std::vector<glm::vec2> sizes;
  glm::vec2 block(0.f);
  for (RectTransform* child : children) {
    glm::vec2 size = child->Size();
    if (controlCrossSize_) size[cross] = inner[cross];
    sizes.push_back(size);
    block[axis] += size[axis];
    block[cross] = std::max(block[cross], size[cross]);
  }
  // Gaps lie only between children: three of 50 with spacing 10 take 170. The early return for no
  // children keeps the unsigned size() - 1 from wrapping.
  block[axis] += spacing_ * static_cast<float>(children.size() - 1);
  const glm::vec2 start = BlockStart(self, block);
  const float crossAnchor = axis == 0 ? 1.f - AnchorFraction(childAlignment_).y : AnchorFraction(childAlignment_).x;
  float along = start[axis];
  for (std::size_t i = 0; i < children.size(); ++i) {
    glm::vec2 topLeft;
    topLeft[axis] = along;
    // Smaller children are aligned within the block's thickness, which is that of its largest
    // child.
    topLeft[cross] = start[cross] + (block[cross] - sizes[i][cross]) * crossAnchor;
    Place(*children[i], topLeft, sizes[i]);
    along += sizes[i][axis] + spacing_;
  }
}

int GridLayoutGroup::Columns(RectTransform& self, int children) const {
  const int count = std::max(constraintCount_, 1);
  switch (constraint_) {
    case GridConstraint::FixedColumnCount: return count;
    // Division rounded up: 7 children in 3 rows need 3 columns.
    case GridConstraint::FixedRowCount: return std::max(1, (children + count - 1) / count);
    case GridConstraint::Flexible: break;
  }
  const float width = InnerSize(self).x;
  const float step = cellSize_.x + spacing_.x;
  // The last column has no gap after it, so one spacing is added to the width: 320 with cells of
  // 100 and spacing 10 gives 330 / 110 = 3. The small addition keeps rounding error from losing a
  // column that fits exactly.
  return std::max(1, step > 0.f ? static_cast<int>(std::floor((width + spacing_.x) / step + 1e-4f)) : 1);
}

void GridLayoutGroup::Arrange(RectTransform& self) {
  const std::vector<RectTransform*> children = LaidOutChildren(self);
  if (children.empty()) return;
  const int n = static_cast<int>(children.size());
  // No more columns than children, so a part-filled single row is aligned by the width it really
  // uses.
  const int columns = std::min(Columns(self, n), n);
  const int rows = (n + columns - 1) / columns;
  const glm::vec2 block(cellSize_.x * columns + spacing_.x * (columns - 1),
                        cellSize_.y * rows + spacing_.y * (rows - 1));
  const glm::vec2 start = BlockStart(self, block);
  for (int i = 0; i < n; ++i) {
    // Row by row: with 3 columns, child 4 lands in column 1 of row 1.
    const glm::vec2 cell(static_cast<float>(i % columns), static_cast<float>(i / columns));
    Place(*children[i], start + cell * (cellSize_ + spacing_), cellSize_);
  }
}

}  // namespace sh
