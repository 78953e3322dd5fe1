// The EMF reader in the fixture house: its levels from rounded distances (halves to even), floors
// and the house test, its beeps and needle, and the ghost breaking and repairing it on the host.
#include <gtest/gtest.h>

#include <cmath>

#include "ghost/ghost.h"
#include "platform/render/particle_system.h"
#include "tools/emf_reader.h"
#include "tools/inventory.h"
#include "tools/tool_world.h"

namespace tools_test {
namespace {

// The id by which the tests find the one reader that each team starts with.
constexpr int kReader = 15;
// The ghost stands by the study's west wall; the study spans x -4..4, the hall x 6..14.
const glm::vec3 kGhost{-3.5f, 0.5f, 0.5f};

// The needle's angle about z in -180..180.
float NeedleAngle(const EMFReader& reader) {
  // An angle of 310 becomes -50, while 180 stays as it is. Without this the range checks on the
  // needle would fail for angles below zero.
  const float z = reader.arrow->LocalEulerAngles().z;
  return z > 180.f ? z - 360.f : z;
}

TEST(EMFReader, RoundsHalvesToTheEvenWholeNumber) {
  // Rounding halves away from zero would give 3 for 2.5 and 5 for 4.5, which would move the edges
  // between levels. The values just beside a half, such as 2.49 and 2.51, must still go to the
  // nearest number.
  const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.49f, 2}, {2.5f, 2},  {2.51f, 3},
                                         {3.5f, 4}, {4.5f, 4}, {5.5f, 6},  {4.49f, 4}, {0.f, 0}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(EMFReader::RoundHalfToEven(value), rounded) << value;
}

// One placing of the reader and the exact level expected there; `reader` is a world position, not
// an offset from the ghost.
struct LevelCase {
  const char* what;
  const char* ghostType;
  glm::vec3 reader;
  int level;
};

// A reader lying switched on at `reader`, the ghost at kGhost: the level every peer reads.
void ExpectLevel(const LevelCase& c) {
  SCOPED_TRACE(c.what);
  // Each case gets its own team, so no level is left over from the case before. The client
  // switches the reader on, and half a second lets both peers take a reading.
  ToolTeam team(2, c.ghostType);
  ASSERT_TRUE(team.Start({{"EMFReader", c.reader}})) << team.Error();
  team.PlaceGhost(kGhost);
  team.As(1, [&] { team.On<EMFReader>(1, kReader).SyncUse(); });
  team.RunSeconds(0.5f);
  for (int p = 0; p < 2; ++p) EXPECT_EQ(team.On<EMFReader>(p, kReader).EMFLevel, c.level) << "peer " << p;
}

TEST(EMFReader, LevelsByRoundedDistanceRoomAndEvidence) {
  // WeepingNanny leaves EMF evidence, ChimneyBoy does not; the reader's reach is 2.
  const LevelCase cases[] = {
      {"1 unit, same room, evidence: top level", "WeepingNanny", kGhost + glm::vec3(1.f, 0.f, 0.f), 4},
      {"2.5 rounds to 2: top level", "WeepingNanny", kGhost + glm::vec3(2.5f, 0.f, 0.f), 4},
      {"2.5 without the evidence: 3", "ChimneyBoy", kGhost + glm::vec3(2.5f, 0.f, 0.f), 3},
      {"2.6 rounds to 3: 2", "WeepingNanny", kGhost + glm::vec3(2.6f, 0.f, 0.f), 2},
      {"3.5 rounds to 4: 2", "WeepingNanny", kGhost + glm::vec3(3.5f, 0.f, 0.f), 2},
      {"4.5 rounds to 4: 2", "WeepingNanny", kGhost + glm::vec3(4.5f, 0.f, 0.f), 2},
      {"5.5 rounds to 6: 1", "WeepingNanny", kGhost + glm::vec3(5.5f, 0.f, 0.f), 1},
      {"the attic above: another floor", "WeepingNanny", kGhost + glm::vec3(0.f, 3.f, 0.f), 1},
  };
  // The ghost is at x -3.5, so even the offset of 5.5 ends at x 2, still inside the study: along x
  // only the distance changes. Rounding decides the edges: 2.5 becomes 2, which is within the
  // reach, while 2.6 becomes 3, which is not. The attic case keeps x and z and changes only the
  // height.
  for (const LevelCase& c : cases) ExpectLevel(c);
}

TEST(EMFReader, OutsideTheHouseItReadsOneForNoRoomIsOnTheGhostsFloor) {
  ToolTeam team(2, "WeepingNanny");
  ASSERT_TRUE(team.Start({{"EMFReader", {2.5f, 0.5f, 0.5f}}})) << team.Error();
  // Near the east wall, the ghost can be close to a reader that has left the study. At x 5 the
  // reader is 1.5 away, which rounds to 2 and would be within reach, so the level of 1 must come
  // from the house test.
  team.PlaceGhost({3.5f, 0.5f, 0.5f});  // by the study's east wall
  team.As(0, [&] { team.On<EMFReader>(0, kReader).SyncUse(); });
  const auto levelAt = [&](const glm::vec3& at) {
    // The reader is moved by hand on both peers, so the reading does not depend on its position
    // being synchronised.
    for (int p = 0; p < 2; ++p) team.On<EMFReader>(p, kReader).GetTransform().SetPosition(at);
    team.RunSeconds(0.3f);
    return team.On<EMFReader>(1, kReader).EMFLevel;
  };
  EXPECT_EQ(levelAt({2.5f, 0.5f, 0.5f}), 4);
  EXPECT_EQ(levelAt({5.f, 0.5f, 0.5f}), 1) << "between the study and the hall, 1.5 from the ghost";
  // Back at the first place the level must recover, so a reading taken outside does not stick.
  EXPECT_EQ(levelAt({2.5f, 0.5f, 0.5f}), 4);
  team.PlaceGhost({5.f, 0.5f, 0.5f});
  EXPECT_EQ(levelAt({4.f, 0.5f, 0.5f}), 1) << "the ghost outside, the reader 1 away in the study";
}

TEST(EMFReader, OffItReadsZeroAndIsSilentAndOnAgainItBeepsAtItsLevel) {
  ToolTeam team(2, "WeepingNanny");
  ASSERT_TRUE(team.Start({{"EMFReader", {10.f, 0.5f, 1.f}}})) << team.Error();
  team.PlaceGhost(kGhost);
  int toggles = 0;
  // The handler is added on peer 1 while the host does the switching, so it counts switches that
  // came over the network.
  team.On<EMFReader>(1, kReader).onToolEnabled.Add([&] { ++toggles; });
  const auto use = [&] { team.As(0, [&] { team.On<EMFReader>(0, kReader).SyncUse(); }); };
  const auto beeps = [&] { return team.Started(1, "EMF_short"); };
  use();
  // The reader is 13.5 units from the ghost and so at level 1. Seven seconds hold two full waits
  // of 3 s, which gives two beeps, or three if one sounds at the start.
  team.RunSeconds(7.f);
  const int atOne = beeps();
  EXPECT_GE(atOne, 2) << "level 1 beeps every 3 s";
  EXPECT_LE(atOne, 3);
  use();
  team.RunSeconds(7.f);
  EXPECT_EQ(team.On<EMFReader>(1, kReader).EMFLevel, 0);
  EXPECT_FALSE(team.On<EMFReader>(1, kReader).isUsed);
  EXPECT_LE(beeps(), atOne + 1) << "silent while off, but for the beep whose wait had begun";
  // Started only counts up, so later checks subtract the count taken at the start of their own
  // stretch.
  const int offBeeps = beeps();
  // Switching on sets level 1 directly; the beeping that waited through the off time goes on.
  use();
  team.RunSeconds(7.f);
  EXPECT_EQ(team.On<EMFReader>(1, kReader).EMFLevel, 1);
  EXPECT_GE(beeps() - offBeeps, 2);
  EXPECT_LE(beeps() - offBeeps, 3);
  // On, off and on again: three switches, with the same number of switch sounds.
  EXPECT_EQ(toggles, 3);
  EXPECT_EQ(team.Started(1, "ToolSwitch"), 3);
  // The ghost comes near: the level changes and the beeping restarts, fast.
  const int before = beeps();
  team.PlaceGhost({10.f, 0.5f, -0.5f});
  // The reader now lies 3 units from the ghost in the hall: beyond the reach of 2, but near enough
  // for level 2.
  for (int p = 0; p < 2; ++p) team.On<EMFReader>(p, kReader).GetTransform().SetPosition({10.f, 0.5f, 2.5f});
  team.RunSeconds(4.2f);
  EXPECT_EQ(team.On<EMFReader>(1, kReader).EMFLevel, 2);
  // Ten waits of 0.4 s fit into 4.2 s; the lower bound of 9 leaves some time for the new level to
  // be noticed.
  EXPECT_GE(beeps() - before, 9) << "level 2 beeps every 0.4 s";
  EXPECT_LE(beeps() - before, 10);
}

TEST(EMFReader, TheNeedleSettlesAtTheLevelsAngle) {
  ToolTeam team(1, "ChimneyBoy");
  // An offset of 1.5 rounds to 2, within the reach. Without the evidence that gives level 3, not
  // 4.
  ASSERT_TRUE(team.Start({{"EMFReader", kGhost + glm::vec3(1.5f, 0.f, 0.f)}})) << team.Error();
  team.PlaceGhost(kGhost);
  EMFReader& reader = team.On<EMFReader>(0, kReader);
  ASSERT_TRUE(reader.arrow);
  EXPECT_FLOAT_EQ(reader.arrowAngle, EMFReader::startAngle);
  team.As(0, [&] { reader.SyncUse(); });
  team.RunSeconds(2.f);
  ASSERT_EQ(reader.EMFLevel, 3);
  // -50 + 20 x 3, swinging 3 x 3 degrees about it.
  EXPECT_NEAR(reader.arrowAngle, 10.f, 9.5f);
  // The field and the arrow's real rotation must agree, or the needle drawn would not be the one
  // computed.
  EXPECT_NEAR(NeedleAngle(reader), reader.arrowAngle, 0.01f);
}

TEST(BrokenEMFReader, AHeldReaderBrokenByTheHostLeavesTheHandOneSecondLaterOnEveryPeer) {
  for (int peers : {2, 4}) {
    SCOPED_TRACE(std::to_string(peers) + " peers");
    ToolTeam team(peers, "WeepingNanny");
    ASSERT_TRUE(team.Start({{"EMFReader", {10.f, 0.5f, 1.f}}})) << team.Error();
    // The last peer holds the reader, so the holder is a client and the break has to travel from
    // the host to the hand.
    const int holder = peers - 1;
    ASSERT_TRUE(team.PickUp(holder, kReader));
    team.As(0, [&] { team.On<EMFReader>(0, kReader).SetBrokenStatus(true); });
    // The checks at 0.9 s and 1.2 s stand on either side of the one-second delay: a drop at once
    // fails the first, and no drop fails the second.
    team.RunSeconds(0.9f);
    // The host's needle is the reference for the loop below. Its angle may be anywhere from -40 to
    // 34, so peers choosing their own would hardly agree to within 0.01.
    const float angle = NeedleAngle(team.On<EMFReader>(0, kReader));
    EXPECT_GE(angle, -40.f);
    EXPECT_LE(angle, 34.f);
    for (int p = 0; p < peers; ++p) {
      EMFReader& reader = team.On<EMFReader>(p, kReader);
      EXPECT_TRUE(reader.isBroken) << "peer " << p;
      EXPECT_TRUE(reader.isLocked());
      EXPECT_EQ(reader.objectName(), "EMF detector broken");
      EXPECT_NEAR(NeedleAngle(reader), angle, 0.01f) << "peer " << p << ": the host's angle";
      EXPECT_TRUE(team.Hand(p, holder).hasTool()) << "peer " << p << ": still held at 0.9 s";
      EXPECT_TRUE(reader.particlesWhenBroken->IsPlaying());
      EXPECT_EQ(team.Started(p, "EMF_crackle"), 1) << "peer " << p;
    }
    team.RunSeconds(0.3f);
    for (int p = 0; p < peers; ++p)
      EXPECT_FALSE(team.Hand(p, holder).hasTool()) << "peer " << p << ": dropped by 1.2 s";
    team.ExpectNoErrors();
  }
}

TEST(BrokenEMFReader, ABrokenReaderIgnoresItsSwitchUntilTheHostRepairsIt) {
  ToolTeam team(2, "WeepingNanny");
  ASSERT_TRUE(team.Start({{"EMFReader", {10.f, 0.5f, 1.f}}})) << team.Error();
  // The reader is broken while it is off, so isUsed must stay false after the client's attempt
  // below.
  team.As(0, [&] { team.On<EMFReader>(0, kReader).SetBrokenStatus(true); });
  team.Frame();
  team.As(1, [&] { team.On<EMFReader>(1, kReader).SyncUse(); });
  team.RunSeconds(0.5f);
  for (int p = 0; p < 2; ++p) EXPECT_FALSE(team.On<EMFReader>(p, kReader).isUsed) << "peer " << p;
  // Only the host decides: a client's repair sends nothing, a forged one is dropped.
  team.As(1, [&] { team.On<EMFReader>(1, kReader).SetBrokenStatus(false); });
  // Calling the RPC directly goes around SetBrokenStatus, so this time the refusal has to come
  // from the receiving side.
  team.As(1, [&] {
    team.On<EMFReader>(1, kReader).Rpc(&EMFReader::SyncSetBrokenStatus, sh::NetTarget::All, false, 0);
  });
  team.RunSeconds(0.5f);
  EXPECT_TRUE(team.On<EMFReader>(0, kReader).isBroken);
  team.As(0, [&] { team.On<EMFReader>(0, kReader).SetBrokenStatus(false); });
  team.RunSeconds(0.5f);
  for (int p = 0; p < 2; ++p) {
    EMFReader& reader = team.On<EMFReader>(p, kReader);
    EXPECT_FALSE(reader.isBroken) << "peer " << p;
    EXPECT_FALSE(reader.particlesWhenBroken->IsPlaying());
    EXPECT_EQ(reader.objectName(), "EMF detector");
  }
  // This is the same call that was ignored earlier. That it works now shows that the break was
  // what blocked it.
  team.As(1, [&] { team.On<EMFReader>(1, kReader).SyncUse(); });
  team.RunSeconds(0.5f);
  for (int p = 0; p < 2; ++p) EXPECT_TRUE(team.On<EMFReader>(p, kReader).isUsed) << "peer " << p;
}

}  // namespace
}  // namespace tools_test
