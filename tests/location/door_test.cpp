// Doors in the cottage, in a room of one: the swing along its curve and its timing, the sounds of a
// player's and of the ghost's swing, reversing mid-swing, locks, prompts, and the hidden door that
// only the ghost's secret-room phase brings into play.

#include <gtest/gtest.h>

#include "location/door.h"
#include "location/location_fixture.h"
#include "location/system_interactive.h"
#include "platform/physics/collider.h"

namespace location_test {
namespace {

// The hinge's turn about its vertical axis, in (-180, 180].
float Angle(const Door& door) {
  // An angle read as 270 comes out as -90, so a mirrored door's swing can be compared with a
  // negative angle; exactly 180 stays positive.
  const float y = door.GetTransform().LocalEulerAngles().y;
  return y > 180.f ? y - 360.f : y;
}

class Doors : public ::testing::Test {
 protected:
  // The path must name an object that carries a Door. On a miss the expectation prints the path
  // but does not end the test, since ASSERT_NE cannot be used in a function that returns a value.
  Door& DoorAt(std::string_view path) {
    Door* door = world.Find<Door>(path);
    EXPECT_NE(door, nullptr) << path;
    return *door;
  }
  int Starts(std::string_view clip) { return world.Services().Starts(clip); }

  CottageWorld world;
  // Declared after the world because its initialiser needs the world's log; it is also destroyed
  // first, while that log still exists.
  sh::LogCapture log{world.Runtime().Log()};
};

TEST_F(Doors, APlayersSwingFollowsTheCurveForOneSecondWithItsSound) {
  Door& door = DoorAt("House/HallDoor");
  door.InformToAct();  // a room of one: the SyncAction runs here at once
  EXPECT_TRUE(door.isOpened) << "the state flips when the swing starts";
  EXPECT_EQ(Starts("OpenDoor"), 1);
  // 30 frames of 1/60 s make 0.5 s, half of the one-second swing.
  world.Run(30);
  EXPECT_NEAR(Angle(door), 45.f, 0.5f) << "halfway along the eased curve after 0.5 s";
  // 58 frames so far, about 0.97 s: just short of the end. The next four bring the total to 62,
  // about 1.03 s, so the pair of checks brackets one second without resting on the exact last
  // frame.
  world.Run(28);
  EXPECT_TRUE(door.IsSwinging());
  EXPECT_LT(Angle(door), 90.f);
  world.Run(4);
  EXPECT_FALSE(door.IsSwinging());
  EXPECT_FLOAT_EQ(Angle(door), 90.f);

  door.InformToAct();
  world.Run(62);
  EXPECT_FALSE(door.isOpened);
  // EXPECT_FLOAT_EQ allows only a few units in the last place, which is next to nothing around
  // zero, so a closed door is checked with an absolute tolerance.
  EXPECT_NEAR(Angle(door), 0.f, 1e-3f);
  EXPECT_EQ(Starts("CloseDoor"), 1);
  EXPECT_EQ(Starts("GhostCloseDoor"), 0);
}

TEST_F(Doors, AMirroredDoorOpensTheOtherWayAndAWardrobeHasItsOwnSound) {
  Door& kitchen = DoorAt("House/KitchenDoor");
  kitchen.InformToAct();
  world.Run(62);
  EXPECT_FLOAT_EQ(Angle(kitchen), -90.f);

  Door& wardrobe = DoorAt("Wardrobe/WardrobeDoor");
  wardrobe.InformToAct();
  world.Run(62);
  wardrobe.InformToAct();
  world.Run(62);
  EXPECT_EQ(Starts("WardrobeDoor"), 2) << "opening and closing alike";
  // The counts cover everything since the world was made, so the kitchen door's one opening
  // accounts for the 1 and the wardrobe's two swings add nothing.
  EXPECT_EQ(Starts("OpenDoor") + Starts("CloseDoor"), 1) << "only the kitchen door's opening";
}

TEST_F(Doors, TheGhostSwingsTenTimesFasterAndSlamsOnlyWhenTheSwingEnds) {
  Door& door = DoorAt("House/HallDoor");
  // The flag marks the ghost. A tenth of a second is 6 frames, so the door still moves after 4 and
  // is at rest after 8.
  door.Action(true);
  world.Run(4);
  EXPECT_TRUE(door.IsSwinging());
  EXPECT_EQ(Starts("GhostCloseDoor"), 0);
  world.Run(4);
  EXPECT_FALSE(door.IsSwinging());
  EXPECT_FLOAT_EQ(Angle(door), 90.f);
  EXPECT_EQ(Starts("GhostCloseDoor"), 1);
  EXPECT_EQ(Starts("OpenDoor"), 0);
}

TEST_F(Doors, ANewActionMidSwingTurnsBackFromWhereTheDoorIs) {
  Door& door = DoorAt("House/HallDoor");
  door.InformToAct();
  world.Run(30);
  const float halfway = Angle(door);
  door.InformToAct();
  EXPECT_FALSE(door.isOpened);
  world.Run(1);
  // The swing back has to start from the current angle, about 45. Starting it from the open end
  // would show 90 here.
  EXPECT_LE(Angle(door), halfway) << "no jump to the open end";
  EXPECT_GT(Angle(door), halfway - 1.f) << "the eased start is slow";
  world.Run(62);
  EXPECT_NEAR(Angle(door), 0.f, 1e-3f);
  EXPECT_FALSE(door.IsSwinging());
}

TEST_F(Doors, LockedDoorsIgnoreActionsAndThePromptSaysWhatADoorWillDo) {
  Door& door = DoorAt("House/HallDoor");
  Door& hidden = DoorAt("House/StudyDoor");
  struct Case {
    const char* name;
    bool opened, locked;
    Door* door;
    const char* prompt;
  };
  // The lock outranks the open state, and being hidden outranks the lock. The hidden door's prompt
  // is empty, so it gives nothing away.
  const Case cases[] = {
      {"closed", false, false, &door, "Open door"},
      {"open", true, false, &door, "Close door"},
      {"locked open", true, true, &door, "Door locked"},
      {"hidden, even locked", false, true, &hidden, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written straight to the fields, so no swing or sound is started and the audio check at the
    // end can still expect silence.
    c.door->isOpened = c.opened;
    c.door->locked = c.locked;
    EXPECT_EQ(c.door->objectName(), c.prompt);
    EXPECT_EQ(c.door->isLocked(), c.locked);
  }
  // The "locked open" case left the hall door open, so it is closed again before the lock is
  // tested against a player's use and the ghost's.
  door.isOpened = false;
  door.locked = true;
  door.InformToAct();
  door.Action(true);
  world.Run(10);
  EXPECT_FALSE(door.isOpened);
  EXPECT_FLOAT_EQ(Angle(door), 0.f);
  // Counts every call to the backend, whatever its clip or kind, so a refused action must be
  // wholly silent.
  EXPECT_EQ(world.Services().Audio().Calls().size(), 0u);
}

TEST_F(Doors, TheGhostsLockClosesAnOpenDoorFirst) {
  Door& door = DoorAt("House/HallDoor");
  door.InformToAct();
  world.Run(62);
  // Both fields change within the call, although a locked door refuses actions; the closing swing
  // itself then takes the ghost's 6 frames.
  door.GhostSetLock(true);
  EXPECT_TRUE(door.locked);
  EXPECT_FALSE(door.isOpened);
  world.Run(8);
  EXPECT_NEAR(Angle(door), 0.f, 1e-3f);
  EXPECT_EQ(Starts("GhostCloseDoor"), 1);
  door.GhostSetLock(false);
  EXPECT_FALSE(door.locked);
  EXPECT_FALSE(door.IsSwinging()) << "a closed door just unlocks";
}

TEST_F(Doors, AHiddenDoorIgnoresPlayersAndOpensOnlyOnceActivated) {
  Door& hidden = DoorAt("House/StudyDoor");
  ASSERT_TRUE(hidden.isSecretDoor);
  EXPECT_FALSE(hidden.isActive) << "the room manager switched it off";

  hidden.InformToAct();
  // Action logs its flags even when it refuses, so the missing message shows that the player's use
  // stopped before Action. The ghost's direct call below gets as far as the message and is turned
  // down there.
  EXPECT_FALSE(log.ContainsFragment("Door Action triggered")) << "a player's use is not even sent";
  hidden.Action(true);
  EXPECT_TRUE(log.Contains(sh::LogLevel::Info,
                           "Door Action triggered. isLocked: False, isSecretDoor: True, isActive: False"));
  world.Run(8);
  EXPECT_FALSE(hidden.isOpened);

  // Locked on purpose, to show that activation also clears the lock.
  hidden.locked = true;
  hidden.ActivateSecretDoor();
  EXPECT_TRUE(hidden.isActive);
  EXPECT_FALSE(hidden.locked);
  EXPECT_TRUE(log.Contains(sh::LogLevel::Info, "Secret door sync: ID=2, isActive=True"));
  EXPECT_FALSE(hidden.GetComponent<sh::Collider>()->Enabled());
  hidden.Action(true);
  world.Run(8);
  EXPECT_TRUE(hidden.isOpened);
  EXPECT_FLOAT_EQ(Angle(hidden), 90.f);

  hidden.InformToAct();
  world.Run(8);
  // The state flips as soon as a swing starts, so an accepted use would already read as closed.
  EXPECT_TRUE(hidden.isOpened) << "players still cannot use it";
}

TEST_F(Doors, OnlyAHiddenDoorCanBeActivated) {
  Door& door = DoorAt("House/HallDoor");
  // A door that is wrongly activated would lose its lock and its collider's blocking; both are
  // checked below.
  door.locked = true;
  door.ActivateSecretDoor();
  EXPECT_TRUE(door.locked);
  EXPECT_TRUE(door.GetComponent<sh::Collider>()->Enabled());
  EXPECT_TRUE(log.ContainsFragment("is not a hidden door"));
}

TEST_F(Doors, SyncActionReachesTheFirstObjectWithTheIdAndIgnoresUnknownIds) {
  // A copy of the hall door, later in the scene, carries the same id.
  Door& twin = world.Scene().Instantiate(DoorAt("House/HallDoor"));
  SystemInteractive* system = world.Scene().FindObjectOfType<SystemInteractive>();
  ASSERT_NE(system, nullptr);
  // The fixture ran Init before the twin existed, so it runs again with both doors in the scene.
  system->Init();
  system->SyncAction(kHallDoor);
  system->SyncAction(999);
  system->SyncThrow(kHallDoor);  // a door is not thrown
  system->SyncSecretDoorState(kHallDoor, true);
  world.Run(62);
  // Open also means the action ran once: a second run, from any of the calls above, would have
  // closed the door again.
  EXPECT_TRUE(DoorAt("House/HallDoor").isOpened);
  EXPECT_FALSE(twin.isOpened);
  EXPECT_TRUE(log.Contains(sh::LogLevel::Warning, "Secret door sync: no hidden door has ID=1"));
}

}  // namespace
}  // namespace location_test
