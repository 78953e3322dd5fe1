/*
 * Computes lightmaps and light probes by tracing shadow rays against the scene's occluding
 * triangles. The constructor does the work that does not depend on the lights: it turns each
 * lightmapped surface into texels with a position, normal, zone and area, then measures how open
 * each texel is. Bake can then run once per set of lights: direct light per texel, an average
 * bounce per zone from that, the images, and last the probes, which need the zones' bounce. Sample
 * patterns are seeded from texel, probe and light indices, so the number of threads does not
 * change the result.
 */
#include "baker.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/mesh.h"

namespace sh::bake {

namespace {

constexpr float kPi = glm::pi<float>();
// Without this gap a ray could hit the very triangle it starts on and count as blocked.
constexpr float kBias = 0.004f;  // rays start this far off their surface

// Integer hash to [0, 1): every sample pattern is a fixed function of where it is used.
float Hash(unsigned x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  // Only 24 bits are kept because a float holds them exactly; the largest result stays below 1
  // instead of rounding up to it.
  return static_cast<float>(x & 0xFFFFFFu) / 16777216.f;
}

// Point k of n of a two-dimensional low-discrepancy set, shifted by (su, sv) and wrapped.
glm::vec2 Sample2(int k, int n, float su, float sv) {
  // Reversing the bits of k and reading them as a fraction gives 0, 0.5, 0.25, 0.75 for k = 0 to
  // 3, while u steps evenly through n strips. With n = 4, point 1 is (0.375, 0.5) before the
  // shift. Any first n points are spread evenly, so few rays are needed for a smooth result.
  unsigned bits = static_cast<unsigned>(k);
  bits = (bits << 16u) | (bits >> 16u);
  bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
  bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
  bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
  bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
  const float u = (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
  const float v = static_cast<float>(bits) * 2.3283064365386963e-10f;
  return {std::fmod(u + su, 1.f), std::fmod(v + sv, 1.f)};
}

// Builds two unit vectors at right angles to the unit vector n and to each other. The helper axis
// changes when n is nearly vertical, because the cross product with a parallel axis would vanish
// and could not be normalized.
void Basis(const glm::vec3& n, glm::vec3& t, glm::vec3& b) {
  t = std::fabs(n.y) < 0.9f ? glm::normalize(glm::cross(n, glm::vec3(0.f, 1.f, 0.f)))
                            : glm::normalize(glm::cross(n, glm::vec3(1.f, 0.f, 0.f)));
  b = glm::cross(n, t);
}

// The Rec. 709 weights for linear colour; they add up to 1, so grey keeps its value.
float Luminance(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The renderer's point-light falloff, so baked lamps look like realtime ones.
float Falloff(float distance, float range) {
  // At half the range q is 0.25, the window is 1 - 0.0625 = 0.9375, and the result is 0.879 / 3.5,
  // about 0.25. It is 1 at the light and falls smoothly to 0 at the range, so no edge shows where
  // the light stops.
  const float q = (distance / range) * (distance / range);
  if (q >= 1.f) return 0.f;
  const float window = std::clamp(1.f - q * q, 0.f, 1.f);
  return window * window / (1.f + 10.f * q);
}

// Needs e0 below e1. For spots e0 is the outer cosine, the smaller of the two, so the result is 0
// outside the cone and 1 inside the inner one.
float SmoothStep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

// Real spherical harmonics in lighting.h's order, and the cosine lobe's convolution per band.
std::array<float, 9> ShBasis(const glm::vec3& n) {
  return {0.282095f, 0.488603f * n.y, 0.488603f * n.z, 0.488603f * n.x, 1.092548f * n.x * n.y, 1.092548f * n.y * n.z,
          0.315392f * (3.f * n.z * n.z - 1.f), 1.092548f * n.x * n.z, 0.546274f * (n.x * n.x - n.y * n.y)};
}
constexpr std::array<float, 9> kCosineLobe = {kPi, 2.f * kPi / 3.f, 2.f * kPi / 3.f, 2.f * kPi / 3.f, kPi / 4.f,
                                              kPi / 4.f,  kPi / 4.f,  kPi / 4.f,  kPi / 4.f};

// Rounds to the nearest step after clamping: 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

// Occlusion comes last because it needs every texel and the ray structure. Errors in single
// surfaces go to the problem list rather than stopping the work, so the caller must check Problems
// before using a bake.
Baker::Baker(const BakeScene& scene, const BakeSettings& settings)
    : scene_(scene), settings_(settings), bvh_(scene.triangles) {
  for (const Surface& s : scene.surfaces) atlases_ = std::max(atlases_, s.lightmapIndex + 1);
  const std::size_t pixels = static_cast<std::size_t>(settings.atlasSize) * static_cast<std::size_t>(settings.atlasSize);
  // One entry per atlas pixel with the index of the texel that claimed it, or -1 while it is free.
  owner_.assign(static_cast<std::size_t>(atlases_), std::vector<int>(pixels, -1));
  for (std::size_t i = 0; i < scene.surfaces.size(); ++i)
    if (scene.surfaces[i].lightmapIndex >= 0) Rasterize(static_cast<int>(i));
  ComputeOcclusion();
}

// Lays the surface's triangles out in its atlas and adds a texel for each pixel centre they cover.
// Texels of one surface lie next to each other in texels_, from first on, which the area step at
// the end relies on.
void Baker::Rasterize(int index) {
  const Surface& s = scene_.surfaces[static_cast<std::size_t>(index)];
  const Mesh& mesh = *s.mesh;
  // The second set of coordinates is used when the mesh has one, else the first.
  const std::vector<glm::vec2>& uvs = mesh.Uv2s().empty() ? mesh.Uvs() : mesh.Uv2s();
  if (uvs.size() != mesh.Positions().size()) {
    problems_.push_back(s.name + ": a lightmapped mesh without texture coordinates");
    return;
  }
  const std::vector<glm::vec3> normals = mesh.NormalsOrComputed();
  const float size = static_cast<float>(settings_.atlasSize);
  std::vector<int>& owner = owner_[static_cast<std::size_t>(s.lightmapIndex)];
  const std::size_t first = texels_.size();
  double area = 0.0;
  const std::vector<std::uint32_t>& tris = mesh.Triangles();
  for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
    const std::uint32_t i[3] = {tris[t], tris[t + 1], tris[t + 2]};
    glm::vec2 p[3];
    glm::vec3 w[3], n[3];
    for (int k = 0; k < 3; ++k) {
      const glm::vec2 uv = uvs[i[k]] * glm::vec2(s.scaleOffset.x, s.scaleOffset.y) + glm::vec2(s.scaleOffset.z, s.scaleOffset.w);
      p[k] = {uv.x * size, (1.f - uv.y) * size};  // pixels, rows from the top (the renderer flips v)
      w[k] = glm::vec3(s.world * glm::vec4(mesh.Positions()[i[k]], 1.f));
      n[k] = s.normalMatrix * normals[i[k]];
    }
    // Added before the test for degenerate triangles, so a triangle with no extent in the atlas
    // still counts towards the surface's real area.
    area += 0.5 * glm::length(glm::cross(w[1] - w[0], w[2] - w[0]));
    // Twice the triangle's signed area in pixels. Its sign also appears in b1 and b2 and cancels
    // there, so triangles of either winding are covered.
    const float denom = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (std::fabs(denom) < 1e-9f) continue;
    // The pixel box is cut to the atlas, so parts of a rectangle outside it get no texels and the
    // owner index stays in range.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    const int x1 = std::min(settings_.atlasSize - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    const int y1 = std::min(settings_.atlasSize - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const glm::vec2 c(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        // The weights of the corners at the pixel's centre. For corners (0,0), (4,0), (0,4) the
        // divisor is 16, and pixel (1,0) with centre (1.5, 0.5) gets b1 = 6/16 = 0.375, b2 = 2/16
        // = 0.125 and b0 = 0.5.
        const float b1 = ((c.x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (c.y - p[0].y)) / denom;
        const float b2 = ((p[1].x - p[0].x) * (c.y - p[0].y) - (c.x - p[0].x) * (p[1].y - p[0].y)) / denom;
        const float b0 = 1.f - b1 - b2;
        // The slight slack keeps rounding from leaving a hole where a pixel's centre falls on the
        // edge shared by two triangles.
        constexpr float kEdge = -1e-4f;
        if (b0 < kEdge || b1 < kEdge || b2 < kEdge) continue;
        int& o = owner[static_cast<std::size_t>(y) * static_cast<std::size_t>(settings_.atlasSize) + static_cast<std::size_t>(x)];
        // The first triangle to reach a pixel keeps it. A second one from the same surface is
        // expected along shared edges; one from another surface is a layout error.
        if (o >= 0) {
          if (texels_[static_cast<std::size_t>(o)].surface != index)
            problems_.push_back(s.name + " overlaps " + scene_.surfaces[static_cast<std::size_t>(texels_[static_cast<std::size_t>(o)].surface)].name +
                                " in lightmap " + std::to_string(s.lightmapIndex));
          continue;
        }
        o = static_cast<int>(texels_.size());
        Texel texel;
        texel.atlas = s.lightmapIndex;
        texel.x = x;
        texel.y = y;
        texel.position = w[0] * b0 + w[1] * b1 + w[2] * b2;
        texel.normal = glm::normalize(n[0] * b0 + n[1] * b1 + n[2] * b2);
        texel.surface = index;
        // Looks up the room a little way in front of the surface, so a wall lying on a room's
        // boundary belongs to the side it faces.
        texel.zone = scene_.ZoneAt(texel.position + texel.normal * 0.05f, s.zone);
        texels_.push_back(texel);
      }
  }
  const std::size_t count = texels_.size() - first;
  if (count == 0) {
    problems_.push_back(s.name + ": covers no lightmap texel");
    return;
  }
  // Shares the world area evenly: 2 square units over 8 texels give 0.25 each. Bake weighs by it,
  // so a surface with a fine lightmap does not count for more in its zone's bounce.
  for (std::size_t i = first; i < texels_.size(); ++i) texels_[i].area = static_cast<float>(area / static_cast<double>(count));
}

// Calls work(i) once for each i below count and returns when all are done. Calls run at the same
// time and in no fixed order, so work may write only to what belongs to its own i.
template <typename Work>
void Baker::Parallel(std::size_t count, Work work) const {
  std::atomic<std::size_t> next{0};
  const int threads = std::max(1, settings_.threads);
  constexpr std::size_t kChunk = 256;
  auto run = [&] {
    for (;;) {
      // Threads claim blocks of 256, so slow stretches even out. With 600 items the blocks start
      // at 0, 256 and 512; the next claim gets 768 or more and ends that thread.
      const std::size_t begin = next.fetch_add(kChunk);
      if (begin >= count) return;
      for (std::size_t i = begin; i < std::min(count, begin + kChunk); ++i) work(i);
    }
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread takes a share too; with one thread, none is created.
  for (int t = 1; t < threads; ++t) pool.emplace_back(run);
  run();
  for (std::thread& t : pool) t.join();
}

// Stores in each texel how open its surroundings are, from 0.25 when every ray is blocked, through
// 0.625 when half are, to 1. It depends on geometry alone, so all sets share it.
void Baker::ComputeOcclusion() {
  const int rays = settings_.occlusionRays;
  Parallel(texels_.size(), [&](std::size_t i) {
    Texel& texel = texels_[i];
    // Outdoors rays reach three times as far, so larger shapes also dim the ground and walls near
    // them.
    const float reach = settings_.occlusionDistance * (texel.zone == 0 ? 3.f : 1.f);
    glm::vec3 t, b;
    Basis(texel.normal, t, b);
    const glm::vec3 origin = texel.position + texel.normal * kBias;
    int open = 0;
    for (int k = 0; k < rays; ++k) {
      const glm::vec2 s = Sample2(k, rays, Hash(static_cast<unsigned>(i) * 3u + 1u), Hash(static_cast<unsigned>(i) * 3u + 2u));
      // Taking the root of s.x gathers rays around the normal in proportion to the cosine, so a
      // plain count of open rays is already the weighted share.
      const float r = std::sqrt(s.x), phi = 2.f * kPi * s.y;  // cosine-weighted
      const glm::vec3 d = glm::normalize(t * (r * std::cos(phi)) + b * (r * std::sin(phi)) + texel.normal * std::sqrt(1.f - s.x));
      if (!bvh_.Occluded(origin, d, reach)) ++open;
    }
    // Corners dim, but never to black: some light always finds its way in.
    texel.occlusion = 0.25f + 0.75f * static_cast<float>(open) / static_cast<float>(rays);
  });
}

// Returns the share of shadow rays that reach the light, so 12 open out of 16 give 0.75. Rays aim
// at points spread over a small sun disc or lamp sphere, which makes shadow edges soft.
float Baker::Visibility(const glm::vec3& from, const LightSource& light, unsigned seed) const {
  const int samples = settings_.shadowSamples;
  int open = 0;
  const float su = Hash(seed), sv = Hash(seed ^ 0x9e3779b9u);
  if (light.kind == LightKind::Directional) {
    const glm::vec3 toward = -light.direction;
    glm::vec3 t, b;
    Basis(toward, t, b);
    // The disc's radius at distance 1 for an angle of sunSpread degrees; the square root below
    // spreads points evenly over its area instead of crowding the centre.
    const float spread = std::tan(glm::radians(settings_.sunSpread));
    for (int k = 0; k < samples; ++k) {
      const glm::vec2 s = Sample2(k, samples, su, sv);
      const float r = std::sqrt(s.x) * spread, phi = 2.f * kPi * s.y;
      const glm::vec3 d = glm::normalize(toward + t * (r * std::cos(phi)) + b * (r * std::sin(phi)));
      if (!bvh_.Occluded(from, d, 1000.f)) ++open;
    }
  } else {
    for (int k = 0; k < samples; ++k) {
      const glm::vec2 s = Sample2(k, samples, su, sv);
      // An even z from -1 to 1 with an even angle covers the sphere evenly.
      const float z = 1.f - 2.f * s.x, r = std::sqrt(std::max(0.f, 1.f - z * z)), phi = 2.f * kPi * s.y;
      const glm::vec3 target = light.position + settings_.lightRadius * glm::vec3(r * std::cos(phi), z, r * std::sin(phi));
      const glm::vec3 to = target - from;
      const float distance = glm::length(to);
      // A sample point that coincides with the start counts as open, which also avoids dividing by
      // zero. The ray stops just short of its target, and the surfaces listed around the light are
      // passed along so that a lamp's own shade does not block it.
      if (distance < 1e-4f || !bvh_.Occluded(from, to / distance, distance - 1e-3f, &light.inside)) ++open;
    }
  }
  return static_cast<float>(open) / static_cast<float>(samples);
}

// Sums the light that reaches a surface point straight from the given lights. Cheap tests for
// range, cone and facing come before Visibility, so rays are spent only on lights that can
// contribute. When direction is given, it is added to and not cleared, so the caller must start it
// at zero.
glm::vec3 Baker::Direct(const glm::vec3& p, const glm::vec3& n, const std::vector<const LightSource*>& lights, unsigned seed,
                        glm::vec3* direction) const {
  glm::vec3 sum(0.f);
  const glm::vec3 from = p + n * kBias;
  for (std::size_t i = 0; i < lights.size(); ++i) {
    const LightSource& light = *lights[i];
    glm::vec3 l;
    float strength = 1.f;
    if (light.kind == LightKind::Directional) {
      l = -light.direction;
    } else {
      const glm::vec3 d = light.position - p;
      const float distance = glm::length(d);
      if (distance >= light.range || distance < 1e-5f) continue;
      l = d / distance;
      strength = Falloff(distance, light.range);
      // -l points from the lamp to the surface, the same sense as the lamp's own direction.
      if (light.kind == LightKind::Spot) strength *= SmoothStep(light.cosOuter, light.cosInner, glm::dot(-l, light.direction));
    }
    const float lambert = glm::dot(n, l);
    if (lambert <= 0.f || strength <= 0.f) continue;
    // Mixing in the light's index gives each light its own sample pattern at this point.
    const float visible = Visibility(from, light, seed * 31u + static_cast<unsigned>(i));
    if (visible <= 0.f) continue;
    const glm::vec3 c = light.color * (strength * lambert * visible);
    sum += c;
    // Weighted by brightness, so equal lights from opposite sides cancel and leave no main
    // direction.
    if (direction) *direction += l * Luminance(c);
  }
  return sum;
}

// Stores the light arriving at a point in a form that can be read for any surface normal. That is
// why no facing test is made here, unlike in Direct.
ShProbe Baker::Probe(const ProbePoint& probe, const std::vector<const LightSource*>& lights, const glm::vec3& ambient,
                     unsigned seed) const {
  ShProbe sh;
  // The first basis function is the constant 0.282095, so dividing by it makes the ambient come
  // back unchanged for every normal.
  sh.coefficients[0] += ambient / 0.282095f;
  for (std::size_t i = 0; i < lights.size(); ++i) {
    const LightSource& light = *lights[i];
    // Outdoors, the probes take the night's light only: what a lamp throws out of a window lights
    // the ground under it (the lightmaps have that) but would paint a whole chimney or tree.
    if (probe.zone == 0 && light.zone != 0) continue;
    glm::vec3 l;
    float strength = 1.f;
    if (light.kind == LightKind::Directional) {
      l = -light.direction;
    } else {
      const glm::vec3 d = light.position - probe.position;
      const float distance = glm::length(d);
      if (distance >= light.range || distance < 1e-5f) continue;
      l = d / distance;
      strength = Falloff(distance, light.range);
      if (light.kind == LightKind::Spot) strength *= SmoothStep(light.cosOuter, light.cosInner, glm::dot(-l, light.direction));
    }
    if (strength <= 0.f) continue;
    // Starts at the probe itself; it lies on no surface, so there is no normal to offset along.
    const float visible = Visibility(probe.position, light, seed * 31u + static_cast<unsigned>(i));
    if (visible <= 0.f) continue;
    // A light from direction l gives a surface facing n the light max(0, n.l) times its own: the
    // cosine lobe, projected band by band.
    const std::array<float, 9> basis = ShBasis(l);
    const glm::vec3 c = light.color * (strength * visible);
    // Three bands only approximate the lobe. Read back for a normal facing the light they add up
    // to 0.25 + 0.5 + 0.3125 = 1.0625 times c, and for one facing away to 0.0625.
    for (std::size_t k = 0; k < 9; ++k) sh.coefficients[k] += c * (basis[k] * kCosineLobe[k]);
  }
  return sh;
}

// Bakes the lights that inSet accepts. The object is not changed, so it can be called again with
// another choice.
BakedSet Baker::Bake(const std::function<bool(const LightSource&)>& inSet) const {
  std::vector<const LightSource*> lights;
  for (const LightSource& l : scene_.lights)
    if (inSet(l)) lights.push_back(&l);

  // Direct light, texel by texel.
  std::vector<glm::vec3> direct(texels_.size()), dominant(texels_.size(), glm::vec3(0.f));
  // Each call writes only its own slots of direct and dominant, so no locking is needed; dominant
  // starts at zero because Direct adds to it.
  Parallel(texels_.size(), [&](std::size_t i) {
    const Texel& t = texels_[i];
    direct[i] = Direct(t.position, t.normal, lights, static_cast<unsigned>(i) * 7919u + 17u, &dominant[i]);
  });

  // Each zone's bounce: the light its surfaces reflect, spread over all of them, and reflected
  // again and again (a geometric series in the zone's mean reflectance).
  const std::size_t zones = scene_.zones.size();
  std::vector<glm::dvec3> reflected(zones, glm::dvec3(0.0)), reflectance(zones, glm::dvec3(0.0));
  std::vector<double> area(zones, 0.0);
  // Runs on one thread, since many texels add to the same zone's sums; the fixed order also keeps
  // rounding the same from run to run.
  for (std::size_t i = 0; i < texels_.size(); ++i) {
    const Texel& t = texels_[i];
    const glm::dvec3 albedo(scene_.surfaces[static_cast<std::size_t>(t.surface)].albedo);
    reflected[static_cast<std::size_t>(t.zone)] += albedo * glm::dvec3(direct[i]) * static_cast<double>(t.area);
    reflectance[static_cast<std::size_t>(t.zone)] += albedo * static_cast<double>(t.area);
    area[static_cast<std::size_t>(t.zone)] += t.area;
  }
  BakedSet out;
  out.zoneBounce.resize(zones);
  for (std::size_t z = 0; z < zones; ++z) {
    glm::vec3 bounce(0.f);
    if (area[z] > 0.0) {
      // The series 1 + m + m*m + ... sums to 1 / (1 - m). Reflected light of 0.2 in a zone with
      // mean reflectance 0.5 becomes 0.2 / 0.5 = 0.4. The cap of 0.85 limits the gain to about 6.7
      // and keeps the divisor away from zero in nearly white zones.
      const glm::dvec3 mean = glm::min(reflectance[z] / area[z], glm::dvec3(0.85));
      bounce = glm::vec3(reflected[z] / area[z] / (glm::dvec3(1.0) - mean));
    }
    // A zone without texels has no bounce and gets the ambient setting alone.
    out.zoneBounce[z] = bounce + (z == 0 ? settings_.outdoorAmbient : settings_.indoorAmbient);
  }

  // Light and direction images, with the border around each surface filled from its edge.
  const int size = settings_.atlasSize;
  const std::size_t pixels = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  std::vector<std::vector<glm::vec3>> light(static_cast<std::size_t>(atlases_), std::vector<glm::vec3>(pixels, glm::vec3(0.f)));
  // 0.5 in the first three channels stands for a zero direction, so empty pixels lean no way.
  std::vector<std::vector<glm::vec4>> dir(static_cast<std::size_t>(atlases_), std::vector<glm::vec4>(pixels, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f)));
  std::vector<std::vector<char>> filled(static_cast<std::size_t>(atlases_), std::vector<char>(pixels, 0));
  for (std::size_t i = 0; i < texels_.size(); ++i) {
    const Texel& t = texels_[i];
    // Occlusion dims only the bounce; direct light already has its traced shadows.
    const glm::vec3 ambient = out.zoneBounce[static_cast<std::size_t>(t.zone)] * t.occlusion;
    const glm::vec3 total = direct[i] + ambient;
    const std::size_t at = static_cast<std::size_t>(t.y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(t.x);
    light[static_cast<std::size_t>(t.atlas)][at] = total;
    // Directionality: the share of the light that comes from one way; the shader's factor is 1 for
    // the surface's own normal, so the baked light comes back exactly where it was baked.
    const float weight = Luminance(total);
    // The bounce adds brightness but no direction, so it shortens v. Direct light of luminance 0.6
    // along the normal plus 0.2 of bounce gives v a length of 0.6 / 0.8 = 0.75, and w becomes
    // 0.375 + 0.5 = 0.875. The length cannot pass 1 while the bounce is not negative, so v * 0.5 +
    // 0.5 fits a byte channel.
    const glm::vec3 v = weight > 1e-8f ? dominant[i] / weight : glm::vec3(0.f);
    // The lower limit keeps the stored byte at 1 or more.
    const float w = std::clamp(0.5f * glm::dot(t.normal, v) + 0.5f, 1.f / 255.f, 1.f);
    dir[static_cast<std::size_t>(t.atlas)][at] = glm::vec4(v * 0.5f + 0.5f, w);
    filled[static_cast<std::size_t>(t.atlas)][at] = 1;
  }
  for (int a = 0; a < atlases_; ++a) {
    auto& l = light[static_cast<std::size_t>(a)];
    auto& d = dir[static_cast<std::size_t>(a)];
    auto& f = filled[static_cast<std::size_t>(a)];
    // Each pass grows the filled area by one pixel, so borders are two wide. Filtered reads at a
    // surface's edge then blend with similar light instead of black.
    for (int pass = 0; pass < 2; ++pass) {
      // New pixels are marked in a copy, so a pass averages only those filled before it began.
      // Otherwise the values would smear along the scan direction.
      std::vector<char> next = f;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x);
          if (f[at]) continue;
          glm::vec3 ls(0.f);
          glm::vec4 ds(0.f);
          int n = 0;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = x + dx, ny = y + dy;
              if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
              const std::size_t o = static_cast<std::size_t>(ny) * static_cast<std::size_t>(size) + static_cast<std::size_t>(nx);
              if (!f[o]) continue;
              ls += l[o];
              ds += d[o];
              ++n;
            }
          if (n == 0) continue;
          l[at] = ls / static_cast<float>(n);
          d[at] = ds / static_cast<float>(n);
          next[at] = 1;
        }
      f.swap(next);
    }
    Image li(size, size), di(size, size);
    for (std::size_t at = 0; at < pixels; ++at) {
      // Half the square root stores light from 0 to 4 in a byte, with finer steps in the dark: 1.0
      // becomes 128, 4.0 becomes 255, and anything brighter is cut off there.
      for (int c = 0; c < 3; ++c) li.rgba[at * 4 + static_cast<std::size_t>(c)] = Byte(std::sqrt(std::max(l[at][c], 0.f)) * 0.5f);
      li.rgba[at * 4 + 3] = 255;
      for (int c = 0; c < 4; ++c) di.rgba[at * 4 + static_cast<std::size_t>(c)] = Byte(d[at][c]);
    }
    // Atlases are added in order, so position a in both lists is the lightmap index the surfaces
    // use.
    out.light.push_back(std::move(li));
    out.direction.push_back(std::move(di));
  }

  // Sized beforehand so that threads fill separate slots, in the order of the scene's probes.
  out.probes.resize(scene_.probes.size());
  Parallel(scene_.probes.size(), [&](std::size_t i) {
    const ProbePoint& p = scene_.probes[i];
    // The probe takes its zone's bounce at full strength as ambient, so this has to follow the
    // zone loop.
    out.probes[i] = Probe(p, lights, out.zoneBounce[static_cast<std::size_t>(p.zone)], static_cast<unsigned>(i) * 104729u + 3u);
  });
  return out;
}

}  // namespace sh::bake
