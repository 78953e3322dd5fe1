// The game's command line: what it accepts and what it refuses.

#include <gtest/gtest.h>

#include "app/app_options.h"

namespace sh::app {
namespace {

// Passes "assets" as the default folder, which the defaults check below reads back. The error text
// is copied out only for a caller that gives a place for it.
std::optional<AppOptions> Parse(std::vector<std::string> args, std::string* error = nullptr) {
  std::string e;
  auto options = ParseAppOptions(args, "assets", e);
  if (error) *error = e;
  return options;
}

TEST(AppOptions, ReadsEveryOption) {
  // The seed 4000000000 is above 2147483647, the largest signed 32-bit number, but below
  // 4294967295, so it catches a parser that reads seeds as signed.
  auto o = Parse({"--frames", "12", "--seed", "4000000000", "--data-dir", "/tmp/sh", "--server", "10.0.0.2:27960",
                  "--assets", "pack", "--check-assets", "--headless", "--screenshot", "shot.png", "--size", "390x844"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->frames, 12);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->screenshot, "shot.png");
  EXPECT_EQ(o->size, glm::ivec2(390, 844)) << "a phone-shaped window";
  EXPECT_EQ(o->seed, 4000000000u);
  EXPECT_EQ(o->dataDir, "/tmp/sh");
  EXPECT_EQ(o->server, "10.0.0.2:27960");
  EXPECT_EQ(o->assets, "pack");
  EXPECT_TRUE(o->checkAssets);
  auto defaults = Parse({});
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->assets, "assets");
  EXPECT_TRUE(defaults->server.empty()) << "offline unless told";
  EXPECT_FALSE(defaults->headless) << "a window unless told";
  EXPECT_EQ(defaults->frames, 0) << "until the window closes";
  EXPECT_EQ(defaults->size, glm::ivec2(1280, 720));
}

TEST(AppOptions, RefusesWhatItCannotUse) {
  // Each entry is a whole command line with one thing wrong: an unknown option, a missing or empty
  // value, trailing characters, or a number out of range. The seed 99999999999 does not fit 32
  // bits, and port 70000 is past 65535.
  const std::vector<std::vector<std::string>> bad = {
      {"--fly"},           {"--frames"},          {"--frames", "-3"},        {"--frames", "12x"},
      {"--seed", "99999999999"}, {"--server", ":27960"}, {"--server"}, {"--server", "host:0"}, {"--server", "host:70000"},
      {"--data-dir", ""},  {"--assets"},          {"--screenshot"},          {"--screenshot", ""},
      {"--size", "1280"},  {"--size", "0x720"},   {"--size", "1280x720x3"}, {"--size", "99999x99"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(Parse(args, &error)) << args[0];
    // A refusal must also say why.
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace sh::app
