// A whole mission of four bots in one process: four peers, each a runtime with its own saved
// character, meet over the in-memory room server in the team's hub, whose leader starts the mission;
// then they play Shadow Hill House, nothing drawn, as fast as the machine goes, until the mission
// ends or ten simulated minutes pass. Reports (goals in brackets, not asserted): simulated seconds
// per wall second [200 or more], the host's frame (its game logic and its bot) at p50 and p99
// [p99 under 0.2 ms], and each peer's game bytes per simulated second, up plus down [under 6 KB/s].

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bot/bot_brain.h"
#include "bot/mission_report.h"
#include "flow/mission_scene.h"
#include "platform/core/runtime.h"
#include "support/bot_team.h"
#include "support/multi_peer_harness.h"

namespace {

constexpr int kPeers = 4;
constexpr float kFrame = 1.f / 30.f;
constexpr double kMostSeconds = 600.0;
constexpr float kHomeAfter = 480.f;

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())));
  return values[at];
}

}  // namespace

int main(int argc, char** argv) {
  // An argument caps the simulated seconds (for a quick look or a profile).
  const double mostSeconds = argc > 1 ? std::atof(argv[1]) : kMostSeconds;
  sh::test::BotTeam::Options options;
  options.peers = kPeers;
  options.frame = kFrame;
  options.nickname = "Bench";
  options.skinsByPlace = true;
  options.knobs = [](int peer) {
    bot::BotKnobs knobs;
    knobs.seed = 100u + static_cast<unsigned>(peer);
    return knobs;
  };
  sh::test::BotTeam team(options);
  if (!team.Start()) {
    std::fprintf(stderr, "the peers did not meet: %s\n", team.Error().c_str());
    return 1;
  }
  for (int p = 0; p < kPeers; ++p) team[p].ResetTraffic();

  std::vector<double> hostFrames;
  double missionWall = 0.0;
  double missionSimulated = 0.0;
  bool homeSent = false;
  const Clock::time_point start = Clock::now();
  while (team.Simulated() < mostSeconds) {
    const bool inMission = team.Watch(0).Started();
    team.Frame([&](int p) {
      const Clock::time_point before = Clock::now();
      team[p].Frame(kFrame);
      const double spent = std::chrono::duration<double>(Clock::now() - before).count();
      if (inMission && team[p].Session().IsHost()) hostFrames.push_back(spent * 1e3);
      if (inMission) missionWall += spent;
    });
    if (inMission) missionSimulated += kFrame;
    if (!homeSent && team.Watch(0).MissionSeconds() >= kHomeAfter) {
      homeSent = true;
      for (int p = 0; p < kPeers; ++p) team.Brain(p).Planner().GoHome();
    }
    if (team.AllEnded()) break;
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double simulated = team.Simulated();

  std::printf("bench/mission: four bots, %s, nothing drawn\n", std::string(kMissionScene).c_str());
  std::printf("  simulated %.0f s in %.2f s of wall time (the mission itself %.0f s in %.2f s): %.0f simulated s per wall s [goal 200]\n",
              simulated, wall, missionSimulated, missionWall, missionWall > 0 ? missionSimulated / missionWall : 0.0);
  std::printf("  the host's frame: p50 %.3f ms, p99 %.3f ms over %zu frames [goal p99 under 0.2 ms]\n", Percentile(hostFrames, 0.5),
              Percentile(hostFrames, 0.99), hostFrames.size());
  for (int p = 0; p < kPeers; ++p) {
    const bot::MissionReport report = team.Report(p);
    const sh::test::TrafficCounts* traffic = team[p].Traffic();
    const double up = traffic ? static_cast<double>(traffic->BytesSent()) / std::max(simulated, 1.0) : 0.0;
    const double down = traffic ? static_cast<double>(traffic->BytesReceived()) / std::max(simulated, 1.0) : 0.0;
    std::printf("  peer %d: %.0f B/s up, %.0f B/s down, %.2f KB/s in all [goal under 6]; ghost %s, hidden room %d, ended by %s, %d rooms, %.0f m walked\n",
                p, up, down, (up + down) / 1024.0, report.ghostType.c_str(), report.hiddenRoom,
                report.endedBy.empty() ? "nothing (time)" : report.endedBy.c_str(), report.roomsVisited,
                static_cast<double>(report.metresWalked));
  }
  return team.Watch(0).Started() ? 0 : 1;
}
