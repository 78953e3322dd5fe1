/*
 * Keeps baked meshes in files made of a fixed header followed by the raw Detour tile bytes.
 * HashBakeInputs makes the key, and loading and storing both find the file through CacheFile. A
 * load checks the header, then the checksum, then the structure of the tile data, and copies the
 * bytes into Detour's memory after all of these have passed. Failures come back as false with the
 * reason in `problem`.
 */
#include "platform/nav/nav_mesh_cache.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <DetourAlloc.h>
#include <DetourCommon.h>

namespace sh::detail {

namespace {

constexpr std::array<char, 8> kMagic = {'S', 'H', 'N', 'A', 'V', 'M', 'S', 'H'};
// Bumped whenever the bake or this file's layout changes, so old files are baked over.
constexpr std::uint32_t kFormat = 1;

// Written and read as raw memory in the machine's own byte order: 8 + 4 + 4 + 8 + 8 = 32 bytes,
// with no padding between the fields.
struct FileHeader {
  std::array<char, 8> magic = kMagic;
  std::uint32_t format = kFormat;
  std::uint32_t dataSize = 0;
  std::uint64_t inputHash = 0;
  std::uint64_t checksum = 0;
};

// Running 64-bit FNV-1a, where unsigned overflow does the modulo. Successive Add calls hash as if
// their bytes had been joined, so a boundary between two arrays leaves no trace unless their
// lengths are added too.
class Fnv1a {
 public:
  void Add(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
  }
  // Hashes the value's bytes as they lie in memory, so T must have no padding, whose contents
  // could differ between equal values.
  template <typename T>
  void AddValue(const T& value) {
    Add(&value, sizeof(T));
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

std::uint64_t Checksum(const unsigned char* data, std::size_t size) {
  Fnv1a fnv;
  fnv.Add(data, size);
  return fnv.Value();
}

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
std::size_t Align4(std::size_t size) { return (size + 3) & ~std::size_t(3); }

// Copies instead of casting the pointer, because the bytes need not be aligned for T. The caller
// must already know that sizeof(T) bytes are there.
template <typename T>
T Read(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof(T));
  return value;
}

bool Refuse(std::string& problem, std::string why) {
  problem = std::move(why);
  return false;
}

}  // namespace

// Navigation::Bake passes resolved settings, so a cell size of 0 and the same size written out
// give the same key. The format and Detour's version are part of the key, so a change in either
// leads to a new file name. Vertex and index order count as well: the same geometry gathered in
// another order is baked afresh.
std::uint64_t HashBakeInputs(const TriangleSoup& input, const NavBakeSettings& s) {
  Fnv1a fnv;
  fnv.AddValue(kFormat);
  fnv.AddValue(static_cast<std::int32_t>(DT_NAVMESH_VERSION));
  for (float value : {s.agentRadius, s.agentHeight, s.agentClimb, s.maxSlope, s.cellSize, s.cellHeight})
    fnv.AddValue(value);
  // The counts go in ahead of the arrays, so that moving bytes from one array to the other changes
  // the hash.
  fnv.AddValue(static_cast<std::uint64_t>(input.vertices.size()));
  fnv.AddValue(static_cast<std::uint64_t>(input.indices.size()));
  fnv.Add(input.vertices.data(), input.vertices.size() * sizeof(glm::vec3));
  fnv.Add(input.indices.data(), input.indices.size() * sizeof(int));
  return fnv.Value();
}

std::filesystem::path CacheFile(const std::filesystem::path& folder, std::uint64_t hash) {
  char name[40];
  // The name takes 8 + 16 + 4 = 28 characters and a terminator, which fits the buffer.
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(hash));
  return folder / name;
}

bool CheckNavMeshData(const unsigned char* data, int size, std::string& problem) {
  // Compared as signed integers, so a negative size is refused too.
  if (size < static_cast<int>(sizeof(dtMeshHeader))) return Refuse(problem, "shorter than a mesh header");
  const auto header = Read<dtMeshHeader>(data);
  if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION)
    return Refuse(problem, "not Detour mesh data of this version");
  // The cap of 16,777,216 keeps the byte sizes computed below far from overflowing a 64-bit size,
  // and a negative count would turn huge when cast.
  constexpr int kMaxCount = 1 << 24;
  for (int count : {header.polyCount, header.vertCount, header.maxLinkCount, header.detailMeshCount,
                    header.detailVertCount, header.detailTriCount, header.bvNodeCount, header.offMeshConCount}) {
    if (count < 0 || count > kMaxCount) return Refuse(problem, "a count out of range");
  }
  const auto n = [](int count) { return static_cast<std::size_t>(count); };
  // The sections follow one another in the order in which Detour lays out a tile, each padded to 4
  // bytes. Three vertices, for example, take 36 bytes, so the polygons start 36 bytes after
  // vertsAt.
  const std::size_t vertsAt = Align4(sizeof(dtMeshHeader));
  const std::size_t polysAt = vertsAt + Align4(sizeof(float) * 3 * n(header.vertCount));
  const std::size_t linksAt = polysAt + Align4(sizeof(dtPoly) * n(header.polyCount));
  const std::size_t detailMeshesAt = linksAt + Align4(sizeof(dtLink) * n(header.maxLinkCount));
  const std::size_t detailVertsAt = detailMeshesAt + Align4(sizeof(dtPolyDetail) * n(header.detailMeshCount));
  const std::size_t detailTrisAt = detailVertsAt + Align4(sizeof(float) * 3 * n(header.detailVertCount));
  const std::size_t bvAt = detailTrisAt + Align4(4 * n(header.detailTriCount));
  const std::size_t offMeshAt = bvAt + Align4(sizeof(dtBVNode) * n(header.bvNodeCount));
  const std::size_t end = offMeshAt + Align4(sizeof(dtOffMeshConnection) * n(header.offMeshConCount));
  // An exact match means that each section computed above lies inside the buffer, which the reads
  // below depend on.
  if (end != static_cast<std::size_t>(size)) return Refuse(problem, "its sizes do not add up");
  // One detail mesh per polygon lets the loop below use the same index for both tables.
  if (header.offMeshConCount != 0 || header.detailMeshCount != header.polyCount)
    return Refuse(problem, "parts this bake never makes");

  for (int i = 0; i < header.polyCount; ++i) {
    const auto poly = Read<dtPoly>(data + polysAt + sizeof(dtPoly) * n(i));
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) return Refuse(problem, "a bad polygon");
    for (int k = 0; k < poly.vertCount; ++k) {
      const unsigned short neighbour = poly.neis[k];
      // Neighbours are numbered from 1, with 0 for an edge that has none, so a value equal to
      // polyCount is still valid. The external link bit marks a tile border, not an index.
      const bool inside = neighbour == 0 || (neighbour & DT_EXT_LINK) != 0 || neighbour <= header.polyCount;
      if (poly.verts[k] >= header.vertCount || !inside) return Refuse(problem, "a polygon index out of range");
    }
    const auto detail = Read<dtPolyDetail>(data + detailMeshesAt + sizeof(dtPolyDetail) * n(i));
    if (detail.vertBase + detail.vertCount > static_cast<unsigned>(header.detailVertCount) ||
        detail.triBase + detail.triCount > static_cast<unsigned>(header.detailTriCount))
      return Refuse(problem, "a detail mesh out of range");
    for (unsigned t = 0; t < detail.triCount; ++t) {
      const unsigned char* tri = data + detailTrisAt + 4 * (detail.triBase + t);
      // Corner numbers count the polygon's own vertices first and then its extra detail vertices:
      // with 4 and 2 of them, 0 to 5 are valid.
      for (int k = 0; k < 3; ++k)
        if (tri[k] >= poly.vertCount + detail.vertCount) return Refuse(problem, "a detail triangle out of range");
    }
  }
  for (int i = 0; i < header.bvNodeCount; ++i) {
    const auto node = Read<dtBVNode>(data + bvAt + sizeof(dtBVNode) * n(i));
    // A leaf holds a polygon index; an inner node holds the negated number of nodes to skip when
    // its box is missed. Node 2 holding -3 skips to 5, and landing exactly on the node count ends
    // the walk.
    const bool fits = node.i >= 0 ? node.i < header.polyCount : i - node.i <= header.bvNodeCount;
    if (!fits) return Refuse(problem, "a search tree node out of range");
  }
  return true;
}

bool LoadCachedNavMesh(const std::filesystem::path& folder, std::uint64_t hash, NavMeshBlob& out,
                       std::string& problem) {
  problem.clear();
  const std::filesystem::path file = CacheFile(folder, hash);
  std::error_code ec;
  // No file is the ordinary miss: `problem` stays empty, and Navigation::Bake then bakes without a
  // warning.
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  // A file that could not be opened leaves the stream failed but not at its end, and is refused
  // here.
  if (!in.good() && !in.eof()) return Refuse(problem, "it cannot be read");
  if (bytes.size() < sizeof(FileHeader)) return Refuse(problem, "it is shorter than its header");
  FileHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (header.magic != kMagic || header.format != kFormat) return Refuse(problem, "it is from another version");
  if (header.inputHash != hash) return Refuse(problem, "it was baked from other inputs");
  if (header.dataSize != bytes.size() - sizeof header) return Refuse(problem, "its length is wrong");
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data()) + sizeof header;
  if (Checksum(data, header.dataSize) != header.checksum) return Refuse(problem, "its checksum is wrong");
  if (!CheckNavMeshData(data, static_cast<int>(header.dataSize), problem)) return false;
  // The copy comes from Detour's allocator because the blob, and later the mesh, frees it with
  // dtFree.
  auto* copy = static_cast<unsigned char*>(dtAlloc(header.dataSize, DT_ALLOC_PERM));
  if (!copy) return Refuse(problem, "out of memory");
  std::memcpy(copy, data, header.dataSize);
  out.bytes.reset(copy);
  out.size = static_cast<int>(header.dataSize);
  return true;
}

bool StoreCachedNavMesh(const std::filesystem::path& folder, std::uint64_t hash, const NavMeshBlob& blob,
                        std::string& problem) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Refuse(problem, "cannot make the folder: " + ec.message());
  FileHeader header;
  header.dataSize = static_cast<std::uint32_t>(blob.size);
  header.inputHash = hash;
  header.checksum = Checksum(blob.bytes.get(), static_cast<std::size_t>(blob.size));
  const std::filesystem::path file = CacheFile(folder, hash);
  std::filesystem::path temporary = file;
  temporary += ".part";
  {
    // The inner scope closes the stream before the rename, which some platforms refuse for an open
    // file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(blob.bytes.get()), blob.size);
    if (!out.good()) {
      std::filesystem::remove(temporary, ec);
      return Refuse(problem, "cannot write " + temporary.string());
    }
  }
  // Replaces a file that already has this name, so one that was refused on load gives way to the
  // new bake.
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return Refuse(problem, "cannot name the file " + file.string());
  }
  return true;
}

}  // namespace sh::detail
