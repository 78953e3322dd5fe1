// Multiplayer on one machine with no server running: the first game to look hosts the room server
// in its own process, the next one finds it, and other addresses are never hosted.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/net/enet_transport.h"
#include "server/local_server_fallback.h"

namespace sh {
namespace {

// A port that was free a moment ago: nothing answers there.
std::uint16_t FreePort(Log& log) {
  // Port 0 lets the system choose, and Port() then tells which one it was. The probe is destroyed
  // on return, which frees the port again. A failed start returns 0, which the tests assert
  // against.
  RoomServerConfig config;
  config.port = 0;
  RoomServerThread probe(log, config);
  std::string error;
  if (!probe.Start(error)) return 0;
  return probe.Port();
}

// The fallback is built on a reference to the session, so the session must be declared first: it
// is then constructed earlier and destroyed later.
struct Game {
  Game(Log& log, const std::string& localDefault)
      : session(log, MakeEnetTransport(EnetTransportOptions{500})), fallback(session, log, localDefault) {
    // The handler keeps a pointer to this Game, so the object must stay at its address while the
    // session can call it.
    session.onDisconnected.Add([this](NetErrorCode code, const std::string&) { lastError = code; });
  }
  // Input is taken in before the send, so whatever the handlers queue goes out in the same step.
  void Step() {
    session.DeliverMessages();
    fallback.DeliverMessages();
    session.NetworkSend();
  }
  NetSession session;
  LocalServerFallback fallback;
  NetErrorCode lastError = NetErrorCode::None;
};

// Steps the games until `done` holds; the real network needs real time between steps.
bool StepUntil(std::initializer_list<Game*> games, const std::function<bool()>& done) {
  // The condition is tested before the deadline, so one that already holds returns true without a
  // step. A game left out of the list is not stepped during the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (Game* g : games) g->Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(LocalServerFallback, FirstGameHostsAndTheSecondFindsIt) {
  Log log;
  LogCapture capture(log);
  const std::uint16_t port = FreePort(log);
  ASSERT_NE(port, 0);
  const std::string address = "127.0.0.1:" + std::to_string(port);

  // Both games have the same local default, so either could host. The second is not stepped until
  // the first is connected, which settles who does.
  Game first(log, address), second(log, address);
  ASSERT_TRUE(first.fallback.Connect(address));
  ASSERT_TRUE(StepUntil({&first}, [&] { return first.session.IsConnected(); }));
  EXPECT_TRUE(first.fallback.HostsServer());
  EXPECT_TRUE(capture.Contains(LogLevel::Info, "No room server answered at " + address + "; hosting one in this game"));

  // The same port under another spelling of the local machine: the running server must be found
  // this way too.
  ASSERT_TRUE(second.fallback.Connect("localhost:" + std::to_string(port)));
  ASSERT_TRUE(StepUntil({&first, &second}, [&] { return second.session.IsConnected(); }));
  EXPECT_FALSE(second.fallback.HostsServer()) << "the second game uses the first one's server";

  ASSERT_TRUE(first.session.CreateRoom("HOME"));
  ASSERT_TRUE(StepUntil({&first, &second}, [&] { return first.session.InRoom(); }));
  ASSERT_TRUE(second.session.JoinRoom("HOME"));
  // This waits on the first game's view of the room. The second game's own list and host are
  // checked afterwards.
  ASSERT_TRUE(StepUntil({&first, &second}, [&] { return first.session.Players().size() == 2; }));
  EXPECT_EQ(second.session.Players().size(), 2u);
  EXPECT_EQ(second.session.HostActor(), 1);
}

TEST(LocalServerFallback, AnotherAddressThatDoesNotAnswerIsReportedAndNeverHosted) {
  Log log;
  // The first probe is closed before the second call, so the system may hand out the same port
  // twice. The assertion below rules that out.
  const std::uint16_t hostable = FreePort(log);
  const std::uint16_t elsewhere = FreePort(log);
  ASSERT_TRUE(hostable != 0 && elsewhere != 0 && hostable != elsewhere);
  Game game(log, "127.0.0.1:" + std::to_string(hostable));
  ASSERT_TRUE(game.fallback.Connect("127.0.0.1:" + std::to_string(elsewhere)));
  // lastError starts as None, so any disconnect ends the wait; the next line then pins down the
  // code.
  ASSERT_TRUE(StepUntil({&game}, [&] { return game.lastError != NetErrorCode::None; }));
  EXPECT_EQ(game.lastError, NetErrorCode::ConnectFailed);
  EXPECT_FALSE(game.fallback.HostsServer());
  EXPECT_FALSE(game.session.IsConnected());
}

}  // namespace
}  // namespace sh
