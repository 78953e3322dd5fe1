// The transform synchroniser between peers in lockstep: the owner streams, the others follow.

#include <gtest/gtest.h>

#include <functional>

#include "netview_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace sh::test {
namespace {

constexpr float kFrame = 1.f / 60.f;

glm::quat Yaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f));
}

class StreamTest : public ::testing::Test {
 protected:
  // May be called again within one test. It replaces the harness, so ids, views and references
  // taken from the earlier one must not be used afterwards.
  void Begin(int peers) {
    harness = std::make_unique<MultiPeerHarness>(TestHarnessOptions(peers));
    ASSERT_TRUE(harness->Start()) << harness->Error();
  }
  // Spawns a crate at `owner` and lets every peer make its copy.
  std::int32_t Crate(int owner, glm::vec3 at = {}) {
    // A crate starts unrotated, so a later turn is due to the owner's movement alone.
    GameObject* crate = (*harness)[owner].Objects().Spawn("Prefabs/Crate", at, Yaw(0.f));
    EXPECT_NE(crate, nullptr);
    harness->RunFrames(2);
    // A fatal assertion needs a function that returns void, so a failed spawn is recorded above
    // and gives back 0.
    return crate ? crate->GetComponent<NetView>()->ViewId() : 0;
  }
  // The view has to exist on that peer already; Crate runs the frames that see to it.
  Transform& At(int peer, std::int32_t id) { return (*harness)[peer].FindView(id)->GetTransform(); }
  TransformSync& Sync(int peer, std::int32_t id) { return *(*harness)[peer].FindByView<TransformSync>(id); }
  // Moves the owner's copy along `path` (seconds -> pose) frame by frame for `seconds`.
  void Move(int owner, std::int32_t id, float seconds, const std::function<glm::vec3(float)>& path,
            float degreesPerSecond = 0.f) {
    // Rounds to the nearest frame. The division may land just below a whole number, and plain
    // truncation would then drop the last step: 2 seconds must give 120 frames, not 119.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int f = 1; f <= frames; ++f) {
      // Time starts at one frame rather than zero, so the last step is the pose at the full
      // duration.
      const float t = static_cast<float>(f) * kFrame;
      // The pose is set before the frame runs, so the synchroniser can send it in that same frame.
      At(owner, id).SetPositionAndRotation(path(t), Yaw(degreesPerSecond * t));
      harness->Frame();
    }
  }
  ::testing::AssertionResult SamePose(int peer, int owner, std::int32_t id) {
    const Transform& a = At(peer, id);
    const Transform& b = At(owner, id);
    // Positions must be equal to the bit: a copy has to end on the owner's pose, not just come
    // near it.
    if (a.Position() == b.Position() && math::Angle(a.Rotation(), b.Rotation()) < 0.01f) {
      return ::testing::AssertionSuccess();
    }
    const glm::vec3 p = a.Position();
    const glm::vec3 q = b.Position();
    return ::testing::AssertionFailure() << "peer" << peer << " is at (" << p.x << ", " << p.y << ", " << p.z
                                         << "), the owner at (" << q.x << ", " << q.y << ", " << q.z << "), "
                                         << math::Angle(a.Rotation(), b.Rotation()) << " degrees apart";
  }

  std::unique_ptr<MultiPeerHarness> harness;
};

class ConvergenceTest : public StreamTest, public ::testing::WithParamInterface<int> {};

TEST_P(ConvergenceTest, TheOwnersPoseReachesEveryPeer) {
  const int peers = GetParam();
  Begin(peers);
  const int owner = peers - 1;
  const std::int32_t id = Crate(owner);
  const float speed = 3.f;  // metres per second, along +x and +z
  Move(
      owner, id, 2.f, [&](float t) { return glm::vec3(speed * t, 0.f, speed * t); }, 45.f);
  // While it moves, every copy trails by about one send interval plus a frame of delivery.
  const float lag = glm::length(glm::vec3(speed, 0.f, speed)) * (0.1f + 3 * kFrame);
  for (int p = 0; p < peers; ++p) {
    if (p == owner) continue;
    EXPECT_LT(glm::length(At(p, id).Position() - At(owner, id).Position()), lag) << "peer" << p;
    // Two seconds at the default ten sends a second make about 20 poses, so more than 15 shows a
    // steady stream without fixing the exact count.
    EXPECT_GT(Sync(p, id).ReceivedCount(), 15u) << "peer" << p;
  }
  // Once it stops, every copy lands on exactly the owner's pose.
  harness->RunSeconds(0.5f);
  for (int p = 0; p < peers; ++p) EXPECT_TRUE(SamePose(p, owner, id));
  // Two seconds at 3 m/s along both axes end at 6, which also rules out that owner and copies
  // agree on a wrong pose.
  EXPECT_EQ(At(0, id).Position(), glm::vec3(6.f, 0.f, 6.f));
}

INSTANTIATE_TEST_SUITE_P(Peers, ConvergenceTest, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return Format("{0}peers", info.param);
                         });

TEST_F(StreamTest, TheOwnerSendsAtItsRateOnTheUnreliableChannel) {
  struct Case {
    float rate;
    std::uint32_t sendsIn3Seconds;
  };
  for (const Case c : {Case{10.f, 30}, Case{20.f, 60}, Case{5.f, 15}}) {
    Begin(2);
    const std::int32_t id = Crate(1);
    // At 10 the rate is left alone, so that the check below reads the default and not a value set
    // here.
    if (c.rate != 10.f) {
      for (int p = 0; p < 2; ++p) Sync(p, id).sendRate = c.rate;
    }
    EXPECT_EQ(Sync(1, id).sendRate, c.rate);  // 10: the default
    (*harness)[0].ResetTraffic();
    (*harness)[1].ResetTraffic();
    // Crate has already let the first pose out. The difference leaves it out, just as the traffic
    // reset does for the packet counts.
    const std::uint32_t before = Sync(1, id).SentCount();
    // The crate moves in every frame, so each send slot has a new pose: 3 seconds at 20 Hz give 60
    // sends.
    Move(1, id, 3.f, [](float t) { return glm::vec3(t, 0.f, 0.f); });
    const std::uint32_t sent = Sync(1, id).SentCount() - before;
    EXPECT_EQ(sent, c.sendsIn3Seconds) << c.rate << " Hz";
    const TrafficCounts& out = *(*harness)[1].Traffic();
    EXPECT_EQ(out.Sent(NetChannel::Unreliable).packets, sent) << c.rate << " Hz";
    EXPECT_EQ(out.Sent(NetChannel::Reliable).packets, 0u)
        << c.rate << " Hz: poses never take the reliable channel";
    EXPECT_EQ((*harness)[0].Traffic()->Received(NetChannel::Unreliable).packets, sent) << c.rate << " Hz";
  }
}

TEST_F(StreamTest, AStillObjectIsOnlyRefreshedOnceASecond) {
  Begin(2);
  const std::int32_t id = Crate(1, {1.f, 2.f, 3.f});
  const std::uint32_t before = Sync(1, id).SentCount();
  EXPECT_EQ(before, 1u) << "the first pose goes out at once";
  harness->RunFrames(180);
  // 180 frames are three seconds, hence three refreshes. With the first pose the receiver has
  // heard four.
  EXPECT_EQ(Sync(1, id).SentCount() - before, 3u);
  EXPECT_EQ(Sync(0, id).ReceivedCount(), 4u);
}

TEST_F(StreamTest, SwitchedOffItNeitherSendsNorFollows) {
  Begin(3);
  const std::int32_t id = Crate(2);
  // Off at the owner: nothing goes out, nobody follows.
  Sync(2, id).SetEnabled(false);
  const std::uint32_t sent = Sync(2, id).SentCount();
  // The owner's copy really moves 2 m here, so the zero positions below show that nothing was
  // sent, not that nothing happened.
  Move(2, id, 1.f, [](float t) { return glm::vec3(2.f * t, 0.f, 0.f); });
  EXPECT_EQ(Sync(2, id).SentCount(), sent);
  EXPECT_EQ(At(0, id).Position(), glm::vec3(0.f));
  EXPECT_EQ(At(1, id).Position(), glm::vec3(0.f));
  // On again: the others catch up.
  Sync(2, id).SetEnabled(true);
  harness->RunSeconds(0.5f);
  EXPECT_TRUE(SamePose(0, 2, id));
  EXPECT_TRUE(SamePose(1, 2, id));
  // Off at one receiver: that copy stays put while the other follows, even once the owner is further
  // away than a jump.
  Sync(0, id).SetEnabled(false);
  Move(2, id, 1.f, [](float t) { return glm::vec3(2.f, 0.f, 8.f * t); });
  harness->RunSeconds(0.5f);
  // This copy stays where it had caught up before, at x = 2, though the owner is now 8 m away
  // along z.
  EXPECT_EQ(At(0, id).Position(), glm::vec3(2.f, 0.f, 0.f));
  EXPECT_TRUE(SamePose(1, 2, id));
}

TEST_F(StreamTest, AParentedObjectIsNotStreamed) {
  Begin(2);
  const std::int32_t id = Crate(1);
  // The parent is the owner's own "Tools" object. The crate is not attached to anything on the
  // other peer.
  Transform& hand = (*harness)[1].FindByPath("Tools")->GetTransform();
  At(1, id).SetParent(&hand);
  const std::uint32_t sent = Sync(1, id).SentCount();
  for (int f = 1; f <= 60; ++f) {
    // Sixty steps of 0.05 carry the hand, and the crate with it, to x = 3. The crate keeps that
    // place when it is released, and the copy has to arrive there.
    hand.SetPosition(glm::vec3(0.05f * static_cast<float>(f), 0.f, 0.f));
    harness->Frame();
  }
  EXPECT_EQ(Sync(1, id).SentCount(), sent);
  EXPECT_EQ(At(0, id).Position(), glm::vec3(0.f));
  // Put down again, it streams from where it was left.
  At(1, id).SetParent(nullptr);
  harness->RunSeconds(0.5f);
  EXPECT_GT(Sync(1, id).SentCount(), sent);
  EXPECT_TRUE(SamePose(0, 1, id));
  EXPECT_EQ(At(0, id).Position(), glm::vec3(3.f, 0.f, 0.f));
}

TEST_F(StreamTest, AfterATransferTheNewOwnerStreams) {
  Begin(4);
  const std::int32_t id = Crate(3);
  ASSERT_TRUE((*harness)[3].FindView(id)->TransferOwnershipToHost());
  // The host must have heard of the transfer before it moves the crate, since only the owner's
  // movement is streamed.
  harness->RunFrames(2);
  // Read after the transfer, so that what actor 4 sent while it was the owner does not count.
  const std::uint32_t oldOwnerSent = Sync(3, id).SentCount();
  Move(
      0, id, 1.f, [](float t) { return glm::vec3(0.f, t, 0.f); }, 90.f);
  harness->RunSeconds(0.5f);
  EXPECT_EQ(Sync(3, id).SentCount(), oldOwnerSent);
  for (int p = 1; p < 4; ++p) EXPECT_TRUE(SamePose(p, 0, id));
  EXPECT_EQ(At(3, id).Position(), glm::vec3(0.f, 1.f, 0.f));
}

TEST_F(StreamTest, WithoutInterpolationACopyJumpsToEachPose) {
  for (const bool interpolate : {false, true}) {
    Begin(2);
    const std::int32_t id = Crate(1);
    Sync(0, id).interpolate = interpolate;
    // Poses from the spawn may have been counted already, so the wait below looks for one more
    // than this.
    const std::uint32_t heard = Sync(0, id).ReceivedCount();
    // Three metres is near enough to be interpolated, so the two settings give different results.
    At(1, id).SetPosition({3.f, 0.f, 0.f});
    ASSERT_TRUE(harness->RunUntil([&] { return Sync(0, id).ReceivedCount() > heard; }, 30));
    // The frame that delivered the pose has run the receiver's Update once.
    if (interpolate) {
      // One Update has moved the copy part of the way: it has left 0 but not yet reached 3.
      EXPECT_GT(At(0, id).Position().x, 0.f);
      EXPECT_LT(At(0, id).Position().x, 3.f);
    } else {
      EXPECT_EQ(At(0, id).Position(), glm::vec3(3.f, 0.f, 0.f));
    }
  }
}

TEST_F(StreamTest, AFarPoseIsJumpedTo) {
  Begin(2);
  const std::int32_t id = Crate(1);
  const std::uint32_t heard = Sync(0, id).ReceivedCount();
  At(1, id).SetPosition({0.f, 0.f, 40.f});  // further than teleportDistance
  ASSERT_TRUE(harness->RunUntil([&] { return Sync(0, id).ReceivedCount() > heard; }, 30));
  // Interpolation is left at its default here, so it is the distance alone that makes the copy
  // jump within the delivering frame.
  EXPECT_EQ(At(0, id).Position(), glm::vec3(0.f, 0.f, 40.f));
}

TEST_F(StreamTest, ALateJoinerTakesThePoseFromTheNextRefresh) {
  Begin(2);
  const std::int32_t id = Crate(1);
  Move(1, id, 0.5f, [](float t) { return glm::vec3(4.f * t, 0.f, 0.f); });
  // The crate comes to rest at x = 2 and its last pose goes out before the joiner arrives, which
  // leaves only a refresh to tell the joiner of it.
  harness->RunSeconds(0.5f);
  Peer& late = harness->Join();
  ASSERT_TRUE(late.InRoom()) << harness->Error();
  // A single frame is enough to make the copy from the replayed spawn, which carries the spawn
  // position and not the owner's present one.
  harness->RunFrames(1);
  ASSERT_NE(late.FindView(id), nullptr);
  EXPECT_EQ(late.FindView(id)->GetTransform().Position(), glm::vec3(0.f)) << "where it was spawned";
  // A little longer than the one second between refreshes of a still object, so at least one falls
  // into this time.
  harness->RunSeconds(1.2f);
  EXPECT_EQ(late.FindView(id)->GetTransform().Position(), glm::vec3(2.f, 0.f, 0.f));
}

}  // namespace
}  // namespace sh::test
