/*
 * Checks which folder ResolveDataFolder picks from an override, an xdg value and a home value,
 * passed as plain strings so that no environment variable has to be set.
 */
#include <gtest/gtest.h>

#include "platform/prefs/data_folder.h"

namespace sh {
namespace {

TEST(DataFolder, ResolvesInTheDocumentedOrder) {
  struct Case {
    const char* overrideDir;
    const char* xdg;
    const char* home;
    std::optional<std::string> expected;
  };
  // A relative xdg or home counts as absent: "relative/data" falls through to home, and
  // "not-absolute" leaves nothing to use. The override is taken whole, with no "shadowhill"
  // appended.
  const Case cases[] = {
      {"", "/x/data", "/home/ann", "/x/data/shadowhill"},
      {"", "", "/home/ann", "/home/ann/.local/share/shadowhill"},
      {"", "relative/data", "/home/ann", "/home/ann/.local/share/shadowhill"},
      {"/custom/dir", "/x/data", "/home/ann", "/custom/dir"},
      {"", "", "", std::nullopt},
      {"", "", "not-absolute", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<std::filesystem::path> got = ResolveDataFolder(c.overrideDir, c.xdg, c.home);
    // Ends the test on a mismatch, because *c.expected below needs a value.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.xdg << " " << c.home;
    if (got) {
      EXPECT_EQ(got->string(), *c.expected);
    }
  }
}

TEST(DataFolder, RelativeOverrideBecomesAbsolute) {
  std::optional<std::filesystem::path> got = ResolveDataFolder("some/dir", "", "");
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->is_absolute());
  EXPECT_EQ(got->filename(), "dir");
}

}  // namespace
}  // namespace sh
