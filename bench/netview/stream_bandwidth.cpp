// Bandwidth of transform streaming: four peers in one room, each owning one object that keeps
// moving, stepped in lockstep for ten simulated seconds through the in-memory room server. Prints,
// per peer, what its transport carried each second, for later bandwidth goals. The counts are the
// game's own packets (ENet and UDP/IP headers come on top, per packet).

#include <cmath>
#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/netview/net_objects.h"
#include "platform/netview/transform_sync.h"
#include "support/multi_peer_harness.h"

namespace {

using namespace sh;

// Run spawns the mover by this exact name, and reads both components from the spawned object.
void BuildPrefabs(test::PrefabShelf& shelf) {
  GameObject& mover = shelf.Add("Prefabs/Mover");
  mover.AddComponent<NetView>();
  mover.AddComponent<TransformSync>();
}

struct Result {
  double seconds = 0;
  std::vector<test::TrafficCounts> counts;
  std::vector<std::uint32_t> poses;
};

Result Run(int peers, float sendRate, float seconds) {
  test::HarnessOptions options;
  options.peers = peers;
  options.buildPrefabs = BuildPrefabs;
  test::MultiPeerHarness harness(options);
  Result result;
  if (!harness.Start()) {
    std::fprintf(stderr, "the harness did not start: %s\n", harness.Error().c_str());
    return result;
  }
  std::vector<Transform*> movers;
  std::vector<TransformSync*> syncs;
  for (int p = 0; p < peers; ++p) {
    // Each peer spawns its own mover, so index p means the same peer in movers, syncs and the
    // results.
    GameObject* mover = harness[p].Objects().Spawn("Prefabs/Mover", {}, {});
    movers.push_back(&mover->GetTransform());
    syncs.push_back(mover->GetComponent<TransformSync>());
  }
  // Gives the spawns a few frames to reach the other peers, since the loop below looks up each
  // mover's copy on every peer by its view id.
  harness.RunFrames(5);
  for (int p = 0; p < peers; ++p) {
    for (NetView* copy :
         harness.FindOnEach(movers[static_cast<std::size_t>(p)]->GetComponent<NetView>()->ViewId())) {
      copy->GetComponent<TransformSync>()->sendRate = sendRate;
    }
    // Drops the traffic of joining and spawning, so the counts cover the streaming alone.
    harness[p].ResetTraffic();
  }
  std::vector<std::uint32_t> before;
  // SentCount keeps running from the spawn on, so its value here is subtracted at the end.
  for (TransformSync* s : syncs) before.push_back(s->SentCount());

  // Adding a half rounds to the nearest frame. At a delta of 1/60 s, ten seconds could come out as
  // 599.99 and be cut to 599 without it.
  const int frames = static_cast<int>(seconds / harness.FrameDelta() + 0.5f);
  for (int f = 0; f < frames; ++f) {
    const float t = static_cast<float>(f) * harness.FrameDelta();
    for (int p = 0; p < peers; ++p) {
      // Walking pace on a circle, turning as it goes: every pose differs from the last.
      const float a = 0.5f * t + static_cast<float>(p);
      movers[static_cast<std::size_t>(p)]->SetPositionAndRotation(
          {3.f * std::cos(a), 0.f, 3.f * std::sin(a)}, glm::angleAxis(a, glm::vec3(0.f, 1.f, 0.f)));
    }
    // All movers are placed before the shared step, so each peer streams the pose for the same
    // moment.
    harness.Frame();
  }
  // Taken from the frames really run and not from the request, so the rates stay right when the
  // duration is not a whole number of frames.
  result.seconds = static_cast<double>(frames) * harness.FrameDelta();
  for (int p = 0; p < peers; ++p) {
    result.counts.push_back(*harness[p].Traffic());
    result.poses.push_back(syncs[static_cast<std::size_t>(p)]->SentCount() -
                           before[static_cast<std::size_t>(p)]);
  }
  return result;
}

void Print(const char* title, const Result& r) {
  std::printf("\n%s (%.0f simulated seconds)\n", title, r.seconds);
  std::printf("  peer  poses/s  up B/s  up pkt/s  down B/s  down pkt/s  (unreliable up / down B/s)\n");
  double totalUp = 0, totalDown = 0;
  for (std::size_t p = 0; p < r.counts.size(); ++p) {
    const test::TrafficCounts& c = r.counts[p];
    const double up = static_cast<double>(c.BytesSent()) / r.seconds;
    const double down = static_cast<double>(c.BytesReceived()) / r.seconds;
    totalUp += up;
    totalDown += down;
    // Packet rates add up both channels; the figures in brackets are the unreliable channel's part
    // of the B/s columns, not extra traffic.
    std::printf("  %4zu  %7.1f  %6.0f  %8.1f  %8.0f  %10.1f  (%.0f / %.0f)\n", p, r.poses[p] / r.seconds, up,
                static_cast<double>(c.sent[0].packets + c.sent[1].packets) / r.seconds, down,
                static_cast<double>(c.received[0].packets + c.received[1].packets) / r.seconds,
                static_cast<double>(c.Sent(NetChannel::Unreliable).bytes) / r.seconds,
                static_cast<double>(c.Received(NetChannel::Unreliable).bytes) / r.seconds);
  }
  const double n = static_cast<double>(r.counts.size());
  std::printf("  per peer on average: %.0f B/s up, %.0f B/s down\n", totalUp / n, totalDown / n);
}

}  // namespace

int main() {
  // Encodes a default pose just to learn the payload size, which leaves out whatever the messages
  // around it add.
  const Bytes pose = TransformSync::Encode(TransformSync::Pose{});
  std::printf("Transform streaming bandwidth: one pose payload is %zu bytes.\n", pose.size());
  Print("4 peers, each streaming one transform at the default 10 Hz", Run(4, 10.f, 10.f));
  Print("4 peers, each streaming one transform at 20 Hz", Run(4, 20.f, 10.f));
  return 0;
}
