/*
 * Runs a real room server thread and a real client session against each other on the local
 * machine, then checks address parsing on its own. The first test follows one connection from
 * start to finish: the server binds a port, a client creates a room, and stopping the server must
 * reach the client as a lost connection. The second connects to a port where nobody listens. A
 * session makes progress only when stepped, so the waits keep stepping it, for ten seconds at
 * most.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/enet_transport.h"
#include "platform/net/net_session.h"
#include "server/enet_room_server.h"

namespace sh {
namespace {

// Steps a session's network frame until `done` holds or the deadline passes.
template <typename Done>
bool StepUntil(NetSession& s, Log& log, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    log.DeliverQueued();
    s.DeliverMessages();
    s.NetworkSend();
    // Hands the processor to the server's thread, which has to run before the condition can
    // change.
    std::this_thread::yield();
  }
  return true;
}

TEST(RoomServerThread, TheGameCanHostRoomsInItsOwnProcess) {
  Log log;
  LogCapture capture(log);
  RoomServerConfig config;
  // Port 0 lets the system choose, so the test cannot collide with a fixed port in use. The real
  // number is read from Port().
  config.port = 0;
  RoomServerThread server(log, config);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  ASSERT_TRUE(server.Running());
  ASSERT_NE(server.Port(), 0);

  // A second server on the same port is refused, with a reason.
  RoomServerConfig same = config;
  same.port = server.Port();
  RoomServerThread clash(log, same);
  EXPECT_FALSE(clash.Start(error));
  // Only the start of the message is matched, because the port number after it differs from run to
  // run.
  EXPECT_NE(error.find("could not bind UDP 127.0.0.1:"), std::string::npos) << error;

  NetSession session(log, MakeEnetTransport());
  bool created = false;
  NetErrorCode lost = NetErrorCode::None;
  bool disconnected = false;
  session.onRoomCreated.Add([&](const std::string&) { created = true; });
  session.onDisconnected.Add([&](NetErrorCode code, const std::string&) {
    lost = code;
    disconnected = true;
  });
  ASSERT_TRUE(session.Connect("127.0.0.1:" + std::to_string(server.Port())));
  ASSERT_TRUE(StepUntil(session, log, [&] { return session.IsConnected(); }));
  ASSERT_TRUE(session.CreateRoom("HOME1"));
  ASSERT_TRUE(StepUntil(session, log, [&] { return created; }));
  // The counters belong to a server running on its own thread, so this one is waited for rather
  // than checked once.
  ASSERT_TRUE(StepUntil(session, log, [&] { return server.Stats().rooms == 1; }));
  EXPECT_EQ(server.Stats().clients, 1u);

  server.Stop();
  EXPECT_FALSE(server.Running());
  // The client learns of the stop through the network, so it must be stepped until the news
  // arrives.
  ASSERT_TRUE(StepUntil(session, log, [&] { return disconnected; }));
  EXPECT_EQ(lost, NetErrorCode::ConnectionLost);
  // Delivers log lines queued since the last step, so that the capture has them before it is
  // searched.
  log.DeliverQueued();
  EXPECT_TRUE(capture.ContainsFragment("Room \"HOME1\" created by peer 127.0.0.1:"));
  EXPECT_TRUE(capture.Contains("Room server inside the game stopped"));
}

TEST(RoomServerThread, NobodyListeningEndsInConnectFailed) {
  Log log;
  // Take a free port, then close it again: nothing answers there.
  std::uint16_t port = 0;
  {
    RoomServerConfig config;
    config.port = 0;
    RoomServerThread probe(log, config);
    std::string error;
    ASSERT_TRUE(probe.Start(error)) << error;
    // The number is kept outside the block, because the probe that holds the port is destroyed at
    // its end.
    port = probe.Port();
  }
  NetSession session(log, MakeEnetTransport(EnetTransportOptions{500}));
  NetErrorCode code = NetErrorCode::None;
  bool done = false;
  session.onDisconnected.Add([&](NetErrorCode c, const std::string&) {
    code = c;
    done = true;
  });
  ASSERT_TRUE(session.Connect("127.0.0.1:" + std::to_string(port)));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    session.DeliverMessages();
    session.NetworkSend();
    std::this_thread::yield();
  }
  // Tells a timeout from a result: if the deadline passed without a disconnect, the code below
  // would still be None.
  ASSERT_TRUE(done);
  EXPECT_EQ(code, NetErrorCode::ConnectFailed);
  EXPECT_FALSE(session.IsConnected());
}

TEST(NetAddress, ParsesHostAndPort) {
  std::string host;
  std::uint16_t port = 0;
  ASSERT_TRUE(ParseNetAddress("127.0.0.1:4000", host, port));
  EXPECT_EQ(host, "127.0.0.1");
  EXPECT_EQ(port, 4000);
  ASSERT_TRUE(ParseNetAddress("localhost", host, port));
  // Without a colon the port is filled in with the default, replacing the 4000 from the call
  // before.
  EXPECT_EQ(port, kDefaultServerPort);
  // The last four are traps for careless number parsing: 65536 would wrap to 0 in 16 bits, "12ab"
  // would pass as 12 if reading stopped at the first letter, and -1 would wrap to 65535.
  for (const char* bad : {"", ":4000", "host:", "host:0", "host:65536", "host:12ab", "host:-1"}) {
    EXPECT_FALSE(ParseNetAddress(bad, host, port)) << bad;
  }
}

}  // namespace
}  // namespace sh
