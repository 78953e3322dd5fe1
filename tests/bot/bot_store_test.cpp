// The team's shopping list shared out by place: every tool is bought by exactly one member, and a
// bot alone buys them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "bot/bot_store.h"

namespace {

using bot::BotStore;

TEST(BotStore, EachToolOfTheTeamsListFallsToExactlyOneMember) {
  for (int team = 1; team <= 4; ++team) {
    std::map<std::string, int> buyers;
    for (int place = 0; place < team; ++place)
      for (const std::string& item : BotStore::ShareOf(place, team)) ++buyers[item];
    ASSERT_EQ(buyers.size(), BotStore::TeamList().size()) << "team of " << team;
    for (const auto& [item, count] : buyers) EXPECT_EQ(count, 1) << item << " in a team of " << team;
  }
}

TEST(BotStore, SharesFollowThePlaceInTheTeam) {
  struct Case {
    int place;
    int team;
    std::vector<std::string> share;
  };
  const std::vector<Case> cases{
      {0, 1, BotStore::TeamList()},
      {0, 4, {"Termometr", "Photocamera"}},
      {3, 4, {"ExorcismBook"}},
      {1, 2, {"UV flashlight", "ExorcismBook"}},
      {0, 0, {}},   // no team: nothing
      {-1, 2, {}},  // no place yet: nothing
  };
  for (const Case& c : cases) EXPECT_EQ(BotStore::ShareOf(c.place, c.team), c.share) << c.place << " of " << c.team;
}

}  // namespace
