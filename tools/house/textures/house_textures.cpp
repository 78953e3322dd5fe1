// house_textures: the house's pictures, made from numbers. Reads the recipes (tools/house/textures.json:
// a name, a pattern, a size, colours and a seed each) and writes one PNG per recipe into the assets
// folder, deterministically: the same recipes give the same bytes.
//
//   house_textures RECIPES.json ASSETS_DIR

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/media/image.h"
#include "platform/media/png_codec.h"
#include "platform/render/texture_patterns.h"

namespace {

using sh::Color;
using sh::Image;
using Json = nlohmann::json;

// Returns 0 at edge0 and 1 at edge1 with a soft start and end; for example Smooth(0, 1, 0.25) is
// 0.0625 * 2.5 = 0.156. Values outside are clamped. The two edges must differ, as their distance
// is the divisor.
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

// Value noise on a grid of `cells` x `cells` that wraps around, in [0, 1].
class Noise {
 public:
  // The grid is filled in one fixed order from its own generator, so equal cells and seed give
  // equal noise. That is what keeps the written pictures repeatable.
  Noise(int cells, std::uint32_t seed) : cells_(cells), values_(static_cast<std::size_t>(cells * cells)) {
    sh::Random random(seed);
    for (float& v : values_) v = random.Value();
  }
  // Blends the four grid values around the point, with the fractions smoothed so that no creases
  // show along the grid lines. On 4 cells, u = 0.95 gives x = 3.8 and lies between columns 3 and
  // 4; column 4 wraps to 0, so the right edge runs on into the left.
  float At(float u, float v) const {
    const float x = u * static_cast<float>(cells_), y = v * static_cast<float>(cells_);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = Smooth(0.f, 1.f, x - static_cast<float>(x0)), fy = Smooth(0.f, 1.f, y - static_cast<float>(y0));
    const float a = Value(x0, y0), b = Value(x0 + 1, y0), c = Value(x0, y0 + 1), d = Value(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) * (1.f - fy) + (c + (d - c) * fx) * fy;
  }

 private:
  float Value(int x, int y) const {
    // The remainder of a negative number is negative in C++, hence the second step: with 4 cells,
    // -1 becomes -1, then 3, then 3.
    x = ((x % cells_) + cells_) % cells_;
    y = ((y % cells_) + cells_) % cells_;
    return values_[static_cast<std::size_t>(y * cells_ + x)];
  }
  int cells_;
  std::vector<float> values_;
};

// Several octaves of noise, from `cells` upwards, weighted to sum to 1.
class Fractal {
 public:
  // Each layer doubles the grid, so 4 cells and 3 octaves give grids of 4, 8 and 16. The seeds
  // differ by layer, otherwise the layers would start from the same row of random numbers.
  Fractal(int cells, int octaves, std::uint32_t seed) {
    for (int i = 0; i < octaves; ++i) layers_.emplace_back(cells << i, seed + 17u * static_cast<std::uint32_t>(i));
  }
  // Each layer weighs half as much as the one before: 1, 0.5 and 0.25 are divided by their sum,
  // 1.75, so the result stays in [0, 1]. There must be at least one octave, or the sum of weights
  // is zero.
  float At(float u, float v) const {
    float sum = 0.f, weight = 0.f, w = 1.f;
    for (const Noise& n : layers_) {
      sum += n.At(u, v) * w;
      weight += w;
      w *= 0.5f;
    }
    return sum / weight;
  }

 private:
  std::vector<Noise> layers_;
};

// A cell's own random number in [0, 1], the same wherever it is asked for.
float CellRandom(int x, int y, std::uint32_t seed) {
  // Mixes position and seed without any stored state, so the pixels of one tile all get the same
  // number in whatever order they are painted. Unsigned arithmetic makes the overflow well
  // defined.
  std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 0x9E3779B1u) ^ (static_cast<std::uint32_t>(y) * 0x85EBCA77u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // Only 24 bits are kept because a float holds whole numbers of that size exactly; the largest
  // gives exactly 1.
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

void Put(Image& image, int x, int y, Color c) {
  std::uint8_t* p = image.Pixel(x, y);
  // Painters may go a little above 1, so the value is clamped before it becomes a byte. Adding 0.5
  // rounds to the nearest: 0.5 becomes 128. The colour's own alpha is ignored and the pixel is
  // opaque.
  for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(std::clamp(c[i], 0.f, 1.f) * 255.f + 0.5f);
  p[3] = 255;
}

// Gives a at t = 0 and b at t = 1. It does not clamp t, so callers pass values already in that
// range.
Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

// A recipe as read from the file.
struct Recipe {
  std::string name;
  std::string pattern;
  int size = 256;
  // The number of repeats across the picture, such as tiles, rows or motifs. Patterns built from
  // noise alone, and the rug, do not use it.
  int count = 4;
  std::vector<Color> colors;
  std::uint32_t seed = 1;
  float amount = 0.15f;  // how strong the grime or variation is

  // An index past the end gives the last colour, so with two colours C(2) is the same as C(1). A
  // recipe without colours gets a plain middle value.
  Color C(std::size_t i) const { return colors.empty() ? Color(0.5f) : colors[std::min(i, colors.size() - 1)]; }
};

using Painter = std::function<Color(const Recipe&, float u, float v)>;

// Fills an image by calling `paint` at each pixel centre (u right, v down, both 0..1).
Image Paint(const Recipe& r, const Painter& paint) {
  // Sampling at pixel centres keeps u and v strictly between 0 and 1: at 256 pixels the first is
  // 0.5 / 256. Painters can therefore truncate u * n to an index below n.
  Image image(r.size, r.size);
  for (int y = 0; y < r.size; ++y)
    for (int x = 0; x < r.size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(r.size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(r.size);
      Put(image, x, y, paint(r, u, v));
    }
  return image;
}

// Wallpaper: a field with a repeated four-lobed ornament and fine stripes between, faded unevenly.
Image Damask(const Recipe& r) {
  const Fractal fade(4, 3, r.seed);
  return Paint(r, [&](const Recipe& rc, float u, float v) {
    const float n = static_cast<float>(rc.count);
    // Every other row of motifs is shifted half a cell, like a printed roll.
    const float row = std::floor(v * n);
    const float shift = std::fmod(row, 2.f) * 0.5f;
    // Position within the motif's cell, from -1 to 1 with the centre at 0. The row shift affects
    // only cx, and the rows meet at the top and bottom edges when count is even.
    const float cx = std::fmod(u * n + shift, 1.f) * 2.f - 1.f, cy = std::fmod(v * n, 1.f) * 2.f - 1.f;
    const float radius = std::sqrt(cx * cx + cy * cy);
    const float angle = std::atan2(cy, cx);
    // Positive inside the flower: its outline lies at 0.77 from the centre along the axes and at
    // 0.33 on the diagonals.
    const float lobes = 0.55f + 0.22f * std::cos(4.f * angle) - radius;
    const float inner = 0.18f - radius;
    // The flower has a hole of radius 0.23 with a disc of radius 0.18 set into it, so a thin ring
    // of the field shows between; at radius 0.2 both terms are 0.
    float motif = Smooth(-0.03f, 0.03f, lobes) * (1.f - Smooth(-0.02f, 0.02f, inner + 0.05f)) +
                  Smooth(-0.02f, 0.02f, inner);
    // The sine peaks twice per motif width, at a quarter and three quarters, which gives two fine
    // stripes per cell. They depend on u alone and so run straight through the shifted rows.
    const float stripe = Smooth(0.93f, 0.96f, std::fabs(std::sin(u * n * 3.14159f * 2.f)));
    motif = std::max(motif, stripe * 0.5f);
    // Fading only darkens: with an amount of 0.15 the factor lies between 0.85 and 1. Tiles,
    // bricks and the rug use the same formula.
    const float f = 1.f - rc.amount + rc.amount * fade.At(u, v);
    return Mix(rc.C(0), rc.C(1), std::clamp(motif, 0.f, 1.f)) * f;
  });
}

// Square tiles with grout, each tile a slightly different tone, darker towards its edges.
Image Tiles(const Recipe& r) {
  const Fractal grime(4, 3, r.seed);
  return Paint(r, [&](const Recipe& rc, float u, float v) {
    const float n = static_cast<float>(rc.count);
    const int tx = static_cast<int>(u * n), ty = static_cast<int>(v * n);
    const float fx = u * n - static_cast<float>(tx), fy = v * n - static_cast<float>(ty);
    // Distance to the nearest side of the tile, from 0 at the edge to 0.5 in the middle; both the
    // shading and the grout are taken from it.
    const float edge = std::min({fx, fy, 1.f - fx, 1.f - fy});
    // A third colour is what turns tiles into a checkerboard. With two colours "checker" and
    // "tiles" give the same picture.
    const bool alternate = rc.colors.size() > 2 && (tx + ty) % 2 == 1;
    Color tile = alternate ? rc.C(2) : rc.C(0);
    tile = tile * (0.94f + 0.08f * CellRandom(tx, ty, rc.seed));
    tile = tile * (0.9f + 0.1f * Smooth(0.f, 0.12f, edge));
    const float grout = 1.f - Smooth(0.025f, 0.045f, edge);
    // The grout is laid over the tile after its tone and edge shading, so neither changes the
    // grout's colour; the grime afterwards covers both.
    Color c = Mix(tile, rc.C(1), grout);
    return c * (1.f - rc.amount + rc.amount * grime.At(u, v));
  });
}

// Brick courses with mortar; every other course is offset by half a brick.
Image Bricks(const Recipe& r) {
  const Fractal grime(4, 4, r.seed);
  const Noise grain(32, r.seed + 3);
  return Paint(r, [&](const Recipe& rc, float u, float v) {
    // Bricks are twice as wide as they are high: 8 rows go with 4 columns. An even count gives
    // whole columns and lets the offset courses meet at the top and bottom.
    const float rows = static_cast<float>(rc.count), cols = rows / 2.f;
    const float row = std::floor(v * rows);
    const float across = v * rows - row;
    const float shifted = u * cols + (std::fmod(row, 2.f) * 0.5f);
    const float col = std::floor(shifted);
    const float along = shifted - col;
    // The upright joints use half the limits of the level ones because a brick's width is twice
    // its height, which makes both equally thick: with 8 rows, 0.04 / 8 and 0.02 / 4 are both
    // 0.005.
    const float mortar = std::max(1.f - Smooth(0.04f, 0.09f, std::min(across, 1.f - across)),
                                  1.f - Smooth(0.02f, 0.045f, std::min(along, 1.f - along)));
    // The half brick at the right edge continues in the one at the left, so both need the same
    // number: with 4 columns, column 4 becomes 0.
    const int wrapCol = static_cast<int>(col) % static_cast<int>(cols);
    // Each brick lies somewhere between the first and third colours, while the second is the
    // mortar. With only two colours the bricks would vary towards the mortar.
    Color brick = Mix(rc.C(0), rc.C(2), CellRandom(wrapCol, static_cast<int>(row), rc.seed));
    brick = brick * (0.85f + 0.15f * grain.At(u, v));
    const Color c = Mix(brick, rc.C(1), mortar);
    return c * (1.f - rc.amount + rc.amount * grime.At(u, v));
  });
}

// Painted weatherboards: a shadow under each board's lip, the paint worn to grey wood in places.
Image Clapboard(const Recipe& r) {
  const Fractal wear(4, 4, r.seed);
  const Noise grain(48, r.seed + 5);
  return Paint(r, [&](const Recipe& rc, float u, float v) {
    const float n = static_cast<float>(rc.count);
    const float across = v * n - std::floor(v * n);
    const float shade = 0.72f + 0.28f * Smooth(0.f, 0.25f, across);  // the lip of the board above
    // Stretched noise decides where the paint is gone: nothing shows below 0.62, and bare wood is
    // complete from 0.75. Changing these limits changes how much of the wall looks worn.
    const float worn = Smooth(0.62f, 0.75f, wear.At(u, v * 0.5f) + 0.25f * grain.At(u * 0.25f, v));
    // Sampling v four times as fast makes the grain finer down the wall than across it, so it runs
    // along the boards.
    const Color c = Mix(rc.C(0), rc.C(1), worn) * (0.92f + 0.08f * grain.At(u, v * 4.f));
    return c * shade;
  });
}

// Roof slates in offset rows with dark gaps.
Image Shingles(const Recipe& r) {
  const Noise grain(32, r.seed);
  return Paint(r, [&](const Recipe& rc, float u, float v) {
    const float rows = static_cast<float>(rc.count);
    const float row = std::floor(v * rows);
    const float across = v * rows - row;
    const float shifted = u * rows + std::fmod(row, 2.f) * 0.5f;
    const float col = std::floor(shifted);
    const float along = shifted - col;
    // The level gap is only at the lower edge of a slate, fading out over the last 0.08 of its
    // height, while the upright gaps take both sides.
    const float gap = std::max(1.f - Smooth(0.f, 0.08f, 1.f - across), 1.f - Smooth(0.01f, 0.04f, std::min(along, 1.f - along)));
    // The column is wrapped as in the bricks, so the slate cut by the right edge keeps its tone on
    // the left. Tones range from 0.8 to 1.1.
    const Color slate = rc.C(0) * (0.8f + 0.3f * CellRandom(static_cast<int>(col) % static_cast<int>(rows), static_cast<int>(row), rc.seed)) *
                        (0.9f + 0.1f * grain.At(u, v));
    return Mix(slate, rc.C(1), gap);
  });
}

// Stones and grit: noise at several scales with bright and dark specks.
Image Gravel(const Recipe& r) {
  const Fractal base(8, 4, r.seed);
  const Noise fine(128, r.seed + 9);
  return Paint(r, [&](const Recipe& rc, float u, float v) {
    const float n = base.At(u, v);
    const float speck = fine.At(u, v);
    Color c = Mix(rc.C(0), rc.C(1), Smooth(0.35f, 0.65f, n));
    // Specks come from a separate, finer noise. The bright ones fade in from 0.78, and the dark
    // factor rises from 0.6 to exactly 1 at 0.2, so neither leaves a hard outline.
    if (speck > 0.78f) c = Mix(c, rc.C(2), Smooth(0.78f, 0.9f, speck));
    if (speck < 0.2f) c = c * (0.6f + 2.f * speck);
    return c;
  });
}

// Dead grass and earth: blotches of two colours with fine streaks.
Image Grass(const Recipe& r) {
  const Fractal patches(4, 4, r.seed);
  const Noise streak(64, r.seed + 4);
  return Paint(r, [&](const Recipe& rc, float u, float v) {
    const float p = patches.At(u, v);
    Color c = Mix(rc.C(0), rc.C(1), Smooth(0.4f, 0.7f, p));
    // The third colour appears only where the patch noise is highest, and at most at 80 percent,
    // so the ground beneath still shows through.
    c = Mix(c, rc.C(2), Smooth(0.72f, 0.85f, p) * 0.8f);
    return c * (0.8f + 0.35f * streak.At(u * 0.5f, v));
  });
}

// Grain stretched along one axis: bark, brushed metal, worn fabric.
Image Streaks(const Recipe& r) {
  const Fractal along(4, 4, r.seed);
  const Noise fine(64, r.seed + 2);
  return Paint(r, [&](const Recipe& rc, float u, float v) {
    // Sampling v at an eighth of the speed stretches the noise along v, and that makes the grain.
    // The weights 0.7 and 0.3 add up to 1, keeping s in [0, 1].
    const float s = along.At(u, v * 0.125f) * 0.7f + fine.At(u, v * 0.25f) * 0.3f;
    return Mix(rc.C(0), rc.C(1), Smooth(0.3f, 0.7f, s));
  });
}

// A rug: a field with a border of bands and a central medallion, worn in places.
Image Rug(const Recipe& r) {
  const Fractal wear(8, 3, r.seed);
  return Paint(r, [&](const Recipe& rc, float u, float v) {
    const float edge = std::min({u, v, 1.f - u, 1.f - v});
    Color c = rc.C(0);
    // From the edge inwards: the second colour to 0.04, the third to 0.08, the second to 0.1, the
    // third to 0.14, then the field.
    if (edge < 0.14f) c = (edge < 0.04f || (edge > 0.08f && edge < 0.1f)) ? rc.C(1) : rc.C(2);
    const float dx = u - 0.5f, dy = v - 0.5f;
    // The sum of the two distances is constant along a diamond, which gives the medallion its
    // shape: a core up to 0.12 and a rim up to 0.22.
    const float diamond = std::fabs(dx) + std::fabs(dy);
    if (diamond < 0.22f) c = diamond < 0.12f ? rc.C(2) : rc.C(1);
    const float weave = 0.92f + 0.08f * std::sin(u * 400.f) * std::sin(v * 400.f);
    return c * weave * (1.f - rc.amount + rc.amount * wear.At(u, v));
  });
}

// Anti-slip steel: raised diamonds in a lattice on grey.
Image TreadPlate(const Recipe& r) {
  return Paint(r, [&](const Recipe& rc, float u, float v) {
    const float n = static_cast<float>(rc.count);
    const float cx = std::fmod(u * n, 1.f) - 0.5f, cy = std::fmod(v * n, 1.f) - 0.5f;
    const bool flip = (static_cast<int>(u * n) + static_cast<int>(v * n)) % 2 == 1;
    // One value runs across the ridge and is kept narrow, the other runs along it and is allowed
    // to be long. Swapping them in every other cell turns the ridge the other way.
    const float a = flip ? cx + cy : cx - cy, b = flip ? cx - cy : cx + cy;
    const float ridge = (1.f - Smooth(0.05f, 0.09f, std::fabs(a))) * (1.f - Smooth(0.25f, 0.3f, std::fabs(b)));
    return Mix(rc.C(0), rc.C(1), ridge);
  });
}

// An unknown pattern sets the error and returns an empty image; main notices the image through
// Valid() and prints the error.
Image Make(const Recipe& r, std::string& error) {
  if (r.pattern == "solid") return sh::patterns::Solid(r.size, r.C(0));
  if (r.pattern == "checker") return Tiles(r);  // tiles of two alternating colours
  if (r.pattern == "stripes") return sh::patterns::Stripes(r.size, r.count, r.C(0), r.C(1), r.seed);
  if (r.pattern == "planks") return sh::patterns::Planks(r.size, r.count, r.C(0), r.seed);
  if (r.pattern == "blotches") return sh::patterns::Blotches(r.size, r.C(0), r.C(1), r.seed);
  if (r.pattern == "damask") return Damask(r);
  if (r.pattern == "tiles") return Tiles(r);
  if (r.pattern == "bricks") return Bricks(r);
  if (r.pattern == "clapboard") return Clapboard(r);
  if (r.pattern == "shingles") return Shingles(r);
  if (r.pattern == "gravel") return Gravel(r);
  if (r.pattern == "grass") return Grass(r);
  if (r.pattern == "streaks") return Streaks(r);
  if (r.pattern == "rug") return Rug(r);
  if (r.pattern == "treadplate") return TreadPlate(r);
  error = "unknown pattern '" + r.pattern + "'";
  return {};
}

Recipe ReadRecipe(const Json& j) {
  Recipe r;
  // The name and the pattern are required and throw when absent, and so does a colour with fewer
  // than three numbers; main catches both. The rest fall back to the defaults that Recipe itself
  // has.
  r.name = j.at("name").get<std::string>();
  r.pattern = j.at("pattern").get<std::string>();
  r.size = j.value("size", 256);
  r.count = j.value("count", 4);
  r.seed = j.value("seed", 1u);
  r.amount = j.value("amount", 0.15f);
  for (const Json& c : j.value("colors", Json::array()))
    r.colors.emplace_back(c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), 1.f);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong call returns 2, while a failure during the work returns 1, so a build script can tell
  // them apart.
  if (argc != 3) {
    std::cerr << "usage: house_textures RECIPES.json ASSETS_DIR\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "house_textures: cannot read " << argv[1] << "\n";
    return 1;
  }
  Json file;
  try {
    file = Json::parse(in);
  } catch (const std::exception& e) {
    std::cerr << "house_textures: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  const std::filesystem::path assets = argv[2];
  const std::string folder = file.at("folder").get<std::string>();
  int written = 0;
  for (const Json& entry : file.at("textures")) {
    Recipe recipe;
    try {
      recipe = ReadRecipe(entry);
    } catch (const std::exception& e) {
      std::cerr << "house_textures: a recipe in " << argv[1] << ": " << e.what() << "\n";
      // The first bad recipe ends the run. Pictures written before it stay in place.
      return 1;
    }
    std::string error;
    const Image image = Make(recipe, error);
    if (!image.Valid()) {
      std::cerr << "house_textures: " << recipe.name << ": " << (error.empty() ? "no picture" : error) << "\n";
      return 1;
    }
    const std::filesystem::path path = assets / folder / (recipe.name + ".png");
    // Creates the directory of the whole path and not just the folder, so a name containing a
    // slash gets its subfolder too.
    std::filesystem::create_directories(path.parent_path());
    const std::vector<std::uint8_t> png = sh::EncodePng(image, &error);
    // Binary mode matters on Windows, where text mode would change newline bytes inside the PNG.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A file that could not be opened is caught here as well, since writing to a failed stream
    // leaves it failed.
    if (!out) {
      std::cerr << "house_textures: cannot write " << path << "\n";
      return 1;
    }
    ++written;
  }
  std::cout << "house_textures: " << written << " textures in " << (assets / folder).string() << "\n";
  return 0;
}
