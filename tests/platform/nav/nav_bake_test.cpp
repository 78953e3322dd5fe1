// Baking the navigation mesh: a scene bakes from its navigation-static colliders when it loads, a
// second load with the same inputs comes from the cache, changed inputs bake afresh, broken cache
// files are baked over, and geometry or settings that cannot make a mesh leave none, said why.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <fstream>
#include <limits>

#include "nav_test_support.h"
#include "platform/nav/nav_mesh_cache.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/temp_folder.h"

namespace sh::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The worlds of one test share a cache folder, so what one bakes the next can load. The fixture is
// built anew for each test, which therefore starts with an empty cache.
class BakeTest : public ::testing::Test {
 protected:
  std::filesystem::path CacheFolder() const { return folder_.Path() / "navmesh"; }
  // A fresh runtime that loads the fixture scene (and so bakes).
  std::unique_ptr<NavWorld> Load() {
    auto world = std::make_unique<NavWorld>(CacheFolder());
    std::string error;
    // Not an ASSERT, since those can only be used in functions returning void. After a failed load
    // the caller still gets a world and has to check its bake report.
    EXPECT_TRUE(world->LoadScene("Scenes/Haunt", error)) << error;
    return world;
  }
  std::filesystem::path CachedFile(NavWorld& world) const {
    // The file is found through the input hash of the world's latest bake, so ask only after a
    // bake, and before another one with different inputs.
    return detail::CacheFile(CacheFolder(), world.Nav().LastBake().inputHash);
  }

  TempFolder folder_;
};

TEST_F(BakeTest, TheSceneBakesWhenItLoadsAndTheSecondLoadComesFromTheCache) {
  auto first = Load();
  // Copied, so the values to compare with stay as they are whatever the world does later.
  const NavBakeReport bake = first->Nav().LastBake();
  ASSERT_TRUE(bake.ok) << bake.error;
  EXPECT_FALSE(bake.fromCache);
  EXPECT_GT(bake.polygons, 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(CachedFile(*first)));

  // The walls, floors, stair and pillar count; the door's trigger and the player do not.
  TriangleSoup geometry;
  for (Collider* c : first->Find("House/TwoRooms/Geometry")->GetComponentsInChildren<Collider>())
    c->AppendWorldTriangles(geometry);
  // Counting the same colliders by hand catches both one left out and one wrongly taken in, such
  // as a trigger.
  EXPECT_EQ(bake.inputTriangles, geometry.TriangleCount());

  // A separate runtime with nothing in memory from the first, so the folder is all it can take the
  // mesh from.
  auto second = Load();
  const NavBakeReport& cached = second->Nav().LastBake();
  ASSERT_TRUE(cached.ok) << cached.error;
  EXPECT_TRUE(cached.fromCache);
  EXPECT_EQ(cached.inputHash, bake.inputHash);
  EXPECT_EQ(cached.polygons, bake.polygons);
  const auto path = first->Nav().FindPath(kGhostStart, kOtherRoom);
  // A straight walk has two points, its start and its end; a third means that the path bends.
  ASSERT_GE(path.size(), 3u) << "around the wall and through the door";
  // Equal point for point, so the cached mesh is the baked one and not merely similar.
  EXPECT_EQ(second->Nav().FindPath(kGhostStart, kOtherRoom), path);
}

TEST_F(BakeTest, ChangedInputsBakeAfresh) {
  auto world = Load();
  const std::uint64_t original = world->Nav().LastBake().inputHash;
  Scene& scene = world->GetScene();
  NavBakeSettings wider = world->Find("Navigation")->GetComponent<NavMeshSettings>()->Settings();
  wider.agentRadius = 0.4f;
  // Only the radius differs from the bake at load, so the settings have to be part of the hash.
  EXPECT_FALSE(world->Nav().Bake(scene, wider).fromCache);
  EXPECT_NE(world->Nav().LastBake().inputHash, original);
  world->Find("House/TwoRooms/Geometry/WallMidNorth")->GetTransform().SetPosition({3, 1.4f, 1.9f});
  // Goes back to the scene's own settings, leaving the moved wall as the only difference from the
  // first bake. Had the geometry not been hashed, this would have come from the cache.
  const NavBakeReport& moved = world->Nav().Bake(scene, world->Find("Navigation")->GetComponent<NavMeshSettings>()->Settings());
  EXPECT_TRUE(moved.ok);
  EXPECT_FALSE(moved.fromCache);
  EXPECT_NE(moved.inputHash, original);
}

// Rewrites a cache file's data and its checksum, so only the data check can tell.
void ResealCacheFile(const std::filesystem::path& file, const std::function<void(std::vector<char>&)>& edit) {
  std::string bytes = ReadFile(file);
  // The file starts with 32 bytes of header and the mesh data follows. A file shorter than that
  // must not be passed in.
  constexpr std::size_t kHeader = 32;
  std::vector<char> data(bytes.begin() + kHeader, bytes.end());
  edit(data);
  std::uint64_t hash = 14695981039346656037ull;
  // 64-bit FNV-1a: each byte is xored in before the multiplication. The cast matters, as a
  // negative char would be sign-extended, flip the upper bits and give a checksum that the loader
  // rejects.
  for (char c : data) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  // The checksum fills bytes 24 to 31, the end of the header.
  std::memcpy(bytes.data() + 24, &hash, sizeof hash);
  // Written back over the old bytes without resizing, so the edit may change the data but not its
  // length; longer data would run past the buffer.
  std::memcpy(bytes.data() + kHeader, data.data(), data.size());
  WriteFile(file, bytes);
}

TEST_F(BakeTest, ABrokenCacheFileIsBakedOverAndNeverTrusted) {
  std::filesystem::path file;
  {
    // The scope ends this world before any damage is done; only the path and the undamaged bytes
    // are carried on.
    auto world = Load();
    file = CachedFile(*world);
  }
  const std::string good = ReadFile(file);
  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* problem;
  };
  // Each case gets past the checks before the one it names. Half a file keeps its header, so its
  // length gives it away; a flipped bit keeps the length, so the checksum does; and a file of x's
  // fails on its version.
  const Case cases[] = {
      {"cut short", [&] { WriteFile(file, good.substr(0, good.size() / 2)); }, "its length is wrong"},
      {"a byte flipped", [&] {
         std::string bytes = good;
         bytes[bytes.size() / 2] ^= 0x40;
         WriteFile(file, bytes);
       }, "its checksum is wrong"},
      {"not a cache file", [&] { WriteFile(file, std::string(100, 'x')); }, "it is from another version"},
      {"a polygon pointing past the vertices, checksum and all", [&] {
         // Starts from the undamaged bytes, so the case doesn't depend on what the one before left
         // behind.
         WriteFile(file, good);
         ResealCacheFile(file, [](std::vector<char>& data) {
           // The first polygon's first vertex index, just after the header and the vertices.
           dtMeshHeader header;
           std::memcpy(&header, data.data(), sizeof header);
           // The polygons follow the header, rounded up to four bytes, and the vertices at three
           // floats each. A header of 101 bytes and 10 vertices would put them at 104 + 120 = 224.
           const std::size_t polys = ((sizeof(dtMeshHeader) + 3) & ~std::size_t(3)) + 12 * header.vertCount;
           // Fits an unsigned short, whose largest value is 65535, but lies far beyond the
           // fixture's vertices.
           const unsigned short huge = 60000;
           std::memcpy(data.data() + polys + offsetof(dtPoly, verts), &huge, sizeof huge);
         });
       }, "a polygon index out of range"},
  };
  for (const Case& c : cases) {
    c.damage();
    auto world = std::make_unique<NavWorld>(CacheFolder());
    // The capture has to exist before the scene loads, because the message comes during the load.
    // That is why this doesn't go through Load().
    LogCapture log(world->runtime.Log());
    std::string error;
    ASSERT_TRUE(world->LoadScene("Scenes/Haunt", error)) << error;
    const NavBakeReport& bake = world->Nav().LastBake();
    EXPECT_TRUE(bake.ok) << c.name;
    EXPECT_FALSE(bake.fromCache) << c.name;
    EXPECT_TRUE(log.ContainsFragment("is unusable (" + std::string(c.problem) + "); baking it again")) << c.name;
    EXPECT_FALSE(world->Nav().FindPath(kGhostStart, kOtherRoom).empty()) << c.name;
    // Byte for byte the same, so a bake must be repeatable: equal inputs have to write equal
    // files.
    EXPECT_EQ(ReadFile(file), good) << c.name << ": the file was written again";
  }
}

TEST_F(BakeTest, SettingsThatCannotMakeAMeshLeaveNoneAndSayWhy) {
  NavWorld world(CacheFolder());
  // A floor that could be baked, so each failure below comes from the settings.
  MakeBox(world.GetScene(), "Floor", {0, -0.1f, 0}, {10, 0.2f, 10}).AddComponent<NavigationStatic>();
  struct Case {
    const char* name;
    NavBakeSettings settings;
    const char* reason;
  };
  // The values are positional: radius, height, climb and slope, then the cell sizes. Each case
  // spoils one rule; in the last, a height of 0.2 over cells of 0.1 is two cells where three are
  // needed.
  const Case cases[] = {
      {"no radius", {0.f, 2.f, 0.4f, 45.f, 0.f, 0.f}, "the agent needs a radius and a height above zero"},
      {"climb not a number", {0.5f, 2.f, kNaN, 45.f, 0.f, 0.f}, "a setting is not finite"},
      {"climb above the height", {0.5f, 2.f, 3.f, 45.f, 0.f, 0.f}, "the agent's climb must be from zero to below its height"},
      {"a wall for a slope", {0.5f, 2.f, 0.4f, 90.f, 0.f, 0.f}, "the slope must be above 0 and below 90 degrees"},
      {"cells too coarse for the agent", {0.5f, 0.2f, 0.1f, 45.f, 0.1f, 0.1f}, "the agent is less than three cells high"},
  };
  for (const Case& c : cases) {
    LogCapture log(world.runtime.Log());
    const NavBakeReport& bake = world.Nav().Bake(world.GetScene(), c.settings);
    EXPECT_FALSE(bake.ok) << c.name;
    EXPECT_EQ(bake.error, c.reason) << c.name;
    EXPECT_FALSE(world.Nav().HasMesh()) << c.name;
    EXPECT_TRUE(log.ContainsFragment(c.reason)) << c.name;
  }
}

TEST_F(BakeTest, GeometryThatCannotMakeAMeshLeavesNoneAndSaysWhy) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> build;
    const char* reason;  // a fragment of it
  };
  // In the first case the floor would do but isn't marked. The wall is marked, but its top is only
  // 0.2 wide, too narrow to stand on once the agent's radius is kept from the edges.
  const Case cases[] = {
      {"nothing marked", [](Scene& s) { MakeBox(s, "Floor", {0, 0, 0}, {10, 0.2f, 10}); },
       "no navigation-static geometry"},
      {"only triggers and bodies", [](Scene& s) {
         GameObject& zone = MakeBox(s, "Zone", {0, 0, 0}, {10, 0.2f, 10});
         zone.GetComponent<BoxCollider>()->SetTrigger(true);
         // The zone and the crate are both marked, so what keeps them out is the trigger flag and
         // the rigidbody, not a missing mark.
         zone.AddComponent<NavigationStatic>();
         GameObject& crate = MakeBox(s, "Crate", {0, 1, 0}, {1, 1, 1});
         crate.AddComponent<Rigidbody>();
         crate.AddComponent<NavigationStatic>();
       }, "no navigation-static geometry"},
      {"only a wall", [](Scene& s) { MakeBox(s, "Wall", {0, 1, 0}, {0.2f, 2, 10}).AddComponent<NavigationStatic>(); },
       "nothing is walkable"},
      {"a floor too big for the grid", [](Scene& s) {
         MakeBox(s, "Plain", {0, 0, 0}, {5000, 0.2f, 5000}).AddComponent<NavigationStatic>();
       }, "a bake may use; raise the cell size"},
  };
  for (const Case& c : cases) {
    // A new world for each case, or the boxes of the earlier ones would still be in the scene.
    NavWorld world(CacheFolder());
    c.build(world.GetScene());
    LogCapture log(world.runtime.Log());
    const NavBakeReport& bake = world.Nav().Bake(world.GetScene(), NavBakeSettings{});
    EXPECT_FALSE(bake.ok) << c.name;
    EXPECT_NE(bake.error.find(c.reason), std::string::npos) << c.name << ": " << bake.error;
    EXPECT_FALSE(world.Nav().HasMesh()) << c.name;
    EXPECT_TRUE(log.ContainsFragment(c.reason)) << c.name;
  }
}

TEST_F(BakeTest, AMeshFloorIsWalkedOnTheSideItFaces) {
  NavWorld world(CacheFolder());
  GameObject& floor = world.GetScene().CreateGameObject("Floor");
  floor.AddComponent<NavigationStatic>();
  auto& mesh = floor.AddComponent<MeshCollider>();
  const std::vector<glm::vec3> corners = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
  // The order of the corners decides the side: for 0, 1, 2 the cross product of the edges is (0,
  // 100, 0), pointing up. Swapping the last two turns it to (0, -100, 0), and the floor becomes a
  // ceiling.
  mesh.SetMesh(corners, {0, 1, 2, 0, 2, 3});  // clockwise seen from above: facing up
  ASSERT_TRUE(world.Nav().Bake(world.GetScene(), NavBakeSettings{}).ok) << world.Nav().LastBake().error;
  EXPECT_EQ(world.Nav().FindPath({-4, 0, -4}, {4, 0, 4}).size(), 2u) << "straight across";
  mesh.SetMesh(corners, {0, 2, 1, 0, 3, 2});  // the same floor facing down
  EXPECT_NE(world.Nav().Bake(world.GetScene(), NavBakeSettings{}).error.find("nothing is walkable"), std::string::npos);
}

TEST_F(BakeTest, TrianglesWithCornersThatAreNotFiniteAreLeftOut) {
  NavWorld world(CacheFolder());
  TriangleSoup soup;
  soup.vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {kNaN, 0, 0}};
  // Four triangles: the first two make the floor, the third uses the NaN corner, and the fourth
  // names vertex 7 where there are only five. The last two are dropped and the rest still bakes.
  soup.indices = {0, 1, 2, 0, 2, 3, 0, 4, 1, 7, 0, 1};
  LogCapture log(world.runtime.Log());
  const NavBakeReport& bake = world.Nav().Bake(soup, NavBakeSettings{});
  ASSERT_TRUE(bake.ok) << bake.error;
  EXPECT_EQ(bake.inputTriangles, 2);
  EXPECT_TRUE(log.ContainsFragment("2 triangles of the mesh have a corner that is missing or not finite"));
  // The point hangs 0.5 above the floor, within the search distance of 1, so it is brought down to
  // the mesh. The two queries below find nothing: one isn't a number, the other is 15 beyond the
  // floor's edge on both axes.
  const auto onMesh = world.Nav().SamplePosition({1, 0.5f, 1}, 1.f);
  ASSERT_TRUE(onMesh);
  EXPECT_NEAR(onMesh->y, 0.f, 0.1f);
  EXPECT_FALSE(world.Nav().SamplePosition({kNaN, 0, 0}, 1.f));
  EXPECT_FALSE(world.Nav().SamplePosition({20, 0, 20}, 1.f));
}

}  // namespace
}  // namespace sh::test
