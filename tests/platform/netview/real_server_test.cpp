// The networked-object scenario over the real room server: shadowhill-server on a free port of
// 127.0.0.1, the host and a late joiner in this process, and a second peer in a process of its own.
// Game time still moves in fixed frame deltas; waits give the real network a millisecond between
// frames and are bounded by a frame budget.

#include <gtest/gtest.h>

#include <cstdio>

#include "netview_fixture.h"
#include "platform/core/game_object.h"
#include "platform/net/enet_transport.h"
#include "support/peer_process.h"
#include "support/server_process.h"

namespace sh::test {
namespace {

constexpr int kBudget = 15000;  // frames, about 15 s of waiting at most
const std::string kRoom = "real-server";

HarnessOptions RealOptions(const std::string& address, bool create) {
  HarnessOptions options = TestHarnessOptions(1);
  options.roomName = kRoom;
  options.createRoom = create;
  options.makeTransport = [](const std::string&) { return MakeEnetTransport(); };
  options.serverAddress = address;
  options.networkPause = std::chrono::milliseconds(1);
  options.joinFrameBudget = kBudget;
  return options;
}

// ---- the peer in its own process (actor 2). It reports through `report`, one fact per line.

// It starts once the host has made the room.
int RunSecondPeer(const std::string& address, FILE* report) {
  MultiPeerHarness harness(RealOptions(address, false));
  if (!harness.Start()) {
    std::fprintf(report, "error %s\n", harness.Error().c_str());
    return 3;
  }
  Peer& me = harness[0];
  std::vector<std::string>& journal = JournalOf(me);
  // What the host had buffered arrives with the room; then this peer spawns its own crate.
  if (!harness.RunUntil([&] { return me.FindView(1001) && Has(journal, "1001:12@1"); }, kBudget)) return 4;
  GameObject* crate = me.Objects().Spawn("Prefabs/Crate", {}, glm::quat(1.f, 0.f, 0.f, 0.f));
  if (!crate) return 5;
  NetView& lobby = *me.FindView(kLobbyView);
  lobby.Rpc(&Recorder::Note, NetTarget::All, 21);
  lobby.Rpc(&Recorder::HostOnly, NetTarget::All, 22);
  for (int f = 1; f <= 60; ++f) {
    crate->GetTransform().SetPosition({static_cast<float>(f) / 20.f, 0.f, 0.f});
    harness.Frame();
  }
  // The host asks for the crate; then it says when the scenario is over.
  if (!harness.RunUntil([&] { return Has(journal, "1:give@1"); }, kBudget)) return 6;
  me.FindView(2001)->TransferOwnershipToHost();
  if (!harness.RunUntil([&] { return Has(journal, "1:finish@1"); }, kBudget)) return 7;
  // The last pose travels unreliably and may come after "finish": give it until the budget ends.
  harness.RunUntil(
      [&] {
        NetView* v = me.FindView(2001);
        return v && v->GetTransform().Position() == glm::vec3(0.f, 0.f, 5.f);
      },
      kBudget);

  for (const std::string& line : journal) std::fprintf(report, "journal %s\n", line.c_str());
  for (const LogMessage& m : me.Logged().Messages()) {
    if (m.level != LogLevel::Info) std::fprintf(report, "log %s\n", m.text.c_str());
  }
  std::fprintf(report, "has1001 %d\n", me.FindView(1001) != nullptr);
  if (NetView* v = me.FindView(2001)) {
    const glm::vec3 p = v->GetTransform().Position();
    std::fprintf(report, "crate %g %g %g owner %d mine %d\n", p.x, p.y, p.z, v->OwnerActor(), v->IsMine());
  }
  std::fprintf(report, "done\n");
  std::fflush(report);
  me.Session().LeaveRoom();
  harness.RunFrames(20);
  return 0;
}

TEST(RealServer, HostChildProcessAndLateJoinerShareObjectsCallsAndPoses) {
#ifndef SH_SERVER_BINARY
  GTEST_SKIP() << "shadowhill-server is not part of this build";
#else
  ServerProcess server;
  std::string error;
  ASSERT_TRUE(server.Start(SH_SERVER_BINARY, error)) << error;

  PeerProcess second;
  ASSERT_TRUE(second.Start([&](FILE* report) { return RunSecondPeer(server.Address(), report); }, error)) << error;

  MultiPeerHarness harness(RealOptions(server.Address(), true));
  ASSERT_TRUE(harness.Start()) << harness.Error() << "\nserver log:\n" << server.Log();
  Peer& host = harness[0];
  NetView& lobby = *host.FindView(kLobbyView);
  // Buffered before the second peer is even asked to come: it gets them as a late joiner.
  lobby.Rpc(&Recorder::Note, NetTarget::AllBuffered, 11);
  GameObject* box = host.Objects().Spawn("Prefabs/Crate", {0.f, 1.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
  ASSERT_NE(box, nullptr);
  box->GetComponent<NetView>()->Rpc(&Recorder::Note, NetTarget::AllBuffered, 12);
  harness.RunFrames(5);
  ASSERT_TRUE(second.Go());

  const std::string refusal =
      "Dropped host-authority RPC \"HostOnly\" on view 1: sent by actor 2 from a peer that is not the host";
  auto crateAt = [&](Peer& peer, glm::vec3 where) {
    NetView* v = peer.FindView(2001);
    return v && v->GetTransform().Position() == where;
  };
  ASSERT_TRUE(harness.RunUntil(
      [&] {
        return Has(JournalOf(host), "1:21@2") && host.Logged().Contains(refusal) &&
               crateAt(host, {3.f, 0.f, 0.f});
      },
      kBudget))
      << "journal:\n"
      << Lines(JournalOf(host)) << "server log:\n"
      << server.Log();

  // A late joiner in this process: buffered calls and both spawns, in order; the pose from a refresh.
  Peer& late = harness.Join();
  ASSERT_TRUE(late.InRoom()) << harness.Error();
  ASSERT_TRUE(harness.RunUntil([&] { return crateAt(late, {3.f, 0.f, 0.f}); }, kBudget));
  EXPECT_EQ(JournalOf(late), (std::vector<std::string>{"1:11@1", "awake 1001 owner 1 group 0", "1001:12@1",
                                                       "awake 2001 owner 2 group 0"}));

  // The crate goes to the host, which moves it; everyone follows.
  lobby.Rpc(&Recorder::Text, NetTarget::All, "give");
  ASSERT_TRUE(harness.RunUntil([&] { return host.FindView(2001)->IsMine(); }, kBudget));
  EXPECT_EQ(late.FindView(2001)->OwnerActor(), 1);
  Transform& crate = host.FindView(2001)->GetTransform();
  for (int f = 1; f <= 30; ++f) {
    crate.SetPosition({0.f, 0.f, static_cast<float>(f) / 6.f});
    harness.Frame();
  }
  ASSERT_TRUE(harness.RunUntil([&] { return crateAt(late, {0.f, 0.f, 5.f}); }, kBudget));

  // The host destroys its own box on every peer, then ends the scenario.
  ASSERT_TRUE(host.Objects().Destroy(*host.FindView(1001)));
  ASSERT_TRUE(harness.RunUntil([&] { return late.FindView(1001) == nullptr; }, kBudget));
  harness.RunFrames(30);  // the second peer's copy follows the last pose too
  lobby.Rpc(&Recorder::Text, NetTarget::All, "finish");
  harness.RunUntil([&] { return second.Finished(); }, kBudget);
  const std::vector<std::string> report = second.ReadReport(std::chrono::seconds(5));
  ASSERT_TRUE(second.Finished()) << "the second peer did not finish; it reported:\n" << Lines(report);

  const std::vector<std::string> everyone = {"1:11@1", "awake 1001 owner 1 group 0", "1001:12@1",
                                             "awake 2001 owner 2 group 0"};
  std::vector<std::string> expectedSecond = everyone;
  for (const char* line : {"1:21@2", "1:give@1", "1:finish@1"}) expectedSecond.push_back(line);
  std::vector<std::string> secondJournal;
  for (const std::string& line : report) {
    if (line.rfind("journal ", 0) == 0) secondJournal.push_back(line.substr(8));
  }
  EXPECT_EQ(secondJournal, expectedSecond) << Lines(report);
  EXPECT_TRUE(Has(report, "log " + refusal)) << Lines(report);
  EXPECT_TRUE(Has(report, "has1001 0")) << Lines(report);
  EXPECT_TRUE(Has(report, "crate 0 0 5 owner 1 mine 0")) << Lines(report);
  EXPECT_TRUE(Has(report, "done")) << Lines(report);

  EXPECT_EQ(JournalOf(host), expectedSecond);
  std::vector<std::string> expectedLate = everyone;
  for (const char* line : {"1:give@1", "1:finish@1"}) expectedLate.push_back(line);
  harness.RunFrames(5);
  EXPECT_EQ(JournalOf(late), expectedLate);
  EXPECT_EQ(host.Logged().Count(LogLevel::Warning, refusal), 1);
  EXPECT_FALSE(late.Logged().ContainsFragment("host-authority")) << "the refused call was never buffered";
  // The second peer has left: the room says so, and it leaves nothing behind.
  ASSERT_TRUE(harness.RunUntil([&] { return host.Session().Players().size() == 2; }, kBudget));
  EXPECT_EQ(host.FindView(2001), nullptr) << "a leaver's spawns go with it, even one it handed over";
  EXPECT_EQ(late.FindView(2001), nullptr);
  EXPECT_EQ(server.Stop(), 0) << server.Log();
#endif
}

}  // namespace
}  // namespace sh::test
