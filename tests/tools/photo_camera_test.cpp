// The notebook and the photo camera on two peers: the host's sign shown a second later everywhere,
// the open and closed book; the camera's ghost test by distance, angle and visibility, four
// photographs shared as JPEG and a refused fifth, the kill when the configuration matches, and a
// camera that nothing filled finding the scene's services itself.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/windows_manager.h"
#include "ghost/ghost.h"
#include "ghost/ghost_profile.h"
#include "ghost/ghost_sync.h"
#include "mission/game_data_collector.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "tools/inventory.h"
#include "tools/note.h"
#include "tools/photo_camera.h"
#include "tools/radio.h"
#include "tools/segment_display.h"
#include "tools/tool_world.h"

namespace tools_test {
namespace {

// Takes photographs and writes in notebooks on teams of simulated peers, then compares what each
// peer keeps and shows. Most camera tests go through CameraTeam, which puts the camera in player
// 1's hand, places the ghost relative to that peer's lens, shoots, and reads the photographs back
// from each peer's runtime. A kill needs two things at once, a photograph that shows the ghost and
// a configuration that matches its profile, so the tests set them apart from each other. The
// notebook tests step the clock around the sign's delay, and the last test sends messages that the
// receivers must drop.
constexpr int kCamera = 15;
const glm::vec3 kOnTheHallFloor{11.f, 0.5f, 2.f};

// Where the ghost stands so that the point 1 unit above its feet is `distance` from the lens and
// `degrees` off the lens's axis (turned about the vertical).
glm::vec3 GhostFeetFor(const glm::vec3& lens, const glm::vec3& forward, float distance, float degrees) {
  // A positive angle turns +z towards +x. With the lens at the origin looking along +z, 6.9 units
  // and 59 degrees give a point near (5.91, 0, 3.55) and feet at (5.91, -1, 3.55). The forward
  // vector must have length 1, or the distance comes out scaled.
  const glm::vec3 direction = glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f)) * forward;
  return lens + direction * distance - glm::vec3(0.f, 1.f, 0.f);
}

TEST(PhotoCameraGhostTest, ShowsTheGhostNearerThanSevenUnitsUnderSixtyDegreesAndVisible) {
  const glm::vec3 lens(0.f), ahead(0.f, 0.f, 1.f);
  struct Case {
    float distance, degrees;
    bool visible, ghosted;
  };
  // The rows sit on both sides of each limit. 6.9 passes and 7 exactly does not, so the distance
  // limit is strict; 59 passes and 61 does not. -59 shows that the side does not matter, 120 is
  // behind the lens, and the invisible ghost at 3 units straight ahead fails by visibility alone.
  const Case cases[] = {
      {6.9f, 59.f, true, true}, {7.f, 0.f, true, false},   {6.9f, 61.f, true, false},
      {3.f, 0.f, false, false}, {0.5f, -59.f, true, true}, {6.9f, 120.f, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        PhotoCamera::ShowsGhost(lens, ahead, GhostFeetFor(lens, ahead, c.distance, c.degrees), c.visible),
        c.ghosted)
        << c.distance << " units, " << c.degrees << " degrees, " << (c.visible ? "visible" : "invisible");
  }
  // The lens right at the point above the ghost's feet: no direction, no ghost.
  EXPECT_FALSE(PhotoCamera::ShowsGhost(lens, ahead, lens - glm::vec3(0.f, 1.f, 0.f), true));
}

// The photographer is player 1, a client, so each picture has to travel to the host as well.
// StartTeam must run before the other helpers, since they all work on the team it creates.
class CameraTeam : public ::testing::Test {
 protected:
  // Player 1 holds the camera in the hall, looking along +z.
  void StartTeam(const char* ghostType, bool filled = true, int peers = 2) {
    team_ = std::make_unique<ToolTeam>(peers, ghostType);
    ASSERT_TRUE(team_->Start({{"PhotoCamera", kOnTheHallFloor, filled}})) << team_->Error();
    team_->MovePlayer(1, {10.f, 0.f, -2.f}, {0.f, 0.f, 1.f});
    // Switched off before the pick-up, because picking up a camera with this flag on opens the
    // configuration window on the picker's peer.
    for (int p = 0; p < team_->Count(); ++p) team_->On<PhotoCamera>(p, kCamera).mustBeConfigurator = false;
    ASSERT_TRUE(team_->PickUp(1, kCamera));
    // The ghost starts visible, so a test that only changes distance and angle need not think of
    // it.
    team_->ShowGhost(true);
  }
  ToolTeam& Team() { return *team_; }
  PhotoCamera& Camera(int peer) { return team_->On<PhotoCamera>(peer, kCamera); }
  // The lens as the photographer's peer has it.
  const sh::Transform& Lens() { return Camera(1).camera->GetTransform(); }
  // Works from where the lens is now, so call it once the camera is in the hand and again after
  // the player or camera has moved.
  void PlaceGhostFor(float distance, float degrees) {
    team_->PlaceGhost(GhostFeetFor(Lens().Position(), Lens().Forward(), distance, degrees));
  }
  // Uses the tool through the hand, as a player would, then waits for the picture to reach the
  // other peers.
  void Shoot() {
    team_->As(1, [&] { team_->OwnHand(1).UseTool(); });
    team_->RunSeconds(0.2f);
  }
  // The flags come back in the order the photographs were taken, which lets a test compare a whole
  // series at once.
  std::vector<bool> Ghosted(int peer) {
    std::vector<bool> flags;
    for (const PhotoCamera::GhostPhoto& photo : PhotoCamera::photos(team_->Harness()[peer].GetRuntime()))
      flags.push_back(photo.ghosted);
    return flags;
  }
  // Writes the pair into each peer's own collector, so the outcome does not hang on which peer
  // compares it with the ghost's profile.
  void SetConfiguration(float amplitude, float frequency) {
    for (int p = 0; p < team_->Count(); ++p) {
      auto* collector = team_->Harness()[p].GetScene().FindObjectOfType<GameDataCollector>();
      collector->SetGhostAmplitude(amplitude);
      collector->SetGhostFrequency(frequency);
    }
  }
  int Kills() const { return kills_; }
  // Listens on every peer, so one death on a team of two counts as 2. Call it once, after
  // StartTeam: a second call would count each kill twice.
  void CountKills() {
    for (int p = 0; p < team_->Count(); ++p) team_->Sync(p).onGhostKilled.Add([this] { ++kills_; });
  }

 private:
  std::unique_ptr<ToolTeam> team_;
  int kills_ = 0;
};

TEST_F(CameraTeam, FourPhotographsReachEveryPeerWithTheirGhostTestAndAFifthIsRefusedSilently) {
  StartTeam("WeepingNanny", true, 4);
  ToolTeam& team = Team();
  for (int p = 0; p < team.Count(); ++p) {
    EXPECT_EQ(Camera(p).counter->GetText(), "0/4") << "peer " << p;
    EXPECT_EQ(Camera(p).resultView->GetMaterial()->texture.Get(), nullptr)
        << "peer " << p << ": a blank screen";
  }
  // Started counts from the beginning of the run, so the checks below use the difference from
  // here.
  std::vector<int> shuttersAtStart;
  for (int p = 0; p < team.Count(); ++p) shuttersAtStart.push_back(team.Started(p, "CameraSound"));
  struct Shot {
    float distance, degrees;
    bool visible;
  };
  // Only the first shot meets all three conditions. The second fails by distance, the third by
  // angle and the fourth by visibility, which gives the expected flags true, false, false, false.
  const Shot shots[] = {{6.9f, 59.f, true}, {7.f, 0.f, true}, {6.9f, 61.f, true}, {3.f, 0.f, false}};
  int taken = 0;
  for (const Shot& shot : shots) {
    // Visibility and place are both set anew for each shot, so nothing carries over from the one
    // before.
    team.ShowGhost(shot.visible);
    PlaceGhostFor(shot.distance, shot.degrees);
    Shoot();
    ++taken;
    for (int p = 0; p < team.Count(); ++p)
      EXPECT_EQ(Camera(p).counter->GetText(), std::to_string(taken) + "/4")
          << "peer " << p << ", shot " << taken;
  }
  const std::vector<bool> expected{true, false, false, false};
  for (int p = 0; p < team.Count(); ++p) {
    EXPECT_EQ(Ghosted(p), expected) << "peer " << p;
    EXPECT_EQ(team.Started(p, "CameraSound") - shuttersAtStart[static_cast<std::size_t>(p)], 4)
        << "peer " << p << " hears every shutter";
  }
  // Each camera's screen shows the last photograph its peer keeps.
  for (int p = 0; p < team.Count(); ++p) {
    const sh::Material* screen = Camera(p).resultView->GetMaterial();
    ASSERT_NE(screen, nullptr);
    // The same texture object, not an equal copy: the screen has to follow the newest photograph
    // in the peer's list.
    EXPECT_EQ(screen->texture.Get(), PhotoCamera::photos(team[p].GetRuntime()).back().texture.get())
        << "peer " << p;
  }
  // The other peers' pictures came as JPEG: full size, decoded.
  for (int p : {0, 2, 3}) {
    // Every peer but 1, whose own pictures were rendered there and not received.
    for (const PhotoCamera::GhostPhoto& photo : PhotoCamera::photos(team[p].GetRuntime())) {
      ASSERT_TRUE(photo.texture);
      EXPECT_EQ(photo.texture->Width(), PhotoCamera::kWidth);
      EXPECT_EQ(photo.texture->Pixels().height, PhotoCamera::kHeight);
    }
  }
  // The fifth: no shutter, no picture, nothing sent.
  const int shutters = team.Started(0, "CameraSound");
  team.ShowGhost(true);
  // Two units straight ahead with the ghost visible would make a good photograph, so only the
  // limit of four can be the reason for refusing it.
  PlaceGhostFor(2.f, 0.f);
  Shoot();
  team.RunSeconds(0.5f);
  for (int p = 0; p < team.Count(); ++p) {
    EXPECT_EQ(Ghosted(p).size(), 4u) << "peer " << p;
    EXPECT_EQ(Camera(p).counter->GetText(), "4/4");
  }
  // Peer 0 is not the photographer, so silence here also means that no shutter was passed on.
  EXPECT_EQ(team.Started(0, "CameraSound"), shutters);
  team.ExpectNoErrors();
}

TEST_F(CameraTeam, APhotographOfTheGhostKillsItOnlyWhenTheConfigurationMatches) {
  StartTeam("WeepingNanny");
  ToolTeam& team = Team();
  CountKills();
  // Well inside both limits, so this photograph shows the ghost and only the configuration stands
  // in the way of a kill.
  PlaceGhostFor(3.f, 10.f);
  Shoot();
  team.RunSeconds(1.f);
  EXPECT_EQ(Ghosted(0), std::vector<bool>{true}) << "kept";
  EXPECT_EQ(Kills(), 0) << "the default 50 / 50 is not this ghost's";
  const GhostProfile& type = *team.HostGhost()->profile;
  SetConfiguration(type.amplitude, type.frequency);
  // Now the other way round: the configuration matches, but 80 degrees is outside the limit of 60.
  PlaceGhostFor(3.f, 80.f);
  Shoot();
  team.RunSeconds(1.f);
  EXPECT_EQ(Kills(), 0) << "a photograph without the ghost does not kill";
  PlaceGhostFor(3.f, -10.f);
  Shoot();
  team.RunSeconds(1.f);
  EXPECT_EQ(Kills(), 2) << "the ghost dies on both peers";
  // The photographs that did not kill are kept as well, in order. Three shots stay under the limit
  // of four, so none of them was refused.
  EXPECT_EQ(Ghosted(0), (std::vector<bool>{true, false, true}));
}

TEST_F(CameraTeam, ACameraThatNothingFilledFindsTheScenesServicesAndCanKill) {
  StartTeam("WeepingNanny", false);
  ToolTeam& team = Team();
  // Nothing was handed to the camera at the start, so these references can only be ones it found
  // for itself on each peer.
  for (int p = 0; p < team.Count(); ++p) {
    EXPECT_TRUE(Camera(p).windowsManager) << "peer " << p;
    EXPECT_TRUE(Camera(p).gameDataCollector) << "peer " << p;
    EXPECT_TRUE(Camera(p).ghostSync) << "peer " << p;
  }
  CountKills();
  const GhostProfile& type = *team.HostGhost()->profile;
  SetConfiguration(type.amplitude, type.frequency);
  PlaceGhostFor(4.f, 0.f);
  Shoot();
  team.RunSeconds(1.f);
  // Shows that the services it found are the working ones: one death, heard on both peers.
  EXPECT_EQ(Kills(), 2);
  team.ExpectNoErrors();
}

TEST(PhotoCameraPickUp, OpensTheCameraConfigurationOnThePickersPeerEachTimeUnlessTheTutorialSaysNot) {
  ToolTeam team(2, "WeepingNanny");
  ASSERT_TRUE(team.Start({{"PhotoCamera", kOnTheHallFloor, false}})) << team.Error();
  // Counts the windows a peer has open. Nothing in this test closes one, so the number grows with
  // each opening: 1 after the first pick-up, 2 after the second.
  const auto opened = [&](int peer) {
    return team[peer].GetScene().FindObjectOfType<WindowsManager>()->windows().size();
  };
  ASSERT_TRUE(team.PickUp(1, kCamera));
  EXPECT_EQ(opened(1), 1u);
  EXPECT_EQ(opened(0), 0u) << "only the picker's screen";
  // The hand must be empty before the next pick-up, since a full hand refuses one.
  team.As(1, [&] { team.OwnHand(1).TryDrop(); });
  team.RunSeconds(0.5f);
  ASSERT_TRUE(team.PickUp(1, kCamera));
  EXPECT_EQ(opened(1), 2u) << "each pick-up";
  team.As(1, [&] { team.OwnHand(1).TryDrop(); });
  team.RunSeconds(0.5f);
  // Set only on the picker's peer, which is the one where the window would open.
  team.On<PhotoCamera>(1, kCamera).mustBeConfigurator = false;
  ASSERT_TRUE(team.PickUp(1, kCamera));
  EXPECT_EQ(opened(1), 2u);
  team.ExpectNoErrors();
}

TEST(PhotoCameraMission, ACameraThatStartsLaterInTheMissionKeepsItsPhotographs) {
  ToolTeam team(1, "WeepingNanny");
  ASSERT_TRUE(team.Start({{"PhotoCamera", kOnTheHallFloor}})) << team.Error();
  team.On<PhotoCamera>(0, kCamera).mustBeConfigurator = false;
  ASSERT_TRUE(team.PickUp(0, kCamera));
  team.As(0, [&] { team.OwnHand(0).UseTool(); });
  team.Frame();
  ASSERT_EQ(PhotoCamera::photos(team[0].GetRuntime()).size(), 1u);
  // A camera bought at the store arrives now.
  team.As(0, [&] {
    // This camera starts after a photograph has been taken. The photographs belong to the runtime
    // and not to one camera, so its start must not empty the list.
    sh::Scene& scene = team[0].GetScene();
    const sh::GameObject* prefab =
        sh::AssetStore::Of(team[0].GetRuntime())->Load<sh::GameObject>("ToolItemsSkins/PhotoCamera");
    scene.Instantiate(*prefab).GetTransform().SetPosition({12.f, 0.5f, 2.f});
  });
  // Lets the new camera start, so that anything it does at its start has happened before the
  // checks.
  team.Harness().RunFrames(2);
  EXPECT_EQ(PhotoCamera::photos(team[0].GetRuntime()).size(), 1u);
  // Both cameras show the shared count, including the new one that has taken nothing itself.
  for (PhotoCamera* camera : team[0].GetScene().FindObjectsOfType<PhotoCamera>())
    EXPECT_EQ(camera->counter->GetText(), "1/4");
}

// ---- the notebook

constexpr int kNote = 15;

TEST(Note, TheHostsSignShowsOneSecondLaterWithThePenOnEveryPeer) {
  ToolTeam team(2, "WeepingNanny");  // leaves ghost writing
  ASSERT_TRUE(team.Start({{"Note", {0.f, 0.5f, 1.f}}})) << team.Error();
  EXPECT_FALSE(team.On<Note>(1, kNote).TrySetSign()) << "a client decides nothing";
  // Carried out of the lambda to be checked, because an ASSERT inside would leave only the lambda
  // and let the test go on.
  bool set = false;
  team.As(0, [&] { set = team.On<Note>(0, kNote).TrySetSign(); });
  ASSERT_TRUE(set);
  // With the 0.2 s further down this brackets the delay: nothing at 0.9 s, the sign and one sound
  // of the pen at 1.1 s.
  team.RunSeconds(0.9f);
  for (int p = 0; p < 2; ++p) {
    EXPECT_FALSE(team.On<Note>(p, kNote).hasSign()) << "peer " << p << " at 0.9 s";
    EXPECT_EQ(team.Started(p, "Writing"), 0);
  }
  team.RunSeconds(0.2f);
  // Peer 0's sign is remembered on the first pass and peer 1's is compared with it on the second.
  int shown = -1;
  for (int p = 0; p < 2; ++p) {
    Note& note = team.On<Note>(p, kNote);
    EXPECT_TRUE(note.hasSign()) << "peer " << p << " at 1.1 s";
    EXPECT_EQ(team.Started(p, "Writing"), 1) << "peer " << p;
    // The index ends up as that of the last active sign, which means something only because the
    // count must be exactly 1.
    int index = -1, count = 0;
    for (std::size_t i = 0; i < note.signs.size(); ++i) {
      if (!note.signs[i]->ActiveSelf()) continue;
      index = static_cast<int>(i);
      ++count;
    }
    EXPECT_EQ(count, 1);
    if (p == 0) shown = index;
    EXPECT_EQ(index, shown) << "the same sign everywhere";
  }
}

TEST(Note, AGhostWithoutWritingWritesNothing) {
  ToolTeam team(2, "HushWarden");
  ASSERT_TRUE(team.Start({{"Note", {0.f, 0.5f, 1.f}}})) << team.Error();
  // Starts as true, so the check below passes only if the call really returned false.
  bool set = true;
  team.As(0, [&] { set = team.On<Note>(0, kNote).TrySetSign(); });
  EXPECT_FALSE(set);
  // Twice the delay of a sign, so one that was on its way after all would be showing by now.
  team.RunSeconds(2.f);
  for (int p = 0; p < 2; ++p) EXPECT_FALSE(team.On<Note>(p, kNote).hasSign());
}

TEST(Note, ClosedWhereItLiesAndWhileCarriedOpenOnceDropped) {
  ToolTeam team(2, "WeepingNanny");
  ASSERT_TRUE(team.Start({{"Note", {10.f, 0.5f, 1.f}}})) << team.Error();
  // Besides answering, each call checks that exactly one of the two books is active, so a note
  // showing both or neither fails at once.
  const auto open = [&](int p) {
    Note& note = team.On<Note>(p, kNote);
    EXPECT_NE(note.bookOpen->ActiveSelf(), note.bookClose->ActiveSelf()) << "one book at a time";
    return note.bookOpen->ActiveSelf();
  };
  for (int p = 0; p < 2; ++p) EXPECT_FALSE(open(p));
  ASSERT_TRUE(team.PickUp(1, kNote));
  for (int p = 0; p < 2; ++p) EXPECT_FALSE(open(p)) << "carried, peer " << p;
  team.As(1, [&] { team.OwnHand(1).TryDrop(); });
  team.RunSeconds(0.3f);
  for (int p = 0; p < 2; ++p) EXPECT_TRUE(open(p)) << "dropped, peer " << p;
  // Taken by the other player this time, so closing the book does not depend on who dropped it.
  ASSERT_TRUE(team.PickUp(0, kNote));
  for (int p = 0; p < 2; ++p) EXPECT_FALSE(open(p)) << "carried again, peer " << p;
}

// ---- messages that do not fit

TEST(ToolMessages, APictureThatIsNoJpegASignOutOfRangeAndAClientsReplyAreDropped) {
  // This ghost writes nothing, so a sign in the note could come only from the message sent below.
  ToolTeam team(2, "HushWarden");
  ASSERT_TRUE(
      team.Start({{"PhotoCamera", kOnTheHallFloor}, {"Note", {0.f, 0.5f, 1.f}}, {"Radio", {1.f, 0.5f, 1.f}}}))
      << team.Error();
  // The broken picture goes to the others, so only peer 1 has to drop it. The sign goes to
  // everyone, the sender included, so both peers must refuse it.
  team.As(0, [&] {
    team.On<PhotoCamera>(0, kCamera)
        .Rpc(&PhotoCamera::SyncSetPhoto, sh::NetTarget::Others,
             sh::Bytes(std::vector<std::uint8_t>{0xFF, 0xD8, 1, 2, 3}), true);
    team.On<Note>(0, 16).Rpc(&Note::SyncSetSign, sh::NetTarget::All, 7);
  });
  team.As(0, [&] { team.On<Radio>(0, 17).SyncUse(); });
  team.Harness().RunFrames(3);  // every radio is on
  // The radio is on by now, so what is wrong with this reply is its sender: peer 1 is not the
  // host.
  team.As(1, [&] { team.On<Radio>(1, 17).Rpc(&Radio::SyncGhostReply, sh::NetTarget::All, 0, 3); });
  team.RunSeconds(2.f);
  EXPECT_TRUE(PhotoCamera::photos(team[1].GetRuntime()).empty());
  EXPECT_TRUE(team[1].Logged().ContainsFragment("a photograph that is not a picture was dropped"));
  for (int p = 0; p < 2; ++p) {
    EXPECT_FALSE(team.On<Note>(p, 16).hasSign()) << "peer " << p;
    EXPECT_TRUE(team[p].Logged().ContainsFragment("there is no sign 7")) << "peer " << p;
    EXPECT_TRUE(team.On<Radio>(p, 17).canGetReply) << "peer " << p << ": a reply only the host may send";
  }
  // The dropped messages were logged, yet they do not count as errors.
  team.ExpectNoErrors();
}

}  // namespace
}  // namespace tools_test
