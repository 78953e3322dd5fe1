#pragma once
// The UI of one runtime: it lays every canvas out over the window, routes touches and the mouse to
// the controls, types into the focused text field, and hands the canvases' quads to the renderer as
// a screen overlay (world labels first, then canvases by sorting order).
//
// Frame order: right after input is sampled, the canvases are laid out and this frame's pointer
// events and typing are delivered (so Update sees their effects); at render time the canvases are
// laid out again (animation and code may have moved things) and collected.

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/frame_system.h"
#include "platform/core/object.h"
#include "platform/render/screen_overlay.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_types.h"

namespace sh {

class Canvas;
class Font;
class GameObject;
class Graphic;
class InputField;
class Input;
class RectTransform;
class Runtime;
class Transform;
class WorldText;

// A perspective camera as world labels are projected through it (any camera: its Transform's pose
// and its vertical field of view).
struct WorldView {
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};  // looks along its +Z
  float verticalFov = 60.f;                // degrees
  float nearClip = 0.05f;
  static WorldView Of(const Transform& camera, float verticalFov, float nearClip = 0.05f);
};

// The window pixel (x right, y down) and the distance in front of the camera of a world point;
// nothing when the point lies behind the near plane.
std::optional<glm::vec3> ProjectToWindow(const WorldView& view, glm::vec2 windowPixels, const glm::vec3& world);

class UiSystem : public FrameSystem, public ScreenOverlaySource {
 public:
  // The runtime's UI, made on first use (with its Input), added to the frame systems and to the
  // runtime's screen overlays.
  static UiSystem& Of(Runtime& runtime);
  ~UiSystem() override;

  // The font texts without one of their own use. Unset: "Fonts/DejaVuSans" from the runtime's asset
  // store when it has one, else the system's DejaVu Sans.
  void SetDefaultFont(Font* font);
  Font* DefaultFont();

  // The camera world labels are seen through; without one they are not drawn.
  void SetWorldCamera(std::function<std::optional<WorldView>()> camera) { worldCamera_ = std::move(camera); }

  // Where a UI rectangle is on the window now (window pixels, y down), for bots and tests.
  UiRect ScreenRectOf(const RectTransform& rect) const;
  glm::vec2 ScreenCenterOf(const RectTransform& rect) const { return ScreenRectOf(rect).Center(); }
  // The top-most raycast target under a window pixel, as of the last layout; null when none.
  Graphic* RaycastAt(glm::vec2 windowPixel) const;

  // The text field typing goes to, if any.
  InputField* Focused() const { return focused_.Get(); }
  void Focus(InputField* field);

  // Canvases, world labels (their OnEnable/OnDisable call these).
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void AddLabel(WorldText& label);
  void RemoveLabel(WorldText& label);

  void SampleInput() override;
  void CollectScreenQuads(glm::vec2 windowPixels, ScreenDrawList& out) override;

 private:
  struct Target;
  struct Pointer;
  struct RareParts;
  void Layout(glm::vec2 windowPixels);
  // `parentRect`: the rectangle of the node's parent, null when the parent has none.
  void LayOutTree(Transform& node, const UiRect* parentRect, const RareParts& rare, std::vector<Target>* targets,
                  float windowHeight, UiRect clip, bool clipped, bool blocks);
  void DrawTree(Transform& node, ScreenDrawList& out, float windowHeight, float alpha, const ScreenQuad& clip);
  void DrawLabels(glm::vec2 windowPixels, ScreenDrawList& out);
  std::vector<Canvas*> RootCanvases() const;
  void RoutePointers();
  void RouteHover();
  void Type();
  PointerEvent MakeEvent(int id, glm::vec2 position, glm::vec2 delta, glm::vec2 pressPosition) const;

  Runtime* runtime_ = nullptr;
  Input* input_ = nullptr;
  ScreenOverlays* overlays_ = nullptr;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<WorldText>> labels_;
  std::vector<Target> targets_;  // draw order: the last one is on top
  std::unordered_map<int, Pointer> pointers_;
  Ref<GameObject> hovered_;
  Ref<InputField> focused_;
  Ref<Font> defaultFont_;
  std::unique_ptr<Font> ownFont_;
  bool fontLookedUp_ = false;
  float windowHeight_ = 1080.f;
  std::function<std::optional<WorldView>()> worldCamera_;
};

}  // namespace sh
