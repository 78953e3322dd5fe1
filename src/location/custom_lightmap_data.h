#pragma once
// One baked lighting set of the house ("lights on" or "lights off"), an authored record:
//   {"kind": "record", "class": "CustomLightmapData", "fields": {
//     "lightmapDir": ["Lighting/HouseOn_dir0"], "lightmapLight": ["Lighting/HouseOn_light0"],
//     "probes": [{"columns": [{"rows": [r, g, b]}, ... 9 columns]}, ...]}}
// Entry i of the two texture lists is lightmap i; in probe p, rows[c] of columns[k] is coefficient k
// (0 to 8, lighting.h's order) of colour channel c (0 red, 1 green, 2 blue).

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/lighting.h"
#include "platform/render/texture.h"

class CustomLightmapData : public sh::Object {
  SH_CLASS(CustomLightmapData, sh::Object)

  struct Column {
    SH_RECORD(Column)
    std::vector<float> rows;  // 3: red, green, blue
  };
  struct Probe {
    SH_RECORD(Probe)
    std::vector<Column> columns;  // 9: one per coefficient
  };

  std::vector<sh::Ref<sh::Texture>> lightmapDir;
  std::vector<sh::Ref<sh::Texture>> lightmapLight;
  std::vector<Probe> probes;

  // Lightmap i takes lightmapLight[i] as its colour and lightmapDir[i] as its direction; a list
  // shorter than the other leaves the missing textures null, with a line in `problems`.
  std::vector<sh::Lightmap> BuildLightmaps(std::vector<std::string>* problems = nullptr) const;
  // A probe with missing columns or rows takes 0 for them, with a line in `problems`.
  std::vector<sh::ShProbe> BuildProbes(std::vector<std::string>* problems = nullptr) const;
};
