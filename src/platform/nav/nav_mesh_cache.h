#pragma once
// Engine-internal: baked meshes kept on disk by a hash of what they were baked from, so a scene
// that loads again with the same geometry and settings skips the bake. A file is named only by
// its hash ("navmesh-0123456789abcdef.bin"), carries its size and a checksum, and is checked
// polygon by polygon before Detour sees it, so a damaged file is refused, never trusted.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/nav/nav_mesh.h"
#include "platform/physics/collider.h"

namespace sh::detail {

std::uint64_t HashBakeInputs(const TriangleSoup& input, const NavBakeSettings& settings);
std::filesystem::path CacheFile(const std::filesystem::path& folder, std::uint64_t hash);
// True with the data when a sound file for `hash` is there. False otherwise: `problem` says what
// is wrong with the file, and stays empty when there simply is none.
bool LoadCachedNavMesh(const std::filesystem::path& folder, std::uint64_t hash, NavMeshBlob& out,
                       std::string& problem);
// Writes through a temporary file, so a half-written file never carries the final name.
bool StoreCachedNavMesh(const std::filesystem::path& folder, std::uint64_t hash, const NavMeshBlob& blob,
                        std::string& problem);
// Whether Detour tile data is whole: sizes that add up, indices within their tables.
bool CheckNavMeshData(const unsigned char* data, int size, std::string& problem);

}  // namespace sh::detail
