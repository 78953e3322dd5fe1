// The receiving side trusts no sender it has not checked: traffic that breaks the rules, as a
// faulty peer or server could deliver it, is logged and dropped and changes nothing.

#include <gtest/gtest.h>

#include <limits>

#include "netview_fixture.h"
#include "platform/core/game_object.h"
#include "scripted_server.h"

namespace sh::test {
namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// This peer is actor 2 in a room with the host (actor 1) and actor 3.
class HostileTrafficTest : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, so no case runs with the wrong actor numbers. The
  // expected id ranges and rights below hold only while this peer is actor 2 and not the host.
  void SetUp() override {
    ASSERT_TRUE(peer.Enter());
    ASSERT_EQ(objects().LocalActor(), 2);
    ASSERT_FALSE(objects().IsHost());
  }
  NetObjects& objects() { return peer.Objects(); }
  // The sender is given apart from the message, so a test can pair any actor with any content.
  void Deliver(std::int32_t sender, RoomTraffic traffic) { peer.Deliver(sender, std::move(traffic)); }
  // The defaults make a spawn that is acceptable in all but its view id, so a case can break one
  // rule at a time. glm takes w first, which makes (1, 0, 0, 0) the identity rotation.
  SpawnMessage Crate(std::int32_t viewId, std::string path = "Prefabs/Crate") {
    return SpawnMessage{viewId, std::move(path), {}, glm::quat(1.f, 0.f, 0.f, 0.f), 0, {}};
  }
  SpawnMessage CrateAt(std::int32_t viewId, glm::vec3 position, glm::quat rotation) {
    SpawnMessage m = Crate(viewId);
    m.position = position;
    m.rotation = rotation;
    return m;
  }
  // Uses the component's own encoder, so the bytes have the right layout and only the values or
  // the sequence can be at fault.
  Bytes Pose(std::uint16_t sequence, glm::vec3 position, glm::quat rotation = glm::quat(1.f, 0.f, 0.f, 0.f)) {
    return TransformSync::Encode(TransformSync::Pose{sequence, position, rotation});
  }

  // Members are initialised in declaration order, so the peer has to stay above the two references
  // bound to its parts.
  ScriptedPeer peer;
  Runtime& runtime = peer.runtime;
  LogCapture& log = peer.log;
};

TEST_F(HostileTrafficTest, SpawnsOutsideTheRulesAreDropped) {
  struct Case {
    std::int32_t sender;
    SpawnMessage spawn;
    std::string logged;
  };
  // Actor 3 may use 3001 but not 3000, nor 2005 from actor 2's range, nor 15, which is a scene id.
  // A rotation of 2e19 is finite, but its square, 4e38, is beyond the largest float, about 3.4e38.
  // The all-zero rotation is refused here, although a local Spawn takes it as "not turned".
  const Case cases[] = {
      {3, Crate(2005),
       "Spawn of 'Prefabs/Crate' from actor 3 dropped: view id 2005 is not one of that actor's"},
      {3, Crate(3000),
       "Spawn of 'Prefabs/Crate' from actor 3 dropped: view id 3000 is not one of that actor's"},
      {3, Crate(15), "Spawn of 'Prefabs/Crate' from actor 3 dropped: view id 15 is not one of that actor's"},
      {kRoomActor, Crate(5),
       "Spawn of 'Prefabs/Crate' from actor 0 dropped: view id 5 is not one of that actor's"},
      {3, Crate(3001, "../../etc/passwd"),
       "Spawn from actor 3 dropped: '../../etc/passwd' is not a prefab path"},
      {3, Crate(3001, "Prefabs/Missing"),
       "Spawn of 'Prefabs/Missing' (view 3001) from actor 3 dropped: no prefab has that path"},
      {3, Crate(3001, "Prefabs/NoView"),
       "Spawn of 'Prefabs/NoView' (view 3001) from actor 3 dropped: the prefab has no NetView on its root"},
      {3, CrateAt(3001, {kNan, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f)),
       "Spawn of 'Prefabs/Crate' (view 3001) from actor 3 dropped: the position is not finite"},
      {3, CrateAt(3001, {0.f, kInf, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f)),
       "Spawn of 'Prefabs/Crate' (view 3001) from actor 3 dropped: the position is not finite"},
      {3, CrateAt(3001, {}, glm::quat(kNan, 0.f, 0.f, 0.f)),
       "Spawn of 'Prefabs/Crate' (view 3001) from actor 3 dropped: the rotation is not a unit quaternion"},
      {3, CrateAt(3001, {}, glm::quat(2e19f, 0.f, 0.f, 0.f)),
       "Spawn of 'Prefabs/Crate' (view 3001) from actor 3 dropped: the rotation is not a unit quaternion"},
      {3, CrateAt(3001, {}, glm::quat(0.f, 0.f, 0.f, 0.f)),
       "Spawn of 'Prefabs/Crate' (view 3001) from actor 3 dropped: the rotation is not a unit quaternion"},
      {3, CrateAt(3001, {}, glm::quat(0.5f, 0.f, 0.f, 0.f)),
       "Spawn of 'Prefabs/Crate' (view 3001) from actor 3 dropped: the rotation is not a unit quaternion"},
  };
  for (const Case& c : cases) {
    Deliver(c.sender, c.spawn);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged)) << c.logged;
  }
  // The crate prefab carries a TransformSync, so finding none means that no refused spawn left an
  // object behind. The two views are the lobby and the tool of the test scene.
  EXPECT_EQ(runtime.ActiveScene().FindObjectOfType<TransformSync>(), nullptr);
  EXPECT_EQ(objects().Views().size(), 2u);

  // The same id that the refused spawns named is still free, so a refusal must not reserve it. The
  // second delivery then fails only because the view exists.
  Deliver(3, Crate(3001));
  ASSERT_NE(objects().Find(3001), nullptr);
  Deliver(3, Crate(3001));
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning,
                   "Spawn of 'Prefabs/Crate' from actor 3 dropped: view 3001 exists already ('Crate')"));
  // The duplicate must not leave a second crate without a registered view.
  EXPECT_EQ(runtime.ActiveScene().FindObjectsOfType<TransformSync>().size(), 1u);
}

TEST_F(HostileTrafficTest, DestroysAndHandOversNeedTheRight) {
  Deliver(1, Crate(1001));
  Deliver(3, Crate(3001));
  ASSERT_NE(objects().Find(1001), nullptr);

  struct Case {
    std::int32_t sender;
    RoomTraffic traffic;
    std::string logged;
  };
  // View 1001 belongs to actor 1, which is also the host, so actor 3 has no claim to it by either
  // rule. The handovers cover taking another actor's spawned view, giving a scene view to a third
  // party, and naming a view that does not exist.
  const Case refused[] = {
      {3, DestroyMessage{1001},
       "Networked destroy of view 1001 from actor 3 dropped: it is neither the owner nor the host"},
      {3, DestroyMessage{kLobbyView},
       "Networked destroy of view 1 from actor 3 dropped: it is neither the owner nor the host"},
      {3, OwnershipMessage{1001, 3}, "Ownership of view 1001 from actor 3 dropped: actor 1 owns it"},
      {3, OwnershipMessage{kLobbyView, 2}, "Ownership of view 1 from actor 3 dropped: actor 1 owns it"},
      {3, OwnershipMessage{4004, 3}, "Ownership of view 4004 from actor 3 dropped: there is no such view"},
  };
  for (const Case& c : refused) {
    Deliver(c.sender, c.traffic);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged)) << c.logged;
  }
  // A logged refusal is not enough: both views must still be registered with their old owner.
  EXPECT_NE(objects().Find(1001), nullptr);
  EXPECT_NE(objects().Find(kLobbyView), nullptr);
  EXPECT_EQ(objects().Find(1001)->OwnerActor(), 1);
  EXPECT_EQ(objects().Find(kLobbyView)->OwnerActor(), 1);

  // What the rules allow: anyone takes a scene view for itself, the owner destroys, the room destroys.
  Deliver(3, OwnershipMessage{kToolView, 3});
  // The lobby handover refused above named actor 2, while here the sender names itself.
  EXPECT_EQ(objects().Find(kToolView)->OwnerActor(), 3);
  Deliver(3, DestroyMessage{3001});
  EXPECT_EQ(objects().Find(3001), nullptr);
  // The room actor, number 0, does not own view 1001 and is not the host, yet its destroy is
  // carried out.
  Deliver(kRoomActor, DestroyMessage{1001});
  EXPECT_EQ(objects().Find(1001), nullptr);
  EXPECT_EQ(runtime.ActiveScene().FindObjectOfType<TransformSync>(), nullptr);
}

TEST_F(HostileTrafficTest, AHostAuthorityCallNeedsTheHostAsSender) {
  // Neither this peer's own number, 2, nor the room's, 0, stands in for the host; only actor 1 may
  // make the call.
  for (std::int32_t sender : {3, 2, kRoomActor}) {
    Deliver(sender, RpcMessage{kLobbyView, "HostOnly", {Value(std::int32_t{sender})}, NetTarget::All});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, Format("Dropped host-authority RPC \"HostOnly\" on view 1: "
                                                       "sent by actor {0} from a peer that is not the host",
                                                       sender)));
  }
  EXPECT_TRUE(JournalOf(runtime).empty());
  Deliver(1, RpcMessage{kLobbyView, "HostOnly", {Value(std::int32_t{1})}, NetTarget::All});
  // The entry reads as view 1, the handler's word, the argument 1 and, after the @, sender 1.
  EXPECT_EQ(JournalOf(runtime), (std::vector<std::string>{"1:host 1@1"}));
}

TEST_F(HostileTrafficTest, CallArgumentsThatAreNotFiniteAreDropped) {
  // The list matches the method's parameters in number and type, so a drop can only come from the
  // two values passed in. Counted from 1, the float is argument 2 and the vector argument 5.
  const auto mixed = [](float f, glm::vec3 v) {
    return RpcMessage{
        kLobbyView,
        "Mixed",
        {Value(std::int32_t{1}), Value(f), Value(true), Value(std::string("x")), Value(v), Value(Bytes{})},
        NetTarget::All};
  };
  struct Case {
    RpcMessage call;
    int argument;
  };
  const Case cases[] = {
      {mixed(kNan, {}), 2},
      {mixed(-kInf, {}), 2},
      {mixed(0.f, {0.f, 0.f, kNan}), 5},
      {mixed(0.f, {kInf, 0.f, 0.f}), 5},
  };
  for (const Case& c : cases) {
    // Several cases expect the same text, so the log is emptied to keep an earlier warning from
    // satisfying a later case.
    log.Clear();
    Deliver(3, c.call);
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        Format("RPC \"Mixed\" on view 1 from actor 3 dropped: argument {0} is not finite", c.argument)))
        << c.argument;
  }
  EXPECT_TRUE(JournalOf(runtime).empty());
  // The same call with finite values runs, which shows that the drops above were due to the values
  // and not to the sender or the name.
  Deliver(3, mixed(1.5f, {1.f, 2.f, 3.f}));
  EXPECT_EQ(JournalOf(runtime).size(), 1u);
}

TEST_F(HostileTrafficTest, StreamsAreCheckedBeforeTheyMoveAnything) {
  Deliver(3, Crate(3001));
  NetView& crate = *objects().Find(3001);
  TransformSync& sync = *crate.GetComponent<TransformSync>();
  // Without interpolation a pose is applied in full on arrival, so the position can be compared
  // exactly after each delivery.
  sync.interpolate = false;
  // Sets the baseline: sequence 6 is the last accepted, so 7 counts as new, 6 as a repeat and 5 as
  // old.
  Deliver(3, StreamMessage{3001, Pose(6, {1.f, 2.f, 3.f})});
  ASSERT_EQ(crate.GetTransform().Position(), glm::vec3(1.f, 2.f, 3.f));

  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::int32_t sender;
    Bytes payload;
    std::string logged;  // empty: dropped without a word
  };
  // The malformed poses use sequence 7, so they cannot be dropped merely for being old. The
  // three-byte payload is too short and the one built by the lambda is a byte too long; for both,
  // only the start of the warning is checked.
  const Case cases[] = {
      {3, Bytes{1, 2, 3}, "Transform stream for 'Crate' from actor 3 dropped:"},
      {3, Pose(7, {0.f, 0.f, 0.f}, glm::quat(0.f, 0.f, 0.f, 0.f)),
       "Transform stream for 'Crate' from actor 3 dropped: the pose rotation is not a unit quaternion"},
      {3, Pose(7, {nan, 0.f, 0.f}),
       "Transform stream for 'Crate' from actor 3 dropped: the pose is not finite"},
      // Huge but finite: its length overflows, and normalising it would give a zero rotation.
      {3, Pose(7, {0.f, 0.f, 0.f}, glm::quat(2e19f, 0.f, 0.f, 0.f)),
       "Transform stream for 'Crate' from actor 3 dropped: the pose rotation is not a unit quaternion"},
      {3, Pose(7, {0.f, 0.f, 0.f}, glm::quat(kInf, 0.f, 0.f, 0.f)),
       "Transform stream for 'Crate' from actor 3 dropped: the pose rotation is not a unit quaternion"},
      {3, Pose(7, {0.f, 0.f, 0.f}, glm::quat(0.7f, 0.f, 0.f, 0.f)),
       "Transform stream for 'Crate' from actor 3 dropped: the pose rotation is not a unit quaternion"},
      {3,
       [&] {
         // A valid pose with one extra byte, so nothing but its size is wrong.
         Bytes b = Pose(7, {9.f, 9.f, 9.f});
         b.push_back(0);
         return b;
       }(),
       "Transform stream for 'Crate' from actor 3 dropped:"},
      {3, Pose(5, {9.f, 9.f, 9.f}), ""},  // older than the last: would pull it back
      {3, Pose(6, {9.f, 9.f, 9.f}), ""},  // a repeat
      {1, Pose(7, {9.f, 9.f, 9.f}), ""},  // not the owner
  };
  for (const Case& c : cases) {
    log.Clear();
    Deliver(c.sender, StreamMessage{3001, c.payload});
    // The crate must stay where sequence 6 put it; the poses at (9, 9, 9) would show up here if
    // they were applied.
    EXPECT_EQ(crate.GetTransform().Position(), glm::vec3(1.f, 2.f, 3.f)) << c.logged;
    if (c.logged.empty()) {
      // Old, repeated and unowned poses leave no warning. The check means something only because
      // the log was cleared for this case.
      EXPECT_FALSE(log.ContainsFragment("Transform stream"));
    } else {
      EXPECT_TRUE(log.ContainsFragment(c.logged)) << c.logged;
    }
  }
  // The sequence wraps: 65535 is followed by 0.
  for (std::uint16_t sequence : {20000, 40000, 60000, 65535}) {
    // The steps climb from 6 to 65535 with no jump reaching 32768, half the 16-bit range, so each
    // is clearly forward even when numbers wrap. The largest jump is 20000.
    Deliver(3, StreamMessage{3001, Pose(sequence, {4.f, 0.f, 0.f})});
  }
  // A plain comparison would call 0 older than 65535 and freeze the crate at (4, 0, 0).
  Deliver(3, StreamMessage{3001, Pose(0, {5.f, 0.f, 0.f})});
  EXPECT_EQ(crate.GetTransform().Position(), glm::vec3(5.f, 0.f, 0.f));
  // Only accepted poses count: sequence 6, the four in the loop and the wrapped 0 make 6.
  EXPECT_EQ(sync.ReceivedCount(), 6u);
}

}  // namespace
}  // namespace sh::test
