#pragma once
// What a scene says about its navigation mesh: the agent it is baked for (NavMeshSettings, one per
// scene, bakes when the scene's objects wake) and which objects are the ground and walls agents
// walk around (NavigationStatic, on an object and, unless told otherwise, everything below it).

#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"

namespace sh {

struct NavBakeReport;

// The agent a mesh is baked for, and the voxel grid it is baked on.
struct NavBakeSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.f;
  float agentClimb = 0.4f;  // the highest step an agent takes
  float maxSlope = 45.f;    // degrees
  float cellSize = 0.f;     // metres across a voxel; 0: a third of the radius
  float cellHeight = 0.f;   // metres up a voxel; 0: half the cell size

  // With the cell sizes the bake uses.
  NavBakeSettings Resolved() const;
  // Why a mesh cannot be baked with these; empty when it can.
  std::string Problem() const;
};

class NavMeshSettings : public Behaviour {
  SH_CLASS(NavMeshSettings, Behaviour)

 public:
  NavBakeSettings Settings() const;
  void SetSettings(const NavBakeSettings& settings);
  // Bakes the scene's mesh now (or loads it from the cache). Its Awake does this once.
  const NavBakeReport& Bake();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  float agentRadius_ = 0.5f;
  float agentHeight_ = 2.f;
  float agentClimb_ = 0.4f;
  float maxSlope_ = 45.f;
  float cellSize_ = 0.f;
  float cellHeight_ = 0.f;
  std::uint64_t bakedGeneration_ = 0;  // the navigation's generation this component made
};

class NavigationStatic : public Component {
  SH_CLASS(NavigationStatic, Component)

 public:
  bool IncludeChildren() const { return includeChildren_; }
  void SetIncludeChildren(bool include) { includeChildren_ = include; }

 private:
  bool includeChildren_ = true;
};

}  // namespace sh
