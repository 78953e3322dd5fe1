// The thermometer's three ranges drawn by the host, the radio's reply with its cool-down, and the
// UV lamp showing a hand print only where its light falls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "tools/inventory.h"
#include "tools/radio.h"
#include "tools/segment_display.h"
#include "tools/termometr.h"
#include "tools/tool_world.h"
#include "tools/uv_lamp.h"

namespace tools_test {
namespace {

// The id by which the tests find the one tool that each team starts with.
constexpr int kTool = 15;
const glm::vec3 kGhost{-3.5f, 0.5f, 0.5f};

// One placing of the thermometer and the readings allowed there; `min` and `max` are both
// inclusive.
struct RangeCase {
  const char* what;
  const char* ghostType;
  float fromGhost;  // along x
  float min, max;
};

TEST(Termometr, ShowsTheHostsDrawsFromTheRangeOfWhereItIs) {
  // The thermometer reaches 3 units; WeepingNanny leaves freezing temperatures, HushWarden does not.
  const RangeCase cases[] = {
      {"far from the ghost", "WeepingNanny", 6.f, 14.f, 19.f},
      {"near a ghost without the evidence", "HushWarden", 2.f, 3.f, 8.f},
      {"near a ghost with the evidence", "WeepingNanny", 2.f, -6.f, -1.f},
      {"at its reach", "WeepingNanny", 3.f, -6.f, -1.f},
      {"just beyond its reach", "WeepingNanny", 3.1f, 14.f, 19.f},
  };
  // A fresh team for each case keeps an earlier reading from passing as a new one. With the ghost
  // at x -3.5, an offset of 6 puts the thermometer at x 2.5. The pair 3 and 3.1 pins the edge of
  // the reach: 3 still counts as near.
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    ToolTeam team(2, c.ghostType);
    ASSERT_TRUE(team.Start({{"Termometr", kGhost + glm::vec3(c.fromGhost, 0.f, 0.f)}})) << team.Error();
    team.PlaceGhost(kGhost);
    std::set<std::string> readings;
    for (int second = 0; second < 5; ++second) {
      team.RunSeconds(1.f);
      // The client's text is compared with the host's after each second; peers drawing for
      // themselves would soon show different numbers.
      const std::string shown = team.On<Termometr>(1, kTool).text->GetText();
      EXPECT_EQ(team.On<Termometr>(0, kTool).text->GetText(), shown) << "the host's draw on every peer";
      ASSERT_FALSE(shown.empty());
      const float value = std::strtof(shown.c_str(), nullptr);
      EXPECT_GE(value, c.min) << shown;
      EXPECT_LE(value, c.max) << shown;
      // In "-3.4" the point is at index 2 of 4 characters, so it is second from the end. A reading
      // without a point fails as well, since find then returns npos.
      EXPECT_EQ(shown.find('.'), shown.size() - 2) << "one decimal: " << shown;
      readings.insert(shown);
    }
    // Two different readings out of five are enough, because separate draws can give the same
    // number by chance.
    EXPECT_GE(readings.size(), 2u) << "a new draw every second";
  }
}

TEST(Termometr, ItsPanelShowsOnlyWhileOnAndTheReadingGoesOnEitherWay) {
  ToolTeam team(2, "WeepingNanny");
  ASSERT_TRUE(team.Start({{"Termometr", {10.f, 0.5f, 1.f}}})) << team.Error();
  for (int p = 0; p < 2; ++p) EXPECT_FALSE(team.On<Termometr>(p, kTool).panel->ActiveSelf());
  // Slightly more than a second, so that at least one draw has been made although nobody has
  // switched the tool on.
  team.RunSeconds(1.1f);
  EXPECT_FALSE(team.On<Termometr>(1, kTool).text->GetText().empty()) << "read while off";
  ASSERT_TRUE(team.PickUp(1, kTool));
  // The tool is used through the holder's own hand, as peer 1; the two frames after it let the
  // switch reach the host before both panels are checked.
  team.As(1, [&] { team.OwnHand(1).UseTool(); });
  team.Frame();
  team.Frame();
  for (int p = 0; p < 2; ++p) {
    EXPECT_TRUE(team.On<Termometr>(p, kTool).panel->ActiveSelf()) << "peer " << p;
    EXPECT_GT(team.On<Termometr>(p, kTool).text->LitSegments(), 0);
    EXPECT_EQ(team.Started(p, "ToolSwitch"), 1) << "peer " << p;
  }
  // The same use switches it off again.
  team.As(1, [&] { team.OwnHand(1).UseTool(); });
  team.Frame();
  team.Frame();
  for (int p = 0; p < 2; ++p) EXPECT_FALSE(team.On<Termometr>(p, kTool).panel->ActiveSelf()) << "peer " << p;
}

// ---- the radio

int Replies(ToolTeam& team, int peer) {
  // The sum covers all six clips because the tests care how many replies were heard, not which one
  // was picked.
  int count = 0;
  for (const char* clip : {"Reply01", "Reply02", "Reply03", "Reply04", "Reply05", "Reply06"})
    count += team.Started(peer, clip);
  return count;
}

TEST(Radio, OneReplyPlaysOnEveryPeerAndASecondDuringItsCoolDownIsIgnored) {
  ToolTeam team(4, "HushWarden");  // answers through the radio
  ASSERT_TRUE(team.Start({{"Radio", {0.f, 0.5f, 1.f}}})) << team.Error();
  // A client switches the radio on, so the panel and the hiss on the other three peers show that
  // the switch was passed on.
  team.As(2, [&] { team.On<Radio>(2, kTool).SyncUse(); });
  team.Harness().RunFrames(3);
  for (int p = 0; p < 4; ++p) {
    EXPECT_TRUE(team.On<Radio>(p, kTool).panel->ActiveSelf()) << "peer " << p;
    EXPECT_EQ(team.Started(p, "RadioStatic"), 1) << "peer " << p << ": the hiss";
  }
  // Asks for a reply as the host. The result says only that it was sent; whether a peer played it
  // shows in Replies and canGetReply.
  const auto reply = [&] {
    bool sent = false;
    team.As(0, [&] { sent = team.On<Radio>(0, kTool).TryReply(); });
    return sent;
  };
  ASSERT_TRUE(reply());
  team.Harness().RunFrames(3);
  // Three frames after the first reply the cool-down is running on the peers. This one is still
  // sent, yet the count below stays at 1 on each peer.
  ASSERT_TRUE(reply()) << "the host sends; every peer decides whether it can hear it";
  team.RunSeconds(1.f);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(Replies(team, p), 1) << "peer " << p;
    EXPECT_FALSE(team.On<Radio>(p, kTool).canGetReply);
  }
  // Wait until all four peers can hear again, for at most 20 seconds of frames. Asking while one
  // of them was still cooling down would leave that peer a reply short.
  ASSERT_TRUE(team.RunUntil(
      [&] {
        for (int p = 0; p < 4; ++p)
          if (!team.On<Radio>(p, kTool).canGetReply) return false;
        return true;
      },
      static_cast<int>(20.f / kFrame)));
  ASSERT_TRUE(reply());
  team.RunSeconds(0.5f);
  // Two in total: the first reply and this third one. The second was dropped, not put off until
  // the cool-down ended.
  for (int p = 0; p < 4; ++p) EXPECT_EQ(Replies(team, p), 2) << "peer " << p << ": heard after the cool-down";
  team.ExpectNoErrors();
}

TEST(Radio, OnlyTheHostsRadioThatIsOnAndAGhostThatAnswersReply) {
  {
    ToolTeam team(2, "HushWarden");
    ASSERT_TRUE(team.Start({{"Radio", {0.f, 0.5f, 1.f}}})) << team.Error();
    // It starts as true so that the check fails if TryReply does not run or does not refuse.
    bool sent = true;
    team.As(0, [&] { sent = team.On<Radio>(0, kTool).TryReply(); });
    EXPECT_FALSE(sent) << "the radio is off";
    team.As(1, [&] { team.On<Radio>(1, kTool).SyncUse(); });
    team.Harness().RunFrames(3);
    // The radio is on by now and the ghost answers, which leaves the caller's role as the only
    // ground for the refusal.
    team.As(1, [&] { sent = team.On<Radio>(1, kTool).TryReply(); });
    EXPECT_FALSE(sent) << "a client decides nothing";
    // Off again: the hiss stops and a reply would be dropped.
    team.As(1, [&] { team.On<Radio>(1, kTool).SyncUse(); });
    team.Harness().RunFrames(3);
    for (int p = 0; p < 2; ++p) EXPECT_EQ(team.Audio(p).PlayingCount("RadioStatic"), 0) << "peer " << p;
  }
  ToolTeam team(2, "WeepingNanny");  // no spirit box
  ASSERT_TRUE(team.Start({{"Radio", {0.f, 0.5f, 1.f}}})) << team.Error();
  // Here the host asks with the radio on, so only the type of ghost can make TryReply refuse.
  team.As(0, [&] { team.On<Radio>(0, kTool).SyncUse(); });
  team.Frame();
  bool sent = true;
  team.As(0, [&] { sent = team.On<Radio>(0, kTool).TryReply(); });
  EXPECT_FALSE(sent);
}

// ---- the UV lamp

// A hand print on every peer: a UVVisible thing with a visible plate.
void PlacePrint(ToolTeam& team, const glm::vec3& at) {
  // The print is built separately in each peer's scene and is not spawned over the network, so
  // each peer decides for itself whether its own copy is lit. The plate is a child of the print,
  // where PrintShows looks for its renderer.
  for (int p = 0; p < team.Count(); ++p) {
    team.As(p, [&] {
      sh::Scene& scene = team[p].GetScene();
      sh::GameObject& print = scene.CreateGameObject("Print");
      print.GetTransform().SetPosition(at);
      print.AddComponent<UVVisible>();
      sh::GameObject& plate = scene.CreateGameObject("Plate", &print.GetTransform());
      plate.GetTransform().SetLocalScale({0.15f, 0.2f, 0.01f});
      plate.AddComponent<sh::MeshFilter>().primitive = sh::PrimitiveType::Box;
      plate.AddComponent<sh::MeshRenderer>();
    });
  }
  team.Harness().RunFrames(2);
}

bool PrintShows(ToolTeam& team, int peer) {
  const sh::GameObject* print = team[peer].FindByPath("Print");
  const UVVisible* uv = print ? print->GetComponent<UVVisible>() : nullptr;
  const sh::MeshRenderer* plate = print ? print->GetComponentInChildren<sh::MeshRenderer>(true) : nullptr;
  EXPECT_TRUE(uv && plate);
  // A missing print has already failed the expectation above; returning here avoids reading
  // through null while the test goes on.
  if (!uv || !plate) return false;
  EXPECT_EQ(uv->visible(), plate->Enabled()) << "the plate follows the print";
  return uv->visible();
}

TEST(UVLamp, AHandPrintShowsOnlyInTheLightOfALampThatIsOn) {
  ToolTeam team(2, "HushWarden");
  ASSERT_TRUE(team.Start({{"UVLamp", {12.f, 0.5f, 1.f}}})) << team.Error();
  // The holder stands at z -2 looking along +z. The print at z 1 is then 3 units ahead and 0.2 to
  // the side, inside the beam once the lamp is on.
  team.MovePlayer(1, {10.f, 0.f, -2.f}, {0.f, 0.f, 1.f});
  ASSERT_TRUE(team.PickUp(1, kTool));
  PlacePrint(team, {10.2f, 1.3f, 1.f});
  // Gives a change three frames to reach both peers, then checks both: the lamp is held by peer 1,
  // but the host must light its own print too.
  const auto expectShows = [&](bool shows, const char* what) {
    team.Harness().RunFrames(3);
    for (int p = 0; p < 2; ++p) EXPECT_EQ(PrintShows(team, p), shows) << what << ", peer " << p;
  };
  expectShows(false, "the lamp is off");
  team.As(1, [&] { team.OwnHand(1).UseTool(); });
  expectShows(true, "in the lamp's light");
  for (int p = 0; p < 2; ++p) EXPECT_TRUE(team.On<UVLamp>(p, kTool).light->ActiveSelf());
  // Facing almost along +x swings the beam off the print while the distance stays the same, so
  // this step tests the angle alone.
  team.MovePlayer(1, {10.f, 0.f, -2.f}, {1.f, 0.f, 0.2f});
  expectShows(false, "the lamp turned away");
  // Facing the print again from z -7 makes the distance 8 instead of 3, so only the reach can hide
  // it.
  team.MovePlayer(1, {10.f, 0.f, -7.f}, {0.f, 0.f, 1.f});
  expectShows(false, "beyond the light's reach");
  team.MovePlayer(1, {10.f, 0.f, -2.f}, {0.f, 0.f, 1.f});
  expectShows(true, "back in the light");
  // The wall is put into both scenes, because each peer tests the light against its own colliders.
  // It spans x 8.5 to 11.5 and y -0.5 to 2.5 at z -0.5, right across the line from the lamp to the
  // print.
  for (int p = 0; p < 2; ++p) {
    team.As(p, [&] {
      sh::GameObject& wall = team[p].GetScene().CreateGameObject("Wall");
      wall.GetTransform().SetPosition({10.f, 1.f, -0.5f});
      wall.AddComponent<sh::BoxCollider>().SetSize({3.f, 3.f, 0.1f});
    });
  }
  team.Harness().RunFrames(2);
  expectShows(false, "a wall in between");
  // Removing the wall must bring the print back without touching the lamp, which shows that the
  // light is tested anew and not just once.
  for (int p = 0; p < 2; ++p) team.As(p, [&] { team[p].GetScene().Destroy(*team[p].FindByPath("Wall")); });
  expectShows(true, "the wall gone");
  team.As(1, [&] { team.OwnHand(1).UseTool(); });
  expectShows(false, "switched off");
  for (int p = 0; p < 2; ++p) EXPECT_FALSE(team.On<UVLamp>(p, kTool).light->ActiveSelf());
}

}  // namespace
}  // namespace tools_test
