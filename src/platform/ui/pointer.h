#pragma once
// What a press, a drag or a hover tells the control it reaches, and the handler interfaces controls
// implement (a component may implement several). The UI system sends a press to the nearest object,
// from the top-most raycast target up through its parents, that handles presses, moves, releases or
// clicks; moves and the release go to that same object, and a click follows when the pointer is
// released over it.

#include <glm/vec2.hpp>

namespace sh {

class RectTransform;

struct PointerEvent {
  int pointerId = 0;           // the touch's finger id; the mouse is touch 0
  glm::vec2 position{0.f};     // window pixels, y down (as Input gives them)
  glm::vec2 delta{0.f};        // since the last event of this pointer, window pixels
  glm::vec2 pressPosition{0.f};
  glm::vec2 worldPosition{0.f};  // the UI's world space: window pixels, y up
  // The pointer in `rect`'s own space (canvas units from its pivot, y up).
  glm::vec2 LocalPosition(const RectTransform& rect) const;
};

class PointerPressHandler {
 public:
  virtual ~PointerPressHandler() = default;
  virtual void OnPointerPress(const PointerEvent& event) = 0;
};

// Moves of a pointer that pressed this object, while it stays down (drags).
class PointerMoveHandler {
 public:
  virtual ~PointerMoveHandler() = default;
  virtual void OnPointerMove(const PointerEvent& event) = 0;
};

// The pointer that pressed this object was lifted (or cancelled), wherever it is now.
class PointerReleaseHandler {
 public:
  virtual ~PointerReleaseHandler() = default;
  virtual void OnPointerRelease(const PointerEvent& event) = 0;
};

// Pressed and released over this object.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& event) = 0;
};

// The mouse came over this object or left it (desktop only).
class PointerHoverHandler {
 public:
  virtual ~PointerHoverHandler() = default;
  virtual void OnPointerEnter(const PointerEvent& event) = 0;
  virtual void OnPointerExit(const PointerEvent& event) = 0;
};

}  // namespace sh
