/*
 * Lays out the canvases, sends touches, mouse and typing to the controls, and collects the quads
 * to draw. SampleInput lays out first, because the hit tests read the targets_ list that Layout
 * fills, then routes presses, hover and typing, and refreshes the looks last. CollectScreenQuads
 * lays out again, since handlers may have moved or switched objects, and then draws. Layout and
 * drawing walk the same tree in the same order, so the last target that contains a point is the
 * one on top.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "platform/assets/asset_store.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/quad_sink.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/selectable.h"
#include "platform/ui/world_text.h"

namespace sh {

// One pressable graphic as the last Layout saw it. Corners and clip are snapshots, so an object
// moved since then is still hit at its old place until the next Layout.
struct UiSystem::Target {
  Ref<Graphic> graphic;
  std::array<glm::vec2, 4> corners{};  // window pixels
  UiRect clip;
  bool clipped = false;
};

// What one finger has done since it went down. press is null when the finger hit nothing that
// handles presses; the entry is kept all the same.
struct UiSystem::Pointer {
  Ref<GameObject> press;
  glm::vec2 pressPosition{0.f};
  glm::vec2 last{0.f};
};

namespace {

constexpr const char* kDefaultFontPath = "Fonts/DejaVuSans";
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

glm::mat4 FlipToWindow(float windowHeight) {
  glm::mat4 flip(1.f);
  // Turns y into windowHeight - y: in a window 600 high, 100 becomes 500. glm indexes columns
  // first, so [3][1] is the y translation.
  flip[1][1] = -1.f;
  flip[3][1] = windowHeight;
  return flip;
}

bool Live(const Component& c) {
  if (!c.IsAlive() || c.IsBeingDestroyed()) return false;
  const auto* b = dynamic_cast<const Behaviour*>(&c);
  // A component that is not a Behaviour cannot be disabled, so being alive is enough.
  return !b || b->IsActiveAndEnabled();
}

template <typename H>
std::vector<H*> HandlersOn(GameObject& object) {
  std::vector<H*> found;
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& c = object.ComponentAt(i);
    if (!Live(c)) continue;
    if (auto* h = dynamic_cast<H*>(&c)) found.push_back(h);
  }
  return found;
}

template <typename... H>
bool HasAny(GameObject& object) {
  return (!HandlersOn<H>(object).empty() || ...);
}

// The nearest object, from `start` up through its parents, that handles one of H.
template <typename... H>
GameObject* HandlerObject(GameObject* start) {
  for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->Parent())
    if (HasAny<H...>(t->GetGameObject())) return &t->GetGameObject();
  return nullptr;
}

GameObject* PressTarget(GameObject* start) {
  // One of the four interfaces is enough to become the target, so a child that only handles clicks
  // keeps the press from a parent with a press handler.
  return HandlerObject<PointerPressHandler, PointerMoveHandler, PointerReleaseHandler, PointerClickHandler>(start);
}

bool InsideQuad(const std::array<glm::vec2, 4>& q, glm::vec2 p) {
  // Convex, either winding: the point is on the same side of all four edges.
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = q[static_cast<std::size_t>(i)], b = q[static_cast<std::size_t>((i + 1) % 4)];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    // A zero means the point lies on the line through this edge, which decides nothing; points on
    // the border thus count as inside.
    if (cross == 0.f) continue;
    const int s = cross > 0.f ? 1 : -1;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return true;
}

UiRect Bounds(const std::array<glm::vec2, 4>& q) {
  // The result is upright even for a rotated quad, so a rotated mask clips to the box around it.
  UiRect r{q[0], q[0]};
  for (const glm::vec2& p : q) {
    r.min = glm::min(r.min, p);
    r.max = glm::max(r.max, p);
  }
  return r;
}

UiRect Intersect(const UiRect& a, const UiRect& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

std::array<glm::vec2, 4> PixelCorners(const UiRect& r, const glm::mat4& toPixels) {
  auto pixel = [&](float x, float y) { return glm::vec2(toPixels * glm::vec4(x, y, 0.f, 1.f)); };
  // The corners go round the rectangle, which InsideQuad relies on: it takes neighbours in the
  // array as edges.
  return {pixel(r.min.x, r.max.y), pixel(r.max.x, r.max.y), pixel(r.max.x, r.min.y), pixel(r.min.x, r.min.y)};
}

}  // namespace

glm::vec2 PointerEvent::LocalPosition(const RectTransform& rect) const { return rect.WorldToLocal(worldPosition); }

WorldView WorldView::Of(const Transform& camera, float fov, float nearClip) {
  return {camera.Position(), camera.Rotation(), fov, nearClip};
}

std::optional<glm::vec3> ProjectToWindow(const WorldView& view, glm::vec2 window, const glm::vec3& world) {
  // Brings the point into the camera's space, where z is the distance ahead.
  const glm::vec3 p = glm::inverse(view.rotation) * (world - view.position);
  // With a near distance above zero this also keeps the divisions by p.z away from zero.
  if (p.z < view.nearClip) return std::nullopt;
  // A window without width or height would otherwise lead to a division by zero.
  const float w = std::max(window.x, 1.f), h = std::max(window.y, 1.f);
  const float halfHeight = std::tan(glm::radians(view.verticalFov) * 0.5f);
  const float ndcX = p.x / (p.z * halfHeight * (w / h));
  const float ndcY = p.y / (p.z * halfHeight);
  // Window y runs down, hence 1 - ndcY. With a 90 degree view and a window 600 high, a point 5 up
  // and 10 ahead has ndcY 0.5 and lands at y = 150.
  return glm::vec3((ndcX + 1.f) * 0.5f * w, (1.f - ndcY) * 0.5f * h, p.z);
}

UiSystem& UiSystem::Of(Runtime& runtime) {
  Input& input = Input::Of(runtime);  // sampled before the UI routes it
  ScreenOverlays& overlays = ScreenOverlays::Of(runtime);  // made first, so it outlives the UI
  UiSystem& ui = runtime.Global<UiSystem>();
  // A null runtime_ marks the first call for this runtime, so the system is registered once
  // however often Of is called.
  if (!ui.runtime_) {
    ui.runtime_ = &runtime;
    ui.input_ = &input;
    ui.overlays_ = &overlays;
    runtime.AddSystem(ui);
    overlays.Add(ui);
  }
  return ui;
}

// Undoes the registrations made in Of; on an instance that Of has not set up both pointers are
// null.
UiSystem::~UiSystem() {
  if (overlays_) overlays_->Remove(*this);
  if (runtime_) runtime_->RemoveSystem(*this);
}

void UiSystem::SetDefaultFont(Font* font) { defaultFont_ = font; }

Font* UiSystem::DefaultFont() {
  if (Font* font = defaultFont_.Get()) return font;
  // The search runs once. A failed one is not repeated for each text, and its warning is logged a
  // single time.
  if (fontLookedUp_) return ownFont_.get();
  fontLookedUp_ = true;
  if (AssetStore* store = AssetStore::Of(*runtime_); store && store->Exists(kDefaultFontPath)) {
    // Registered before the load, so the store can read a ".ttf" file whatever was set up earlier.
    RegisterUiLoaders(*store);
    if (Font* font = store->Load<Font>(kDefaultFontPath)) {
      defaultFont_ = font;
      return font;
    }
  }
  std::string error;
  ownFont_ = Font::FromFile(kSystemFont, error);
  if (!ownFont_) runtime_->Log().Warning("UI: no default font ({0}); texts without a font are not drawn", error);
  return ownFont_.get();
}

void UiSystem::AddCanvas(Canvas& canvas) {
  // A canvas listed twice would be laid out and drawn twice.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  // Entries whose canvas is already gone are dropped along the way.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

void UiSystem::AddLabel(WorldText& label) {
  if (std::find(labels_.begin(), labels_.end(), &label) == labels_.end()) labels_.emplace_back(&label);
}

void UiSystem::RemoveLabel(WorldText& label) {
  std::erase_if(labels_, [&](const Ref<WorldText>& l) { return !l || l.Get() == &label; });
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  for (const Ref<Canvas>& c : canvases_)
    if (Canvas* canvas = c.Get(); canvas && canvas->IsActiveAndEnabled() && canvas->IsRoot()) roots.push_back(canvas);
  // Stable, so canvases with equal sorting orders keep the order they were added in, and the later
  // one lies on top.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
  return roots;
}

// The objects of a scene that hold the components few UI objects have, found through the scene's
// index by type, so the layout walk looks for them only on those objects.
struct UiSystem::RareParts {
  explicit RareParts(const Scene& scene) {
    for (const LayoutGroup* c : scene.FindObjectsOfType<LayoutGroup>(true)) layouts.insert(&c->GetGameObject());
    for (const CanvasGroup* c : scene.FindObjectsOfType<CanvasGroup>(true)) groups.insert(&c->GetGameObject());
    for (const RectMask* c : scene.FindObjectsOfType<RectMask>(true)) masks.insert(&c->GetGameObject());
  }
  std::unordered_set<const GameObject*> layouts;
  std::unordered_set<const GameObject*> groups;
  std::unordered_set<const GameObject*> masks;
};

void UiSystem::Layout(glm::vec2 window) {
  windowHeight_ = window.y;
  targets_.clear();
  std::optional<RareParts> rare;
  const Scene* rareOf = nullptr;
  for (Canvas* canvas : RootCanvases()) {
    canvas->Drive(window);
    // Building the index searches the whole scene, so neighbouring canvases of one scene share it.
    if (rareOf != &canvas->GetScene()) {
      rareOf = &canvas->GetScene();
      rare.emplace(*rareOf);
    }
    Transform& root = canvas->GetTransform();
    // A root canvas may itself hang below an object with a rectangle, which then serves as its
    // parent rectangle.
    const RectTransform* above = root.Parent() ? root.Parent()->GetGameObject().GetComponent<RectTransform>() : nullptr;
    const std::optional<UiRect> aboveRect = above ? std::optional<UiRect>(above->Rect()) : std::nullopt;
    LayOutTree(root, aboveRect ? &*aboveRect : nullptr, *rare, &targets_, window.y, {}, false, true);
  }
}

// clip, clipped and blocks are passed by value: what a node changes reaches its children but not
// its siblings.
void UiSystem::LayOutTree(Transform& node, const UiRect* parentRect, const RareParts& rare, std::vector<Target>* targets,
                          float windowHeight, UiRect clip, bool clipped, bool blocks) {
  GameObject& object = node.GetGameObject();
  if (object.IsBeingDestroyed()) return;
  RectTransform* rect = object.GetComponent<RectTransform>();
  UiRect here;
  if (rect) {
    // The node is placed before its layouts run, as they arrange the children inside it; the
    // children then take up the arranged fields in their own SyncIn.
    rect->SyncIn(parentRect);
    if (rare.layouts.contains(&object))
      for (LayoutGroup* layout : object.GetComponents<LayoutGroup>())
        if (layout->Enabled()) layout->Arrange(*rect);
    // Layouts arrange the children only: this rectangle stands while they are laid out.
    here = rect->RectIn(parentRect);
  }
  if (!object.ActiveInHierarchy()) targets = nullptr;  // placed, but nothing here can be pressed
  if (targets && rect) {
    if (rare.groups.contains(&object)) {
      for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->Enabled()) continue;
        // A group that does not block switches off presses for all below it, until a group that
        // ignores its parents and blocks switches them on again.
        blocks = (group->IgnoreParentGroups() || blocks) && group->BlocksRaycasts();
      }
    }
    const glm::mat4 toPixels = FlipToWindow(windowHeight) * node.LocalToWorldMatrix();
    const std::array<glm::vec2, 4> corners = PixelCorners(here, toPixels);
    RectMask* mask = rare.masks.contains(&object) ? object.GetComponent<RectMask>() : nullptr;
    if (mask && mask->Enabled()) {
      // Nested masks narrow each other. The clip is set before this object's own graphics are
      // added, so a mask also limits presses on its own object.
      clip = clipped ? Intersect(clip, Bounds(corners)) : Bounds(corners);
      clipped = true;
    }
    if (blocks) {
      // Added before the children are visited, which puts parents ahead of children, as in
      // drawing.
      for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->IsActiveAndEnabled() && graphic->RaycastTarget())
          targets->push_back({graphic, corners, clip, clipped});
    }
  }
  // Below an object without a RectTransform the children have no parent rectangle, and their
  // anchors refer to the origin.
  for (Transform* child : node.Children())
    LayOutTree(*child, rect ? &here : nullptr, rare, targets, windowHeight, clip, clipped, blocks);
}

Graphic* UiSystem::RaycastAt(glm::vec2 pixel) const {
  // Backwards, so the graphic drawn last, on top, is tried first.
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    Graphic* graphic = it->graphic.Get();
    // A handler may have destroyed or switched off the graphic since the last Layout.
    if (!graphic || !graphic->IsActiveAndEnabled()) continue;
    if (it->clipped && !it->clip.Contains(pixel)) continue;
    if (InsideQuad(it->corners, pixel)) return graphic;
  }
  return nullptr;
}

UiRect UiSystem::ScreenRectOf(const RectTransform& rect) const {
  const glm::mat4 toPixels = FlipToWindow(windowHeight_) * rect.GetTransform().LocalToWorldMatrix();
  return Bounds(PixelCorners(rect.Rect(), toPixels));
}

PointerEvent UiSystem::MakeEvent(int id, glm::vec2 position, glm::vec2 delta, glm::vec2 pressPosition) const {
  PointerEvent e;
  e.pointerId = id;
  e.position = position;
  e.delta = delta;
  e.pressPosition = pressPosition;
  // Window positions run down from the top, while the UI world has y up.
  e.worldPosition = {position.x, windowHeight_ - position.y};
  return e;
}

void UiSystem::Focus(InputField* field) {
  InputField* old = focused_.Get();
  if (old == field) return;
  // Set before the two callbacks, so code they run already sees the new focus.
  focused_ = field;
  if (input_) input_->SetTextInputActive(field != nullptr);
  if (old) old->LoseFocus();
  if (field) field->GainFocus();
}

void UiSystem::RoutePointers() {
  // Handlers may open windows, destroy objects or move things: every target is held by a Ref.
  const std::vector<Touch> touches = input_->Touches();
  for (const Touch& touch : touches) {
    const int id = touch.fingerId;
    if (id == DesktopControls::kLookFingerId) continue;  // the desktop's mouse look is no press
    auto found = pointers_.find(id);
    if (touch.phase == TouchPhase::Began) {
      if (found != pointers_.end()) pointers_.erase(found);
      Graphic* hit = RaycastAt(touch.position);
      GameObject* target = PressTarget(hit ? &hit->GetGameObject() : nullptr);
      InputField* field = target ? target->GetComponent<InputField>() : nullptr;
      if (focused_ && focused_.Get() != field) Focus(nullptr);  // a press elsewhere ends the edit
      // Stored before the handlers run, and also for a press that hit nothing, so the later phases
      // of this touch find an entry.
      pointers_[id] = Pointer{target, touch.position, touch.position};
      if (!target) continue;
      const PointerEvent e = MakeEvent(id, touch.position, glm::vec2(0.f), touch.position);
      for (PointerPressHandler* h : HandlersOn<PointerPressHandler>(*target)) h->OnPointerPress(e);
      continue;
    }
    // A touch whose start was not seen here, or whose entry is gone, is ignored.
    if (found == pointers_.end()) continue;
    // A copy, because the map entry is erased below while the press is still needed.
    Pointer pointer = found->second;
    GameObject* pressed = pointer.press.Get();
    const PointerEvent e = MakeEvent(id, touch.position, touch.position - pointer.last, pointer.pressPosition);
    found->second.last = touch.position;
    if (touch.phase == TouchPhase::Moved && pressed) {
      for (PointerMoveHandler* h : HandlersOn<PointerMoveHandler>(*pressed)) h->OnPointerMove(e);
    }
    if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) continue;
    pointers_.erase(id);
    if (!pressed) continue;
    // The release goes to the object that was pressed, wherever the finger is now, and also when
    // the touch is cancelled; otherwise a control would stay pressed.
    for (PointerReleaseHandler* h : HandlersOn<PointerReleaseHandler>(*pressed)) h->OnPointerRelease(e);
    // The Ref is read again, since a release handler may have destroyed the object.
    if (touch.phase == TouchPhase::Canceled || !pointer.press) continue;
    Graphic* hit = RaycastAt(touch.position);
    // A click needs the finger to come up over the pressed object. If a slider without a click
    // handler is pressed inside a clickable panel, the search finds the panel, which is not the
    // pressed slider, and neither gets a click.
    if (HandlerObject<PointerClickHandler>(hit ? &hit->GetGameObject() : nullptr) != pointer.press.Get()) continue;
    for (PointerClickHandler* h : HandlersOn<PointerClickHandler>(*pointer.press)) h->OnPointerClick(e);
  }
}

void UiSystem::RouteHover() {
  GameObject* now = nullptr;
  const glm::vec2 mouse = input_->MousePosition();
  // Without a free mouse nothing is hovered, so the object hovered before gets its exit.
  if (input_->HasMouse() && !input_->CursorLocked()) {
    Graphic* hit = RaycastAt(mouse);
    now = HandlerObject<PointerHoverHandler>(hit ? &hit->GetGameObject() : nullptr);
  }
  GameObject* before = hovered_.Get();
  if (now == before) return;
  // Changed before the exit handlers run and read again after them, as they may destroy the object
  // about to be entered.
  hovered_ = now;
  const PointerEvent e = MakeEvent(Input::kMouseFingerId, mouse, glm::vec2(0.f), mouse);
  if (before)
    for (PointerHoverHandler* h : HandlersOn<PointerHoverHandler>(*before)) h->OnPointerExit(e);
  if (GameObject* entered = hovered_.Get())
    for (PointerHoverHandler* h : HandlersOn<PointerHoverHandler>(*entered)) h->OnPointerEnter(e);
}

void UiSystem::Type() {
  InputField* field = focused_.Get();
  if (!field) return;
  // A field that was disabled or hidden during its edit loses the focus and takes no more typing.
  if (!field->IsInteractable()) {
    Focus(nullptr);
    return;
  }
  field->TakeTyping(input_->TypedText(), input_->GetKeyDown(Key::Backspace),
                    input_->GetKeyDown(Key::Enter));
}

void UiSystem::SampleInput() {
  Layout(input_->WindowSize());
  RoutePointers();
  RouteHover();
  Type();
  // Looks last, so they show this frame's presses, and after the events (which may switch objects).
  std::vector<Ref<Selectable>> controls;
  // Gathered into Refs first, because ApplyLook can switch objects on and off while the list is
  // walked.
  for (Canvas* canvas : RootCanvases())
    for (Selectable* s : canvas->GetGameObject().GetComponentsInChildren<Selectable>()) controls.emplace_back(s);
  for (const Ref<Selectable>& s : controls)
    if (Selectable* control = s.Get()) control->ApplyLook();
}

void UiSystem::DrawTree(Transform& node, ScreenDrawList& out, float windowHeight, float alpha,
                        const ScreenQuad& clip) {
  GameObject& object = node.GetGameObject();
  // Inactive branches are skipped whole here, while the layout still places them.
  if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return;
  RectTransform* rect = object.GetComponent<RectTransform>();
  ScreenQuad clipHere = clip;
  if (rect) {
    // Alphas multiply down the tree: 0.5 below 0.5 shows at 0.25. A group that ignores its parents
    // starts again from 1.
    for (CanvasGroup* group : object.GetComponents<CanvasGroup>())
      if (group->Enabled()) alpha = (group->IgnoreParentGroups() ? 1.f : alpha) * group->Alpha();
    if (alpha <= 0.f) return;  // nothing below shows
    const glm::mat4 toPixels = FlipToWindow(windowHeight) * node.LocalToWorldMatrix();
    if (RectMask* mask = object.GetComponent<RectMask>(); mask && mask->Enabled()) {
      UiRect bounds = Bounds(PixelCorners(rect->Rect(), toPixels));
      // clipRect packs the minimum corner in x and y and the maximum in z and w.
      if (clip.clipped) bounds = Intersect({{clip.clipRect.x, clip.clipRect.y}, {clip.clipRect.z, clip.clipRect.w}}, bounds);
      clipHere.clipRect = {bounds.min, bounds.max};
      clipHere.clipped = true;
    }
    const UiRect local = rect->Rect();
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
      if (!graphic->IsActiveAndEnabled()) continue;
      // The group alpha multiplies only the tint's alpha and leaves its colour alone.
      UiQuadSink sink(out, toPixels, graphic->Tint() * Color(1.f, 1.f, 1.f, alpha), clipHere);
      graphic->Populate(sink, local);
    }
  }
  for (Transform* child : node.Children()) DrawTree(*child, out, windowHeight, alpha, clipHere);
}

void UiSystem::DrawLabels(glm::vec2 window, ScreenDrawList& out) {
  // Labels are placed through the world camera, so without one, or when it gives no view, none are
  // drawn.
  if (!worldCamera_) return;
  const std::optional<WorldView> view = worldCamera_();
  if (!view) return;
  for (const Ref<WorldText>& l : labels_)
    if (WorldText* label = l.Get(); label && label->IsActiveAndEnabled()) label->Draw(*view, window, out);
}

void UiSystem::CollectScreenQuads(glm::vec2 window, ScreenDrawList& out) {
  // Labels come first, so the canvases are drawn over them.
  DrawLabels(window, out);
  Layout(window);
  for (Canvas* canvas : RootCanvases()) DrawTree(canvas->GetTransform(), out, window.y, 1.f, ScreenQuad{});
}

}  // namespace sh
