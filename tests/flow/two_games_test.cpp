// Two copies of the game, each its own process, headless, over the real room server on 127.0.0.1:
// one makes a team, the other joins it by its code typed in lower case, the leader starts, and both
// load the mission with the same seed (the room name's FNV-1a hash), the same hidden room and the
// same draws after it.

#include <gtest/gtest.h>

#include <cctype>
#include <regex>

#include "platform/core/random.h"
#include "server/child_process.h"
#include "support/server_process.h"

namespace {

using sh::testing::ChildProcess;

constexpr std::chrono::seconds kWait{60};

struct Loaded {
  std::string scene, seed, hidden, next;
};

std::optional<Loaded> LoadedFrom(ChildProcess& game) {
  const std::optional<std::string> line = game.WaitOut("LOADED ", kWait);
  if (!line) return std::nullopt;
  const std::regex form("LOADED (.+) seed=([0-9]+|none) hidden=(.+) next=([0-9]+)");
  std::smatch m;
  if (!std::regex_search(*line, m, form)) return std::nullopt;
  return Loaded{m[1], m[2], m[3], m[4]};
}

std::string Output(const ChildProcess& game) {
  std::string all;
  for (const std::string& line : game.OutLines()) all += line + "\n";
  for (const std::string& line : game.ErrLines()) all += "  " + line + "\n";
  return all;
}

TEST(TwoGames, ATeamMadeByCodeStartsTheSameMissionOnBothOverTheRealServer) {
  sh::test::ServerProcess server;
  std::string error;
  ASSERT_TRUE(server.Start(SH_SERVER_BIN, error)) << error;

  ChildProcess leader(SH_LOBBY_PLAYER_BIN, {"--role", "leader", "--server", server.Address(), "--name", "Ann"});
  const std::optional<std::string> codeLine = leader.WaitOut("CODE ", kWait);
  ASSERT_TRUE(codeLine) << Output(leader);
  const std::string code = codeLine->substr(codeLine->find("CODE ") + 5);
  ASSERT_TRUE(std::regex_match(code, std::regex("[A-Y]{3}[0-8]{2}"))) << code;
  std::string typed = code;
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  ChildProcess member(SH_LOBBY_PLAYER_BIN,
                      {"--role", "member", "--server", server.Address(), "--code", typed, "--name", "Bob"});
  ASSERT_TRUE(member.WaitOut("JOINED " + code, kWait)) << Output(member);

  const std::optional<Loaded> a = LoadedFrom(leader);
  const std::optional<Loaded> b = LoadedFrom(member);
  ASSERT_TRUE(a) << Output(leader);
  ASSERT_TRUE(b) << Output(member);
  EXPECT_EQ(a->scene, "Shadow Hill House");
  EXPECT_EQ(b->scene, "Shadow Hill House");
  EXPECT_EQ(a->seed, std::to_string(sh::Fnv1a32(code)));
  EXPECT_EQ(b->seed, a->seed);
  EXPECT_NE(a->hidden, "none");
  EXPECT_EQ(b->hidden, a->hidden);
  EXPECT_EQ(b->next, a->next);
  EXPECT_EQ(leader.Wait(kWait), 0) << Output(leader);
  EXPECT_EQ(member.Wait(kWait), 0) << Output(member);
  EXPECT_EQ(server.Stop(), 0) << server.Log();
}

}  // namespace
