/*
 * Describes the serialized fields of the navigation components, fills in and checks bake settings,
 * and ties a scene's mesh to the life of its NavMeshSettings. Waking bakes through the runtime's
 * Navigation and notes the generation that results; destruction clears the mesh if that generation
 * is still the current one.
 */
#include "platform/nav/nav_settings.h"

#include <cmath>

#include "platform/core/format.h"
#include "platform/core/runtime.h"
#include "platform/nav/navigation.h"

namespace sh {

SH_DESCRIBE(NavMeshSettings) {
  d.Field("agentRadius", &NavMeshSettings::agentRadius_)
      .Field("agentHeight", &NavMeshSettings::agentHeight_)
      .Field("agentClimb", &NavMeshSettings::agentClimb_)
      .Field("maxSlope", &NavMeshSettings::maxSlope_)
      .Field("cellSize", &NavMeshSettings::cellSize_)
      .Field("cellHeight", &NavMeshSettings::cellHeight_);
}

SH_DESCRIBE(NavigationStatic) { d.Field("includeChildren", &NavigationStatic::includeChildren_); }

// Cell size is settled first because cell height is derived from it: a radius of 0.6 with both at
// 0 gives 0.2 and then 0.1. The negated tests also replace negative values and NaN.
NavBakeSettings NavBakeSettings::Resolved() const {
  NavBakeSettings s = *this;
  if (!(s.cellSize > 0.f)) s.cellSize = s.agentRadius / 3.f;
  if (!(s.cellHeight > 0.f)) s.cellHeight = s.cellSize * 0.5f;
  return s;
}

// Expects resolved settings, since a cell size still at 0 fails the minimum. An agent 2 m high on
// cells 0.7 m up is 2.86 cells high and is refused.
std::string NavBakeSettings::Problem() const {
  for (float value : {agentRadius, agentHeight, agentClimb, maxSlope, cellSize, cellHeight})
    if (!std::isfinite(value)) return "a setting is not finite";
  if (!(agentRadius > 0.f) || !(agentHeight > 0.f)) return "the agent needs a radius and a height above zero";
  if (agentClimb < 0.f || agentClimb >= agentHeight) return "the agent's climb must be from zero to below its height";
  if (!(maxSlope > 0.f) || maxSlope >= 90.f) return "the slope must be above 0 and below 90 degrees";
  if (!(cellSize >= 0.01f) || !(cellHeight >= 0.005f)) return "cells smaller than 1 cm across or 5 mm up";
  if (agentHeight / cellHeight < 3.f) return "the agent is less than three cells high";
  return {};
}

NavBakeSettings NavMeshSettings::Settings() const {
  // Filled by position, so the order must match the members of NavBakeSettings.
  return {agentRadius_, agentHeight_, agentClimb_, maxSlope_, cellSize_, cellHeight_};
}

void NavMeshSettings::SetSettings(const NavBakeSettings& s) {
  agentRadius_ = s.agentRadius;
  agentHeight_ = s.agentHeight;
  agentClimb_ = s.agentClimb;
  maxSlope_ = s.maxSlope;
  cellSize_ = s.cellSize;
  cellHeight_ = s.cellHeight;
}

const NavBakeReport& NavMeshSettings::Bake() {
  Navigation& navigation = Navigation::Of(GetRuntime());
  const NavBakeReport& report = navigation.Bake(GetScene(), Settings());
  // Noted for a failed bake as well, because failing also raises the generation.
  bakedGeneration_ = navigation.Generation();
  if (report.ok) {
    GetRuntime().Log().Info("Navigation: {0} polygons for scene '{1}' from {2} triangles{3}.", report.polygons,
                            GetScene().Name(), report.inputTriangles, report.fromCache ? ", from the cache" : "");
  }
  return report;
}

// A disabled component leaves bakedGeneration_ at 0, which OnDestroy takes to mean there is
// nothing to clear.
void NavMeshSettings::Awake() {
  if (Enabled()) Bake();
}

void NavMeshSettings::OnDestroy() {
  // The mesh goes with the scene that made it, unless another has baked since.
  if (bakedGeneration_ == 0) return;
  Navigation& navigation = Navigation::Of(GetRuntime());
  if (navigation.Generation() == bakedGeneration_) navigation.Clear();
}

}  // namespace sh
