/*
 * Turns world triangles into Detour tile data by running Recast's pipeline: voxels, compact
 * voxels, regions, outlines, polygons, height detail, then packing. Each stage reads what the one
 * before it made, so their order is fixed. The intermediate objects are held by owning pointers,
 * and every failure returns false with a reason, to which Recast's logged errors are added where a
 * Recast step failed. The output blob is written at the very end, so a failed bake leaves it
 * untouched.
 */
#include "platform/nav/nav_mesh_builder.h"

#include <cmath>
#include <memory>
#include <vector>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace sh::detail {

namespace {

// Recast's own messages about what went wrong, kept for the report.
class BakeContext final : public rcContext {
 public:
  // Logging has to be on, or rcContext drops messages before they reach doLog.
  BakeContext() : rcContext(true) {}
  std::string errors;

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category != RC_LOG_ERROR) return;
    if (!errors.empty()) errors += "; ";
    errors.append(message, static_cast<std::size_t>(length));
  }
};

// Makes a deleter type out of one of Recast's free functions, so that an early return in the bake
// frees what has been built so far.
template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Polygons agents may walk carry this flag; the query filter lets every flag through.
constexpr unsigned short kWalkFlag = 1;

// Converts metres to whole voxels. Height and radius round up and climb rounds down, so rounding
// does not let the agent through a lower gap, closer to a wall or up a higher step than asked.
// With cells 0.2 across and 0.15 up, a height of 2 gives 13.3, so 14; a climb of 0.4 gives 2.67,
// so 2; a radius of 0.5 gives 2.5, so 3.
rcConfig ConfigFor(const NavBakeSettings& s, const float* bmin, const float* bmax) {
  rcConfig c{};
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.maxSlope;
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(12.f / c.cs);
  c.maxSimplificationError = 1.3f;
  // Region sizes are counted in cells: an isolated patch under 64 cells is dropped, which at 0.2 m
  // cells is 2.56 square metres, and regions under 400 cells are merged into a neighbour where
  // possible.
  c.minRegionArea = 8 * 8;
  c.mergeRegionArea = 20 * 20;
  c.maxVertsPerPoly = 6;
  c.detailSampleDist = c.cs * 6.f;
  c.detailSampleMaxError = c.ch;
  rcVcopy(c.bmin, bmin);
  rcVcopy(c.bmax, bmax);
  return c;
}

// Returns false so that a stage can fail in one return statement. Two logged errors a and b give
// "what (a; b)".
bool Fail(std::string& error, const std::string& what, const BakeContext& context) {
  error = what + (context.errors.empty() ? "" : " (" + context.errors + ")");
  return false;
}

}  // namespace

bool BuildNavMeshData(const TriangleSoup& input, const NavBakeSettings& settings, long long maxCells,
                      NavMeshBlob& out, std::string& error) {
  BakeContext context;
  // Recast takes flat float arrays, which relies on glm::vec3 being three packed floats. Taking
  // element 0 needs at least one vertex; Navigation::Bake turns away empty input before it gets
  // here.
  const float* verts = &input.vertices[0].x;
  const int vertexCount = static_cast<int>(input.vertices.size());
  const int* tris = input.indices.data();
  const int triangleCount = input.TriangleCount();

  float bmin[3], bmax[3];
  rcCalcBounds(verts, vertexCount, bmin, bmax);
  // The grid's size is checked before anything is allocated, and in double, so a huge span cannot
  // overflow an integer product. A floor of 100 by 50 m at 0.2 m cells is about 501 x 251, some
  // 126,000 cells. The negated comparison also refuses a result that is not a number.
  const double across = (static_cast<double>(bmax[0]) - bmin[0]) / settings.cellSize + 1.0;
  const double deep = (static_cast<double>(bmax[2]) - bmin[2]) / settings.cellSize + 1.0;
  if (!(across * deep <= static_cast<double>(maxCells))) {
    error = "the geometry spans " + std::to_string(static_cast<long long>(across)) + " x " +
            std::to_string(static_cast<long long>(deep)) + " cells, more than the " + std::to_string(maxCells) +
            " a bake may use; raise the cell size";
    return false;
  }
  rcConfig config = ConfigFor(settings, bmin, bmax);
  rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                                     config.ch))
    return Fail(error, "could not make the voxel grid", context);
  // Walkable where a triangle faces up no steeper than the slope; everything else is in the way.
  std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
  rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, verts, vertexCount, tris, triangleCount, areas.data());
  if (!rcRasterizeTriangles(&context, verts, vertexCount, tris, areas.data(), triangleCount, *solid,
                            config.walkableClimb))
    return Fail(error, "could not voxelise the geometry", context);
  // This filter makes low obstacles such as kerbs walkable when they are within the climb of
  // walkable ground, so it runs before the two that take spans away; run last, it could bring back
  // spans they had removed.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

  CompactHeightfield compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact))
    return Fail(error, "could not compact the voxels", context);
  // The later steps read the compact form, so the voxel grid's memory can go back before they
  // allocate theirs.
  solid.reset();
  // Erosion pulls the walkable area in by the agent's radius, which lets paths treat the agent as
  // a point. It comes before the distance field, and rcBuildRegions needs that field to grow its
  // regions.
  if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) || !rcBuildDistanceField(&context, *compact) ||
      !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea))
    return Fail(error, "could not find the walkable regions", context);

  ContourSet contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
    return Fail(error, "could not trace the regions' outlines", context);
  PolyMesh polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys))
    return Fail(error, "could not make polygons", context);
  if (polys->npolys == 0) {
    error = "nothing is walkable (no surface faces up wide and high enough for the agent)";
    return false;
  }
  PolyMeshDetail detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                                        config.detailSampleMaxError, *detail))
    return Fail(error, "could not fit the polygons' heights", context);
  // A polygon left at 0 shares no bit with the query filter, so searches pass over it. The flags
  // have to be set before the packing below copies them.
  for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  // These parameters borrow their arrays from polys and detail, which must stay alive until
  // dtCreateNavMeshData has copied them into its own block.
  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Metres here, unlike the voxel counts of the same names in config.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "Detour could not pack the mesh (" + std::to_string(polys->nverts) + " vertices; at most 65535)";
    return false;
  }
  // Detour allocated this block with its own allocator, which is the one the blob's deleter gives
  // it back to.
  out.bytes.reset(data);
  out.size = size;
  return true;
}

}  // namespace sh::detail
