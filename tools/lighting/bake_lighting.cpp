// bake_lighting: bakes a scene's two lighting sets ("lights on": every baked light; "lights off":
// the baked lights not tagged as house lamps) into lightmap textures and light probes, and writes
// them as PNG files and two CustomLightmapData records that the scene's LightManager loads.
//
//   bake_lighting [--assets DIR] [--scene NAME] [--out FOLDER] [--size N] [--threads N]
//                 [--lamp-tag TAG] [--own-zone OBJECT-PATH]...
//
// Defaults bake Shadow Hill House into Lighting/House at 1024 x 1024. The scene is read through the
// engine (the game's classes, the packaged assets) without running it.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bake_scene.h"
#include "baker.h"
#include "core/game_classes.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/media/png_codec.h"
#include "platform/reflect/json.h"

namespace {

// The command line's choices, preset to the values used when an option is absent. The out folder
// is relative to assets and serves twice: files are written below it, and the records name their
// images by it, so it takes forward slashes and no leading assets path.
struct Options {
  std::filesystem::path assets = SH_ASSETS_DIR;
  std::string scene = "Shadow Hill House";
  std::string out = "Lighting/House";
  std::string lampTag = "HouseLamp";
  std::vector<std::string> ownZones{"Truck/Inside"};
  sh::bake::BakeSettings settings;
};

// Fills o from the arguments and returns false on an unknown option, a missing value or a number
// out of range; main then prints the usage. Options given twice keep the last value, except
// --own-zone, which collects.
bool Parse(int argc, char** argv, Options& o) {
  bool zonesGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Steps i past the value it returns, so it may run only once the option's name has matched;
    // the && below sees to that. A trailing option with no value gives null, falls through the
    // other branches and ends as a bad argument.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (arg == "--assets" && (v = value())) o.assets = v;
    else if (arg == "--scene" && (v = value())) o.scene = v;
    else if (arg == "--out" && (v = value())) o.out = v;
    else if (arg == "--size" && (v = value())) o.settings.atlasSize = std::atoi(v);
    else if (arg == "--threads" && (v = value())) o.settings.threads = std::atoi(v);
    else if (arg == "--lamp-tag" && (v = value())) o.lampTag = v;
    else if (arg == "--own-zone" && (v = value())) {
      // The first --own-zone replaces the default list, and later ones add to it. Passing only
      // "Shed" therefore drops "Truck/Inside".
      if (!zonesGiven) o.ownZones.clear();
      zonesGiven = true;
      o.ownZones.push_back(v);
    } else {
      std::cerr << "bake_lighting: bad argument '" << arg << "'\n";
      return false;
    }
  }
  // atoi turns text that is not a number into 0, which both lower bounds reject, so "--size big"
  // fails here.
  return o.settings.atlasSize >= 16 && o.settings.atlasSize <= 4096 && o.settings.threads >= 1;
}

// The scene names the sets this run makes; it must build before they exist, so references into
// the output folder are read as none.
void DropReferencesTo(sh::Json& j, const std::string& folder) {
  // rfind at position 0 is a starts-with test. The added slash keeps a sibling folder out:
  // "Lighting/House/LightsOn" is dropped, "Lighting/House2/LightsOn" stays.
  if (j.is_string() && j.get<std::string>().rfind(folder + "/", 0) == 0) {
    j = nullptr;
  } else if (j.is_object() || j.is_array()) {
    // Works in place on the children, so a dropped reference leaves a null in its slot and array
    // positions do not shift.
    for (auto& child : j) DropReferencesTo(child, folder);
  }
}

// Every lightmapped renderer's rectangle must start on a texel of an atlas of this size.
void CheckLayout(const sh::bake::BakeScene& scene, int size, std::vector<std::string>& problems) {
  // Surfaces with a negative index are lit by probes and have no rectangle to check.
  for (const sh::bake::Surface& s : scene.surfaces) {
    if (s.lightmapIndex < 0) continue;
    const float x = s.scaleOffset.z * static_cast<float>(size);
    // The offset counts v from the bottom while pixel rows count from the top, so the rectangle's
    // top row is 1 - offset - height. With height 0.25 and offset 0.5 at size 1024, that is 0.25 *
    // 1024 = row 256. The 0.02 texel tolerance absorbs float rounding; an x offset of 0.3 gives
    // 307.2 and is reported.
    const float y = (1.f - s.scaleOffset.w - s.scaleOffset.y) * static_cast<float>(size);
    if (std::fabs(x - std::round(x)) > 0.02f || std::fabs(y - std::round(y)) > 0.02f)
      problems.push_back(s.name + ": its lightmap rectangle does not start on a texel of a " + std::to_string(size) + " atlas");
  }
}

// Creates missing folders first. A stream that failed to open ignores the write and still reads as
// false, so one test at the end covers the open and the write.
bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Rounds to the nearest millionth: 0.12345678 becomes 0.123457.
float Rounded(float v) { return std::round(v * 1e6f) / 1e6f; }

// Writes one set: a light and a direction image per atlas, then the record that names them. The
// record goes last, so a failed image write returns before a record could point at it.
bool WriteSet(const Options& o, const std::string& name, const sh::bake::BakedSet& set) {
  sh::Json fields = {{"lightmapDir", sh::Json::array()}, {"lightmapLight", sh::Json::array()}, {"probes", sh::Json::array()}};
  for (std::size_t i = 0; i < set.light.size(); ++i) {
    const std::string light = o.out + "/" + name + "_light" + std::to_string(i);
    const std::string dir = o.out + "/" + name + "_dir" + std::to_string(i);
    if (!WriteFile(o.assets / (light + ".png"), sh::EncodePng(set.light[i])) ||
        !WriteFile(o.assets / (dir + ".png"), sh::EncodePng(set.direction[i]))) {
      std::cerr << "bake_lighting: cannot write " << (o.assets / light).string() << "\n";
      return false;
    }
    // References carry no ".png", unlike the file names above. Entry i of both arrays belongs to
    // atlas i, the number a surface's lightmapIndex holds.
    fields["lightmapLight"].push_back(light);
    fields["lightmapDir"].push_back(dir);
  }
  for (const sh::ShProbe& probe : set.probes) {
    sh::Json columns = sh::Json::array();
    // One column per harmonic coefficient, with red, green and blue as its rows.
    for (const glm::vec3& c : probe.coefficients) columns.push_back({{"rows", {Rounded(c.r), Rounded(c.g), Rounded(c.b)}}});
    fields["probes"].push_back({{"columns", columns}});
  }
  const sh::Json record = {{"kind", "record"}, {"class", "CustomLightmapData"}, {"fields", fields}};
  const std::string text = record.dump() + "\n";
  return WriteFile(o.assets / (o.out + "/" + name + ".json"), std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace

// Returns 2 for a bad command line, 1 when reading, checking or writing fails, and 0 once both
// sets are on disk.
int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::cerr << "usage: bake_lighting [--assets DIR] [--scene NAME] [--out FOLDER] [--size N] [--threads N]"
                 " [--lamp-tag TAG] [--own-zone OBJECT-PATH]...\n";
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  sh::Runtime runtime("bake");
  RegisterGameClasses(runtime.Classes());
  sh::AssetStore store(runtime, o.assets);
  RegisterGameLoaders(store);

  std::string error;
  const auto file = store.ReadFile("Scenes/" + o.scene, error);
  // Parsing is skipped when the read failed, so error still holds the message of whichever step
  // went wrong.
  std::optional<sh::Json> json = file ? sh::ParseAssetJson(*file, error) : std::nullopt;
  if (!json) {
    std::cerr << "bake_lighting: " << error << "\n";
    return 1;
  }
  DropReferencesTo(*json, o.out);
  sh::Scene scene(runtime, o.scene, sh::SceneKind::Templates);
  if (!store.BuildScene(*json, file->origin, scene, error)) {
    std::cerr << "bake_lighting: " << error << "\n";
    return 1;
  }

  // The result points into the scene's meshes and rooms, so scene must outlive input and the
  // baker.
  sh::bake::BakeScene input = sh::bake::ReadBakeScene(scene, o.ownZones);
  // Has to run before the problems are copied below, or layout errors would not stop the bake.
  CheckLayout(input, o.settings.atlasSize, input.problems);
  sh::bake::Baker baker(input, o.settings);
  std::vector<std::string> problems = input.problems;
  problems.insert(problems.end(), baker.Problems().begin(), baker.Problems().end());
  // Prints the whole list before giving up, so one run shows every problem found; no output has
  // been written at this point.
  for (const std::string& p : problems) std::cerr << "bake_lighting: " << p << "\n";
  if (!problems.empty()) return 1;
  const auto prepared = std::chrono::steady_clock::now();

  // Both bakes share the texels, ray structure and occlusion that the constructor prepared; only
  // the choice of lights differs.
  const sh::bake::BakedSet on = baker.Bake([](const sh::bake::LightSource&) { return true; });
  const sh::bake::BakedSet off = baker.Bake([&](const sh::bake::LightSource& l) { return l.tag != o.lampTag; });
  // A failed first set stops the second from being written.
  if (!WriteSet(o, "LightsOn", on) || !WriteSet(o, "LightsOff", off)) return 1;
  const auto done = std::chrono::steady_clock::now();

  std::size_t lamps = 0;
  for (const auto& l : input.lights) lamps += l.tag == o.lampTag ? 1u : 0u;
  auto seconds = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
  std::cout << "bake_lighting: " << o.scene << ": " << input.surfaces.size() << " static surfaces, " << input.triangles.size()
            << " shadow triangles, " << input.lights.size() << " baked lights (" << lamps << " house lamps), "
            << baker.TexelCount() << " texels in " << baker.AtlasCount() << " lightmap(s) of " << o.settings.atlasSize << ", "
            << input.probes.size() << " probes, " << input.zones.size() << " zones\n"
            << "bake_lighting: prepared in " << seconds(start, prepared) << " s, both sets baked and written in "
            << seconds(prepared, done) << " s on " << o.settings.threads << " threads, into "
            << (o.assets / o.out).string() << "\n";
  return 0;
}
