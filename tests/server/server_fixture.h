/*
 * Runs the server program for a test and steers client processes by writing commands to them and
 * waiting for fragments of their output. The server's port is read from its log, and Connect and
 * Room bring clients to a known state. Commands return before they take effect, so a test must
 * wait for a line that proves the effect before building on it.
 */
#pragma once
// The real shadowhill-server on a free port of 127.0.0.1, and test clients as separate processes.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"

namespace sh::testing {

inline std::string Join(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& l : lines) out << "  " << l << "\n";
  return out.str();
}

// A test client process (tests/server/net_test_client.cpp).
class TestClient {
 public:
  // The nickname is sent ahead of any connect command.
  explicit TestClient(std::string name) : name_(std::move(name)), process_(SH_TEST_CLIENT_BIN, {}) {
    process_.WriteLine("nick " + name_);
  }
  void Do(const std::string& command) { process_.WriteLine(command); }
  // The next output line containing `fragment`.
  ::testing::AssertionResult Saw(const std::string& fragment,
                                 std::chrono::milliseconds wait = ChildProcess::kDefaultWait) {
    if (process_.WaitOut(fragment, wait)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name_ << " never showed \"" << fragment << "\"; it showed:\n"
                                         << Join(process_.OutLines()) << "and logged:\n"
                                         << Join(process_.ErrLines());
  }
  // Every line from here up to and including the next one containing `fragment` (empty if none).
  std::vector<std::string> LinesUntil(const std::string& fragment) { return process_.OutUntil(fragment); }
  ChildProcess& Process() { return process_; }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  ChildProcess process_;
};

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override { StartServer({}); }

  void StartServer(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--port", "0", "--peer-timeout-ms", "1000"};
    args.insert(args.end(), extra.begin(), extra.end());
    // The new process starts before the old one is released, which works because port 0 lets the
    // system pick a free port each time.
    server_ = std::make_unique<ChildProcess>(SH_SERVER_BIN, args);
    std::optional<std::string> line = server_->WaitErr("Listening on 127.0.0.1:");
    ASSERT_TRUE(line) << "the server did not start:\n" << Join(server_->ErrLines());
    port_ = std::stoi(line->substr(line->find("127.0.0.1:") + 10));
    ASSERT_GT(port_, 0);
  }

  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

  // A client connected to the server.
  TestClient& Connect(const std::string& name, const std::vector<std::string>& before = {}) {
    // Held by pointer so that references returned earlier stay valid when the vector grows.
    clients_.push_back(std::make_unique<TestClient>(name));
    TestClient& c = *clients_.back();
    for (const std::string& command : before) c.Do(command);
    c.Do("connect " + Address());
    // EXPECT, because ASSERT returns without a value and this method must return a reference.
    EXPECT_TRUE(c.Saw("connected user-"));
    return c;
  }

  // `host` creates `room` (4 players, open, visible) and the others join it by name, in order.
  void Room(const std::string& room, const std::vector<TestClient*>& members) {
    // Needs at least one member, the first being the host. Later members get actor numbers by
    // position, so nobody else may join meanwhile.
    members[0]->Do("create " + room + " 4 1 1");
    ASSERT_TRUE(members[0]->Saw("joined " + room + " 1"));
    for (std::size_t i = 1; i < members.size(); ++i) {
      members[i]->Do("join " + room);
      ASSERT_TRUE(members[i]->Saw("joined " + room + " " + std::to_string(i + 1)));
      // Waiting here moves every earlier member past these lines before the test goes on.
      for (std::size_t k = 0; k < i; ++k) ASSERT_TRUE(members[k]->Saw("entered " + std::to_string(i + 1)));
    }
  }

  ::testing::AssertionResult ServerLogged(const std::string& fragment) {
    if (server_->WaitErr(fragment)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the server never logged \"" << fragment << "\"; it logged:\n"
                                         << Join(server_->ErrLines());
  }

  std::unique_ptr<ChildProcess> server_;
  int port_ = 0;
  // Declared after server_ and so destroyed first: clients end before their server.
  std::vector<std::unique_ptr<TestClient>> clients_;
};

}  // namespace sh::testing
