/*
 * Reshapes one authored lighting set into the arrays the renderer takes: texture lists become
 * lightmaps, nested float lists become probe coefficients. The two builders are independent,
 * change nothing in the record and return new vectors, so they can be called in either order and
 * repeatedly. Data of the wrong shape does not stop a build: what fits is copied and a line goes
 * to the caller's list, if one was given.
 */
#include "location/custom_lightmap_data.h"

#include <algorithm>

#include "platform/core/format.h"

SH_DESCRIBE(CustomLightmapData::Column) { SH_FIELD(rows); }
SH_DESCRIBE(CustomLightmapData::Probe) { SH_FIELD(columns); }

SH_DESCRIBE(CustomLightmapData) {
  SH_FIELD(lightmapDir);
  SH_FIELD(lightmapLight);
  SH_FIELD(probes);
}

namespace {
constexpr std::size_t kCoefficients = 9;
constexpr std::size_t kChannels = 3;

void Note(std::vector<std::string>* problems, std::string problem) {
  if (problems) problems->push_back(std::move(problem));
}
}  // namespace

std::vector<sh::Lightmap> CustomLightmapData::BuildLightmaps(std::vector<std::string>* problems) const {
  if (lightmapDir.size() != lightmapLight.size())
    Note(problems, sh::Format("{0} direction textures for {1} light textures", lightmapDir.size(),
                              lightmapLight.size()));
  // Sized by the longer list, so no texture is dropped: 3 lights and 2 directions give 3
  // lightmaps, the last without a direction.
  std::vector<sh::Lightmap> lightmaps(std::max(lightmapDir.size(), lightmapLight.size()));
  for (std::size_t i = 0; i < lightmaps.size(); ++i) {
    if (i < lightmapLight.size()) lightmaps[i].light = lightmapLight[i];
    if (i < lightmapDir.size()) lightmaps[i].direction = lightmapDir[i];
  }
  return lightmaps;
}

std::vector<sh::ShProbe> CustomLightmapData::BuildProbes(std::vector<std::string>* problems) const {
  std::vector<sh::ShProbe> built(probes.size());
  for (std::size_t p = 0; p < probes.size(); ++p) {
    const std::vector<Column>& columns = probes[p].columns;
    if (columns.size() != kCoefficients)
      Note(problems, sh::Format("probe {0} has {1} columns, not {2}", p, columns.size(), kCoefficients));
    // The bound guards both sides: of 11 columns the last 2 are ignored, and with 7 columns
    // coefficients 7 and 8 keep what a new ShProbe holds.
    for (std::size_t k = 0; k < std::min(columns.size(), kCoefficients); ++k) {
      const std::vector<float>& rows = columns[k].rows;
      if (rows.size() != kChannels)
        Note(problems, sh::Format("probe {0}, column {1} has {2} rows, not {3}", p, k, rows.size(), kChannels));
      for (std::size_t c = 0; c < std::min(rows.size(), kChannels); ++c)
        built[p].coefficients[k][static_cast<int>(c)] = rows[c];
    }
  }
  return built;
}
