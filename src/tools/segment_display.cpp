/*
 * Turns a string into lit boxes. Awake builds the boxes of every cell once; after that a new text
 * only switches their renderers on or off, and no scene objects are made. Refresh gets a bit mask
 * for each character from Glyph and hands the masks out to the cells from the right. A SetText
 * before Awake just stores the text, as there are no cells yet, and Awake then shows it.
 */
#include "tools/segment_display.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"

SH_DESCRIBE(SegmentDisplay) {
  SH_FIELD(cells);
  SH_FIELD(cellHeight);
  SH_FIELD(litMaterial);
  SH_FIELD(text);
}

namespace {

// Each value is at once a bit number in a glyph's mask, an index into Cell::segments and the
// argument of PlacementOf, so the order must agree in all three and kSegmentCount must stay last.
enum Segment { kA, kB, kC, kD, kE, kF, kG, kPoint, kSlash, kSegmentCount };

// Segments a to g of each glyph, bit n for segment n.
std::uint16_t Glyph(char c) {
  static constexpr std::array<std::uint8_t, 10> kDigits{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  if (c >= '0' && c <= '9') return kDigits[static_cast<std::size_t>(c - '0')];
  if (c == '-') return 1u << kG;
  // kSlash is bit 8, one more than a byte holds, hence the 16-bit masks.
  if (c == '/') return 1u << kSlash;
  // A space or an unsupported character gives a dark cell that still takes up a place.
  return 0;
}

struct Placement {
  glm::vec3 position;  // in cell heights
  glm::vec3 size;
  float roll = 0.f;  // degrees about z
};

// Cell geometry in units of the cell's height: 0.55 wide, segments 0.12 thick.
Placement PlacementOf(int segment) {
  constexpr float w = 0.55f, t = 0.12f, depth = 0.04f;
  switch (segment) {
    case kA: return {{0.f, 0.5f, 0.f}, {w, t, depth}};
    case kB: return {{w / 2, 0.25f, 0.f}, {t, 0.5f, depth}};
    case kC: return {{w / 2, -0.25f, 0.f}, {t, 0.5f, depth}};
    case kD: return {{0.f, -0.5f, 0.f}, {w, t, depth}};
    case kE: return {{-w / 2, -0.25f, 0.f}, {t, 0.5f, depth}};
    case kF: return {{-w / 2, 0.25f, 0.f}, {t, 0.5f, depth}};
    case kG: return {{0.f, 0.f, 0.f}, {w, t, depth}};
    case kPoint: return {{w / 2 + 0.17f, -0.5f, 0.f}, {t, t, depth}};
    // Within Build's loop only kSlash gets here; it is the one segment with a roll.
    default: return {{0.f, 0.f, 0.f}, {t, 1.05f, depth}, -28.f};
  }
}

constexpr float kCellPitch = 1.f;  // cell heights from one cell's centre to the next
constexpr std::string_view kSegmentName = "Segment";

}  // namespace

void SegmentDisplay::Awake() {
  Build();
  Refresh();
}

void SegmentDisplay::Build() {
  sh::Scene& scene = GetScene();
  // A copy of a live display brings its cells along; it builds its own instead.
  const std::vector<sh::Transform*> copied = GetTransform().Children();
  // The loop runs over its own list, so destroying children does not disturb it. Children with
  // other names are kept.
  for (sh::Transform* child : copied)
    if (child->GetGameObject().Name() == kSegmentName) scene.DestroyImmediate(child->GetGameObject());
  const int count = cells > 0 ? cells : 1;
  const float h = cellHeight;
  for (int i = 0; i < count; ++i) {
    Cell cell;
    // Centres the row on the object: 4 cells of height 0.02 get x = -0.03, -0.01, 0.01 and 0.03.
    const float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2.f) * kCellPitch * h;
    for (int s = 0; s < kSegmentCount; ++s) {
      const Placement place = PlacementOf(s);
      sh::GameObject& segment = scene.CreateGameObject(std::string(kSegmentName), &GetTransform());
      sh::Transform& t = segment.GetTransform();
      t.SetLocalPosition(glm::vec3(x, 0.f, 0.f) + place.position * h);
      t.SetLocalEulerAngles({0.f, 0.f, place.roll});
      t.SetLocalScale(place.size * h);
      segment.AddComponent<sh::MeshFilter>().primitive = sh::PrimitiveType::Box;
      sh::MeshRenderer& renderer = segment.AddComponent<sh::MeshRenderer>();
      if (litMaterial) renderer.materials = {litMaterial};
      cell.segments.emplace_back(&renderer);
    }
    cells_.push_back(std::move(cell));
  }
}

void SegmentDisplay::SetText(std::string shown) {
  text = std::move(shown);
  Refresh();
}

void SegmentDisplay::Refresh() {
  // Glyphs right to left; a point belongs to the glyph before it.
  std::vector<std::uint16_t> glyphs;
  bool point = false;
  // "12.5" gives the glyphs 5, 2 with its point, and 1, so the point takes no cell. A point at the
  // very start of the text has no glyph to join and is not shown.
  for (auto c = text.rbegin(); c != text.rend(); ++c) {
    if (*c == '.') {
      point = true;
      continue;
    }
    glyphs.push_back(static_cast<std::uint16_t>(Glyph(*c) | (point ? 1u << kPoint : 0u)));
    point = false;
  }
  const std::size_t count = cells_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // With 4 cells and 3 glyphs, cell 3 takes glyph 0, the rightmost, and cell 0 looks for glyph
    // 3, finds none and goes dark.
    const std::size_t fromRight = count - 1 - i;
    const std::uint16_t lit = fromRight < glyphs.size() ? glyphs[fromRight] : 0;
    for (int s = 0; s < kSegmentCount; ++s)
      if (sh::MeshRenderer* renderer = cells_[i].segments[static_cast<std::size_t>(s)].Get())
        renderer->SetEnabled((lit >> s) & 1u);
  }
}

int SegmentDisplay::LitSegments() const {
  int lit = 0;
  for (const Cell& cell : cells_)
    for (const sh::Ref<sh::MeshRenderer>& renderer : cell.segments)
      if (renderer && renderer->Enabled()) ++lit;
  return lit;
}
