/*
 * Builds a small furnished bedroom as a new scene and leaves it to run by itself through a few
 * behaviours. BuildHauntedRoom makes the materials first, then the shell, furniture, lights,
 * ghost, captions and camera, handing each behaviour references to the objects it watches. From
 * then on the ghost's position drives the rest: lamps and camera measure their distance to it
 * every update and start timed routines when it is close, which also put a line on the caption
 * canvas. Materials, textures and the two probe sets live in runtime globals, because the scene
 * refers to them after the builder has returned.
 */
#include "app/haunted_room.h"

#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/lighting.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_process.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"
#include "platform/render/texture_patterns.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace sh::app {

namespace {

// The room's materials and pictures, kept by the runtime for as long as the scene may draw them.
struct RoomAssets {
  // Held by pointer so that the references Picture and Make return stay valid when the vectors
  // grow.
  std::vector<std::unique_ptr<Texture>> textures;
  std::vector<std::unique_ptr<Material>> materials;

  Texture& Picture(Image image) {
    textures.push_back(std::make_unique<Texture>(std::move(image)));
    textures.back()->SetWrap(TextureWrap::Repeat);
    return *textures.back();
  }
  Material& Make(const Color& color, Texture* texture = nullptr, float metresPerRepeat = 0.f) {
    materials.push_back(std::make_unique<Material>());
    Material& m = *materials.back();
    m.color = color;
    m.texture = texture;
    // Zero leaves the material's own mapping alone. Otherwise the tiling is in repeats per metre,
    // so 2 m per repeat gives 0.5, and boxes of different sizes show the pattern at the same
    // scale.
    if (metresPerRepeat > 0.f) {
      m.worldMapped = true;
      m.tiling = glm::vec2(1.f / metresPerRepeat);
    }
    return m;
  }
};

// The light switched with the lamps: warm with them on, the cold of the night with them off.
struct ProbeSets {
  // Both sets hold one probe per position of the LightProbeGroup, in the same order, so either can
  // replace the other.
  std::vector<ShProbe> on;
  std::vector<ShProbe> off;
};

// The room's sound captions at the bottom of the screen (the game's captions setting shows these for
// every ghost sound): one line at a time, fading after a few seconds.
class Captions : public Behaviour {
  SH_CLASS_INLINE(Captions, Behaviour)
  Ref<Text> line;

  void Show(std::string caption) {
    if (!line) return;
    line->SetText(std::move(caption));
    // Stops the fade of the previous caption, which would otherwise go on dimming the new line and
    // then clear it.
    StopAllRoutines();
    StartRoutine(Fade());
  }

 private:
  Routine Fade() {
    line->SetColor({0.9f, 0.88f, 0.82f, 1.f});
    co_await WaitSeconds(2.5f);
    // One step per frame, about twenty in all, so the length of the fade depends on the frame
    // rate. The text is cleared afterwards because the last colour set is not fully transparent.
    for (float a = 1.f; a > 0.f; a -= 0.05f) {
      line->SetColor({0.9f, 0.88f, 0.82f, a});
      co_await NextFrame();
    }
    line->SetText("");
  }
};

// Searches the active scene on each call and gives null where there is no caption canvas, so
// callers test the result.
Captions* CaptionsOf(Runtime& runtime) { return runtime.ActiveScene().FindObjectOfType<Captions>(); }

// Flickers while the ghost is near: the light and the glow of its bulb go out and on again.
class FlickeringLamp : public Behaviour {
  SH_CLASS_INLINE(FlickeringLamp, Behaviour)
  Ref<Light> light;
  Ref<Material> bulb;
  Ref<Transform> ghost;

  Routine Burst(int flickers) {
    Runtime& runtime = GetRuntime();
    runtime.Log().Info("[{0}] light '{1}' starts to flicker", runtime.Time().FrameCount(), Name());
    if (Captions* captions = CaptionsOf(runtime)) captions->Show("[a bulb buzzes and flickers]");
    // Each pass inverts the light. Starting from on, three passes give off, on, off; with 0.05 to
    // 0.2 s after each, a burst of three to six lasts roughly 0.15 to 1.2 s.
    for (int i = 0; i < flickers; ++i) {
      Switch(!light->Enabled());
      co_await WaitSeconds(runtime.Random().RangeInclusive(0.05f, 0.2f));
    }
    // An odd number of flickers ends with the light off, so it is switched on explicitly.
    Switch(true);
    runtime.Log().Info("[{0}] light '{1}' is steady again", runtime.Time().FrameCount(), Name());
    // The pause belongs to the routine on purpose: burst_ still counts as running, and Update
    // starts no new burst until it is over.
    co_await WaitSeconds(4.f);  // a while before it can flicker again
  }

 protected:
  void Update() override {
    if (!ghost || !light || burst_.IsRunning()) return;
    // Measured in three dimensions from the ghost's origin, which is at floor level. For the table
    // lamp, 1.05 m up, that leaves a reach of about 1.7 m along the floor; from the waypoint at
    // (0.6, 0, -1.1) the distance is about 1.45 m, which is near enough.
    if (glm::distance(ghost->Position(), GetTransform().Position()) < 2.f)
      burst_ = StartRoutine(Burst(GetRuntime().Random().RangeInclusive(3, 6)));
  }

 private:
  // Toggles the emission keyword rather than the emission colour, so the bulb's glow comes back
  // exactly as it was set.
  void Switch(bool on) {
    light->SetEnabled(on);
    if (bulb) {
      if (on)
        bulb->EnableKeyword("_EMISSION");
      else
        bulb->DisableKeyword("_EMISSION");
    }
    // The room's baked light goes with its main lamp.
    if (CompareTag("MainLamp")) {
      // BuildHauntedRoom fills this global before it creates the lamps; switching a lamp with this
      // tag before then would hand over empty sets.
      const ProbeSets& sets = GetRuntime().Global<ProbeSets>();
      RenderSystem::Of(GetRuntime()).SetLightProbes(on ? sets.on : sets.off);
    }
  }

  RoutineHandle burst_;
};

// Walks between waypoints, pausing at each, bobbing a little as it goes.
class WanderingGhost : public Behaviour {
  SH_CLASS_INLINE(WanderingGhost, Behaviour)
  std::vector<glm::vec3> waypoints;
  float speed = 0.9f;

 protected:
  void Start() override {
    // Roam indexes the list and takes a remainder by its size, so it must not run on an empty one.
    if (!waypoints.empty()) StartRoutine(Roam());
  }

 private:
  Routine Roam() {
    // Never ends by itself: after the last waypoint the index wraps to 0.
    for (std::size_t next = 0;; next = (next + 1) % waypoints.size()) {
      const glm::vec3 target = waypoints[next];
      // The condition does the walking: each time it is polled it turns the ghost, moves it by
      // speed times the frame's time, and reports whether it has arrived. At 0.9 m/s the first
      // leg, about 2.3 m, takes roughly 2.6 s.
      co_await WaitUntil([this, target] {
        Transform& t = GetTransform();
        const glm::vec3 to = target - t.Position();
        // Only the horizontal direction counts, which keeps the ghost upright. Almost at the
        // target that vector is close to zero and gives no usable direction, so the last heading
        // is kept.
        if (glm::length(glm::vec3(to.x, 0.f, to.z)) > 1e-3f) t.SetForward(glm::vec3(to.x, 0.f, to.z));
        t.SetPosition(math::MoveTowards(t.Position(), target, speed * GetRuntime().Time().DeltaTime()));
        return glm::distance(t.Position(), target) < 1e-3f;
      });
      GetRuntime().Log().Info("[{0}] ghost reached {1}", GetRuntime().Time().FrameCount(), target);
      co_await WaitSeconds(0.8f);
    }
  }
};

// The watcher's eye: looks slowly around the room, and the view blurs for a second when the ghost
// brushes past it.
class Watcher : public Behaviour {
  SH_CLASS_INLINE(Watcher, Behaviour)
  Ref<Transform> ghost;
  Ref<PostProcessVolume> volume;
  float baseYaw = 0.f;

 protected:
  void Update() override {
    const float t = static_cast<float>(GetRuntime().Time().Time());
    // Two slow sines with different periods, about 30 s for pitch and 18 s for yaw, so the sweep
    // does not visibly repeat. With a baseYaw of 15 the yaw runs from -13 to 43 degrees.
    GetTransform().SetEulerAngles({8.f + 3.f * std::sin(t * 0.21f), baseYaw + 28.f * std::sin(t * 0.35f), 0.f});
    if (!ghost || !volume || blurring_) return;
    // The ghost's origin is on the floor, so 1.4 m is added to compare its upper body with the
    // eye. At the waypoint (0.6, 0, -1.1) it is about 1.2 m from the camera, which starts the
    // blur.
    if (glm::distance(ghost->Position() + glm::vec3(0.f, 1.4f, 0.f), GetTransform().Position()) < 1.6f)
      StartRoutine(Blur());
  }

 private:
  Routine Blur() {
    DepthOfField* dof = volume->GetDepthOfField();
    // Without the effect on the volume there is nothing to switch, and blurring_ is left false.
    if (!dof) co_return;
    // Held through the second of blur and the three seconds after it, so a ghost that lingers
    // starts a new blur at most about every four seconds.
    blurring_ = true;
    GetRuntime().Log().Info("[{0}] the ghost brushes past: the view blurs", GetRuntime().Time().FrameCount());
    if (Captions* captions = CaptionsOf(GetRuntime())) captions->Show("[something cold brushes past]");
    dof->active = true;
    co_await WaitSeconds(1.f);
    dof->active = false;
    co_await WaitSeconds(3.f);
    blurring_ = false;
  }
  bool blurring_ = false;
};


// Room size in metres: 5 wide (X), 4 deep (Z), 2.7 high; the floor at y = 0, centred on the origin.
constexpr float kWidth = 5.f, kDepth = 4.f, kHeight = 2.7f, kWall = 0.12f;

class RoomBuilder {
 public:
  explicit RoomBuilder(Scene& scene, RoomAssets& assets) : scene_(scene), assets_(assets) {}

  // Centre and size are local to the parent, so a piece of furniture is laid out around its own
  // origin. The moving ghost's parts and the lamps' parts pass false for isStatic.
  GameObject& Shape(const char* name, PrimitiveType shape, const glm::vec3& center, const glm::vec3& size,
                    Material& material, Transform* parent, bool isStatic = true) {
    GameObject& g = scene_.CreateGameObject(name, parent);
    g.GetTransform().SetLocalPosition(center);
    g.GetTransform().SetLocalScale(size);
    g.AddComponent<MeshFilter>().primitive = shape;
    MeshRenderer& r = g.AddComponent<MeshRenderer>();
    r.SetMaterials({&material});
    r.isStatic = isStatic;
    return g;
  }
  GameObject& Box(const char* name, const glm::vec3& center, const glm::vec3& size, Material& m, Transform* parent) {
    return Shape(name, PrimitiveType::Box, center, size, m, parent);
  }

  Light& AddLight(GameObject& on, LightType type, const Color& color, float intensity, float range) {
    Light& light = on.AddComponent<Light>();
    light.type = type;
    light.color = color;
    light.intensity = intensity;
    light.range = range;
    return light;
  }

  Scene& scene_;
  RoomAssets& assets_;
};

void BuildShell(RoomBuilder& b, Transform* room, Material& wallpaper, Material& floor, Material& ceiling,
                Material& skirting, Material& wood, Material& night, Material& darkness) {
  // Half extents, 2.5 and 2 m. Floor, ceiling and walls are centred half their thickness outside
  // these planes, so their inner faces lie exactly on the room's dimensions.
  const float hw = kWidth / 2.f, hd = kDepth / 2.f;
  b.Box("Floor", {0.f, -0.05f, 0.f}, {kWidth, 0.1f, kDepth}, floor, room);
  b.Box("Ceiling", {0.f, kHeight + 0.05f, 0.f}, {kWidth, 0.1f, kDepth}, ceiling, room);
  b.Box("WallSouth", {0.f, kHeight / 2.f, -hd - kWall / 2.f}, {kWidth, kHeight, kWall}, wallpaper, room);
  b.Box("WallWest", {-hw - kWall / 2.f, kHeight / 2.f, 0.f}, {kWall, kHeight, kDepth}, wallpaper, room);
  // The north wall has the door (0.9 x 2.1 m) left of centre.
  const float doorX = -1.2f, doorW = 0.9f, doorH = 2.1f;
  // The wall left over on each side of the door: 0.85 and 3.25 m, which with the 0.9 m opening
  // make up the full 5 m.
  const float leftW = doorX - doorW / 2.f + hw, rightW = hw - (doorX + doorW / 2.f);
  b.Box("WallNorthLeft", {-hw + leftW / 2.f, kHeight / 2.f, hd + kWall / 2.f}, {leftW, kHeight, kWall}, wallpaper, room);
  b.Box("WallNorthRight", {hw - rightW / 2.f, kHeight / 2.f, hd + kWall / 2.f}, {rightW, kHeight, kWall}, wallpaper, room);
  // Fills the 0.6 m between the top of the door and the ceiling.
  b.Box("WallNorthTop", {doorX, (doorH + kHeight) / 2.f, hd + kWall / 2.f}, {doorW, kHeight - doorH, kWall}, wallpaper, room);
  // The frame pieces stand 3.5 cm proud of the wall's inner face, so the two surfaces do not
  // coincide.
  b.Box("DoorFrameLeft", {doorX - doorW / 2.f - 0.04f, doorH / 2.f, hd - 0.01f}, {0.08f, doorH, 0.05f}, wood, room);
  b.Box("DoorFrameRight", {doorX + doorW / 2.f + 0.04f, doorH / 2.f, hd - 0.01f}, {0.08f, doorH, 0.05f}, wood, room);
  b.Box("DoorFrameTop", {doorX, doorH + 0.04f, hd - 0.01f}, {doorW + 0.16f, 0.08f, 0.05f}, wood, room);
  // The door stands ajar: darkness beyond it.
  GameObject& door = b.Box("Door", {doorX - doorW / 2.f + 0.02f, doorH / 2.f, hd + 0.35f}, {0.04f, doorH - 0.02f, 0.8f}, wood, room);
  door.GetTransform().SetLocalEulerAngles({0.f, -20.f, 0.f});
  // A dark panel 1.6 m behind the wall plane and wider than the opening, there to be seen through
  // the gap.
  b.Box("Corridor", {doorX, 1.2f, hd + 1.6f}, {2.f, 2.4f, 0.1f}, darkness, room);
  // The east wall has a window, 1.2 wide and 1.3 high, its sill at 0.9 m.
  const float winZ = 0.3f, winW = 1.2f, sill = 0.9f, winH = 1.3f;
  const float x = hw + kWall / 2.f;
  // The same split along Z: 1.7 m south of the window and 1.1 m north of it, with the 1.2 m
  // opening making 4 m.
  const float southW = winZ - winW / 2.f + hd, northW = hd - (winZ + winW / 2.f);
  b.Box("WallEastSouth", {x, kHeight / 2.f, -hd + southW / 2.f}, {kWall, kHeight, southW}, wallpaper, room);
  b.Box("WallEastNorth", {x, kHeight / 2.f, hd - northW / 2.f}, {kWall, kHeight, northW}, wallpaper, room);
  b.Box("WallEastBelow", {x, sill / 2.f, winZ}, {kWall, sill, winW}, wallpaper, room);
  // The strip from the window's top at 2.2 m up to the ceiling, 0.5 m high.
  b.Box("WallEastAbove", {x, (sill + winH + kHeight) / 2.f, winZ}, {kWall, kHeight - sill - winH, winW}, wallpaper, room);
  b.Box("WindowSill", {hw - 0.02f, sill, winZ}, {0.2f, 0.04f, winW + 0.1f}, wood, room);
  b.Box("WindowBar", {x, sill + winH / 2.f, winZ}, {0.04f, winH, 0.04f}, wood, room);
  b.Box("WindowBarCross", {x, sill + winH * 0.55f, winZ}, {0.04f, 0.04f, winW}, wood, room);
  // Stands 1.5 m outside the wall plane as the backdrop of the window; the moon is placed just in
  // front of it.
  b.Box("NightSky", {hw + 1.5f, 1.5f, winZ}, {0.1f, 3.f, 4.f}, night, room);
  // Skirting along the walls.
  b.Box("SkirtingSouth", {0.f, 0.06f, -hd + 0.01f}, {kWidth, 0.12f, 0.02f}, skirting, room);
  // Centred 1 cm inside the wall and 2 cm thick, so the back of the strip is flush with the wall.
  b.Box("SkirtingWest", {-hw + 0.01f, 0.06f, 0.f}, {0.02f, 0.12f, kDepth}, skirting, room);
  b.Box("SkirtingEast", {hw - 0.01f, 0.06f, 0.f}, {0.02f, 0.12f, kDepth}, skirting, room);
}

void BuildFurniture(RoomBuilder& b, Transform* room, Material& wood, Material& darkWood, Material& linen,
                    Material& blanket) {
  // The bed against the west wall: frame, mattress, blanket, pillow, a headboard.
  GameObject& bed = b.scene_.CreateGameObject("Bed", room);
  bed.GetTransform().SetLocalPosition({-1.5f, 0.f, -0.6f});
  // Parts are parented to this transform, so the whole bed moves by changing the one position
  // above. The pointer is reused for the table, chair and wardrobe.
  Transform* t = &bed.GetTransform();
  b.Box("Frame", {0.f, 0.2f, 0.f}, {1.4f, 0.25f, 2.f}, darkWood, t);
  b.Box("Mattress", {0.f, 0.42f, 0.f}, {1.3f, 0.18f, 1.9f}, linen, t);
  // The heights stack: the mattress ends at 0.51 m, and the blanket spans 0.50 to 0.54 m, sinking
  // in slightly. It is also wider than the mattress, so their faces do not coincide and flicker.
  b.Box("Blanket", {0.f, 0.52f, 0.2f}, {1.36f, 0.04f, 1.3f}, blanket, t);
  b.Box("Pillow", {0.f, 0.57f, -0.7f}, {0.9f, 0.12f, 0.35f}, linen, t);
  b.Box("Headboard", {0.f, 0.55f, -1.0f}, {1.44f, 1.1f, 0.08f}, darkWood, t);
  for (float lx : {-0.65f, 0.65f})
    for (float lz : {-0.95f, 0.95f}) b.Box("Leg", {lx, 0.05f, lz}, {0.08f, 0.1f, 0.08f}, darkWood, t);

  // A small table with a lamp by the window, and a chair.
  GameObject& table = b.scene_.CreateGameObject("Table", room);
  table.GetTransform().SetLocalPosition({1.6f, 0.f, -1.2f});
  t = &table.GetTransform();
  b.Box("Top", {0.f, 0.74f, 0.f}, {0.8f, 0.04f, 0.6f}, wood, t);
  for (float lx : {-0.35f, 0.35f})
    for (float lz : {-0.25f, 0.25f}) b.Box("Leg", {lx, 0.36f, lz}, {0.05f, 0.72f, 0.05f}, wood, t);
  GameObject& chair = b.scene_.CreateGameObject("Chair", room);
  chair.GetTransform().SetLocalPosition({1.0f, 0.f, -0.9f});
  chair.GetTransform().SetLocalEulerAngles({0.f, 70.f, 0.f});
  t = &chair.GetTransform();
  b.Box("Seat", {0.f, 0.45f, 0.f}, {0.45f, 0.04f, 0.45f}, wood, t);
  b.Box("Back", {0.f, 0.7f, -0.21f}, {0.45f, 0.5f, 0.03f}, wood, t);
  for (float lx : {-0.2f, 0.2f})
    for (float lz : {-0.2f, 0.2f}) b.Box("Leg", {lx, 0.22f, lz}, {0.04f, 0.45f, 0.04f}, wood, t);

  // The wardrobe in the south-east corner, its two doors and handles.
  GameObject& wardrobe = b.scene_.CreateGameObject("Wardrobe", room);
  wardrobe.GetTransform().SetLocalPosition({1.6f, 0.f, 1.55f});
  t = &wardrobe.GetTransform();
  b.Box("Body", {0.f, 1.0f, 0.f}, {1.2f, 2.0f, 0.6f}, darkWood, t);
  // The doors lie directly on the body's front face, on the -Z side towards the room, and leave a
  // 2 cm gap between them.
  b.Box("DoorLeft", {-0.3f, 1.0f, -0.31f}, {0.58f, 1.9f, 0.02f}, wood, t);
  b.Box("DoorRight", {0.3f, 1.0f, -0.31f}, {0.58f, 1.9f, 0.02f}, wood, t);
}

// A canvas with one caption line near the bottom edge, on a dark band.
void BuildCaptions(Scene& scene) {
  GameObject& root = scene.CreateGameObject("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  GameObject& lineObject = scene.CreateGameObject("Caption", &root.GetTransform());
  RectTransform& rect = lineObject.AddComponent<RectTransform>();
  // Anchor and pivot are both at the bottom centre, so the offset below is the gap between the
  // screen's bottom edge and the line, at whatever screen width.
  rect.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
  rect.SetPivot({0.5f, 0.f});
  rect.SetSizeDelta({1400.f, 70.f});
  rect.SetAnchoredPosition({0.f, 60.f});
  Text& text = lineObject.AddComponent<Text>();
  text.SetFontSize(40.f);
  text.SetAlignment(TextAnchor::MiddleCenter);
  // Alpha zero keeps the line invisible until Captions::Show starts the first fade.
  text.SetColor({0.9f, 0.88f, 0.82f, 0.f});
  root.AddComponent<Captions>().line = &text;
}

}  // namespace

void BuildHauntedRoom(Runtime& runtime) {
  // Comes first because everything below is created in this scene, and CaptionsOf later searches
  // whichever scene is active.
  Scene& scene = runtime.ReplaceScene("HauntedRoom");
  RoomAssets& assets = runtime.Global<RoomAssets>();
  RoomBuilder b(scene, assets);

  Texture& stripes = assets.Picture(patterns::Stripes(128, 5, {0.33f, 0.39f, 0.31f, 1.f}, {0.45f, 0.41f, 0.29f, 1.f}, 11));
  Texture& planks = assets.Picture(patterns::Planks(128, 6, {0.42f, 0.27f, 0.16f, 1.f}, 5));
  Texture& plaster = assets.Picture(patterns::Blotches(128, {0.72f, 0.72f, 0.7f, 1.f}, {0.6f, 0.56f, 0.47f, 1.f}, 3));
  Texture& linenPicture = assets.Picture(patterns::Blotches(64, {0.85f, 0.83f, 0.77f, 1.f}, {0.72f, 0.70f, 0.64f, 1.f}, 8));
  Material& wallpaper = assets.Make({1.f, 1.f, 1.f, 1.f}, &stripes, 0.9f);
  Material& floor = assets.Make({1.f, 1.f, 1.f, 1.f}, &planks, 1.5f);
  floor.smoothness = 0.45f;
  Material& ceiling = assets.Make({1.f, 1.f, 1.f, 1.f}, &plaster, 2.f);
  Material& skirting = assets.Make({0.2f, 0.13f, 0.08f, 1.f});
  Material& wood = assets.Make({0.9f, 0.9f, 0.9f, 1.f}, &planks, 2.5f);
  wood.smoothness = 0.35f;
  Material& darkWood = assets.Make({0.5f, 0.42f, 0.38f, 1.f}, &planks, 2.5f);
  Material& linen = assets.Make({1.f, 1.f, 1.f, 1.f}, &linenPicture, 0.6f);
  Material& blanket = assets.Make({0.4f, 0.25f, 0.26f, 1.f});
  // Black with an emission of its own: the sky is seen by its glow and not by the light of the
  // lamps. The moon's disc is made the same way.
  Material& night = assets.Make({0.f, 0.f, 0.f, 1.f});
  night.emission = {0.035f, 0.05f, 0.1f, 1.f};
  night.EnableKeyword("_EMISSION");
  Material& darkness = assets.Make({0.01f, 0.01f, 0.012f, 1.f});
  Material& moonDisc = assets.Make({0.f, 0.f, 0.f, 1.f});
  moonDisc.emission = {0.75f, 0.8f, 0.9f, 1.f};
  moonDisc.EnableKeyword("_EMISSION");
  Material& brass = assets.Make({0.75f, 0.6f, 0.3f, 1.f});
  brass.smoothness = 0.8f;
  Material& ghostSkin = assets.Make({0.75f, 0.82f, 0.9f, 0.32f});
  ghostSkin.renderMode = RenderMode::Transparent;
  ghostSkin.emission = {0.25f, 0.3f, 0.36f, 1.f};
  ghostSkin.EnableKeyword("_EMISSION");
  Material& dust = assets.Make({0.7f, 0.75f, 0.85f, 1.f});
  dust.renderMode = RenderMode::Additive;

  GameObject& settingsObject = scene.CreateGameObject("RenderSettings");
  RenderSettings& settings = settingsObject.AddComponent<RenderSettings>();
  settings.ambientLight = {0.035f, 0.04f, 0.055f, 1.f};
  settings.fog = true;
  settings.fogColor = {0.03f, 0.035f, 0.05f, 1.f};
  // Opposite corners of the floor are about 6.4 m apart, so nothing in the room is far enough away
  // to reach the end distance.
  settings.fogStartDistance = 1.f;
  settings.fogEndDistance = 14.f;
  PostProcessVolume& volume = settingsObject.AddComponent<PostProcessVolume>();
  volume.depthOfField.emplace();
  // The effect exists from the start but is switched off; Watcher::Blur only toggles it and gives
  // up if it is absent.
  volume.depthOfField->active = false;
  volume.depthOfField->focusDistance = 0.6f;
  volume.depthOfField->focusRange = 2.f;

  GameObject& room = scene.CreateGameObject("Room");
  BuildShell(b, &room.GetTransform(), wallpaper, floor, ceiling, skirting, wood, night, darkness);
  b.Shape("Moon", PrimitiveType::Sphere, {kWidth / 2.f + 1.4f, 2.05f, 0.55f}, glm::vec3(0.12f), moonDisc, &room.GetTransform());
  BuildFurniture(b, &room.GetTransform(), wood, darkWood, linen, blanket);
  b.Shape("DoorHandle", PrimitiveType::Sphere, {-0.85f, 1.0f, kDepth / 2.f - 0.05f}, glm::vec3(0.07f), brass, &room.GetTransform());

  // Probe light for what moves: four probes, one set with the lamps on and one with them off.
  ProbeSets& sets = runtime.Global<ProbeSets>();
  const std::vector<glm::vec3> probePositions = {{-1.5f, 1.f, -1.f}, {1.5f, 1.f, -1.f}, {-1.5f, 1.f, 1.f}, {1.5f, 1.f, 1.f}};
  // Assigned rather than appended, so building the room again does not lengthen the sets.
  sets.on.assign(probePositions.size(), ShProbe::Constant({0.09f, 0.07f, 0.05f}));
  sets.off.assign(probePositions.size(), ShProbe::Constant({0.015f, 0.02f, 0.035f}));
  scene.CreateGameObject("Probes").AddComponent<LightProbeGroup>().positions = probePositions;
  // The lamps start lit, so the probes must start with the matching set.
  RenderSystem::Of(runtime).SetLightProbes(sets.on);

  // Moonlight: a soft blue cone falling in through the window onto the floor.
  GameObject& moon = scene.CreateGameObject("Moonlight");
  moon.GetTransform().SetPosition({kWidth / 2.f + 0.6f, 2.6f, 0.3f});
  // From 3.1 m along X and 2.6 m up, the axis crosses the wall plane at about 2.06 m, below the
  // window's top edge at 2.2 m, and meets the floor near x = 0.2 after about 3.9 m, well inside
  // the light's range of 7 m.
  moon.GetTransform().SetForward({-1.f, -0.9f, -0.05f});
  Light& moonLight = b.AddLight(moon, LightType::Spot, {0.55f, 0.65f, 0.95f, 1.f}, 2.2f, 7.f);
  moonLight.spotAngle = 55.f;
  moonLight.innerSpotAngle = 25.f;
  ParticleSystem& motes = moon.AddComponent<ParticleSystem>();
  motes.material = &dust;
  motes.startColor = {0.5f, 0.55f, 0.7f, 0.5f};
  motes.endColor = {0.5f, 0.55f, 0.7f, 0.f};
  motes.startSize = 0.012f;
  motes.endSize = 0.02f;
  motes.startSpeed = 0.25f;
  motes.startLifetime = 7.f;
  // At 14 a second for 7 s about 98 motes are alive at once, under the limit of 120, so the limit
  // does not thin the stream.
  motes.emissionRate = 14.f;
  motes.shapeAngle = 14.f;
  motes.shapeRadius = 0.5f;
  motes.gravity = -0.001f;
  motes.maxParticles = 120;

  GameObject& ghost = scene.CreateGameObject("Ghost");
  ghost.GetTransform().SetPosition({0.5f, 0.f, 1.2f});
  auto& wander = ghost.AddComponent<WanderingGhost>();
  // The height stays 0 throughout, which the distance checks of the lamps and the watcher rely on.
  // The first leg goes from the starting position to the first entry.
  wander.waypoints = {{0.6f, 0.f, -1.1f}, {-0.3f, 0.f, 0.6f}, {1.7f, 0.f, 0.4f}, {-0.2f, 0.f, 1.4f}};
  b.Shape("Body", PrimitiveType::Capsule, {0.f, 0.85f, 0.f}, {0.42f, 0.5f, 0.3f}, ghostSkin, &ghost.GetTransform(), false);
  b.Shape("Head", PrimitiveType::Sphere, {0.f, 1.55f, 0.02f}, {0.24f, 0.28f, 0.26f}, ghostSkin, &ghost.GetTransform(), false);

  // Two lamps: the ceiling bulb (the room's main light) and the table lamp.
  struct LampPlace {
    const char* name;
    glm::vec3 at;
    float intensity;
    float range;
    bool main;
  };
  // The table lamp shares its X and Z with the table in BuildFurniture; move both together or the
  // lamp hangs in the air.
  const LampPlace lamps[] = {{"CeilingLamp", {0.f, kHeight - 0.35f, 0.f}, 1.7f, 5.5f, true},
                            {"TableLamp", {1.6f, 1.05f, -1.2f}, 1.3f, 3.f, false}};
  for (const LampPlace& place : lamps) {
    GameObject& lamp = scene.CreateGameObject(place.name, &room.GetTransform());
    lamp.GetTransform().SetPosition(place.at);
    if (place.main) lamp.SetTag("MainLamp");
    // Made anew for each lamp, because the flicker switches the emission on the material itself
    // and a shared one would darken both bulbs.
    Material& bulb = assets.Make({1.f, 0.95f, 0.8f, 1.f});
    bulb.emission = {2.2f, 1.6f, 0.9f, 1.f};
    bulb.EnableKeyword("_EMISSION");
    b.Shape("Bulb", PrimitiveType::Sphere, {0.f, 0.f, 0.f}, glm::vec3(0.1f), bulb, &lamp.GetTransform(), false);
    Material& shade = assets.Make({0.75f, 0.62f, 0.42f, 1.f});
    shade.doubleSided = true;
    if (place.main) {
      b.Shape("Cord", PrimitiveType::Cylinder, {0.f, 0.2f, 0.f}, {0.015f, 0.15f, 0.015f}, darkWood, &lamp.GetTransform(), false);
    } else {
      b.Shape("Shade", PrimitiveType::Cylinder, {0.f, 0.06f, 0.f}, {0.26f, 0.09f, 0.26f}, shade, &lamp.GetTransform(), false);
      b.Shape("Stand", PrimitiveType::Cylinder, {0.f, -0.15f, 0.f}, {0.03f, 0.14f, 0.03f}, brass, &lamp.GetTransform(), false);
    }
    Light& light = b.AddLight(lamp, LightType::Point, {1.f, 0.78f, 0.52f, 1.f}, place.intensity, place.range);
    FlickeringLamp& flicker = lamp.AddComponent<FlickeringLamp>();
    flicker.light = &light;
    flicker.bulb = &bulb;
    // The ghost has to be created before this loop; without it, or without a light, Update does
    // nothing.
    flicker.ghost = &ghost.GetTransform();
  }

  BuildCaptions(scene);

  GameObject& eye = scene.CreateGameObject("Main camera");
  eye.SetTag("MainCamera");
  // Stands 0.35 m in front of the south wall at standing eye height, looking towards the door
  // side.
  eye.GetTransform().SetPosition({-0.4f, 1.65f, -kDepth / 2.f + 0.35f});
  Camera& camera = eye.AddComponent<Camera>();
  camera.fieldOfView = 70.f;
  camera.backgroundColor = {0.f, 0.f, 0.f, 1.f};
  Watcher& watcher = eye.AddComponent<Watcher>();
  watcher.ghost = &ghost.GetTransform();
  watcher.volume = &volume;
  // The centre of the sweep; Watcher sets the rotation anew each update, so one set on the
  // transform here would be lost.
  watcher.baseYaw = 15.f;
}

}  // namespace sh::app
