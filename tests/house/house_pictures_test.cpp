// Pictures of the shipped house, as `make play` takes them with no display: from the drive and from
// two rooms, lights on and off, kept in the build folder (house-screenshots/) to be looked at. The
// lights-on pictures are brighter than the lights-off ones, and neither is black or washed out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/house_tour.h"
#include "app/house_visit.h"
#include "core/game_classes.h"
#include "platform/app/headless_host.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/runtime.h"
#include "platform/media/png_codec.h"

namespace {

float MeanLuminance(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<sh::Image> image = sh::DecodePng(bytes);
  if (!image) return -1.f;
  double sum = 0.0;
  for (std::size_t i = 0; i < image->rgba.size(); i += 4)
    sum += 0.2126 * image->rgba[i] + 0.7152 * image->rgba[i + 1] + 0.0722 * image->rgba[i + 2];
  return static_cast<float>(sum / static_cast<double>(image->rgba.size() / 4));
}

TEST(HousePictures, FromTheDriveAndTwoRoomsWithTheLightsOnAndOff) {
  sh::Runtime runtime("pictures");
  RegisterGameClasses(runtime.Classes());
  sh::AssetStore assets(runtime, std::filesystem::path(SH_SOURCE_DIR) / "assets");
  RegisterGameLoaders(assets);
  sh::SceneManager scenes(runtime, assets);
  sh::app::HouseServices services;
  std::string error;
  ASSERT_TRUE(sh::app::OpenHouse(runtime, scenes, services, error)) << error;
  sh::app::HeadlessHost host(runtime, sh::app::HeadlessOptions{{960, 540}, true});
  if (!host.Drawing()) GTEST_SKIP() << "no headless OpenGL to take pictures with";

  const std::filesystem::path folder = std::filesystem::path(SH_BINARY_DIR) / "house-screenshots";
  std::filesystem::remove_all(folder);
  const std::vector<std::filesystem::path> saved = sh::app::TakeHouseTour(runtime, host, folder);
  ASSERT_EQ(saved.size(), 2 * sh::app::HouseTourViews().size());
  for (const sh::app::TourView& view : sh::app::HouseTourViews()) {
    const float on = MeanLuminance(folder / ("house-" + std::string(view.name) + "-on.png"));
    const float off = MeanLuminance(folder / ("house-" + std::string(view.name) + "-off.png"));
    EXPECT_GT(off, 2.f) << view.name << ": the moon and the night still show something";
    // From the drive only the windows change; inside, the lamps light the room.
    const float brighter = std::string(view.name) == "drive" ? 1.02f : 1.5f;
    EXPECT_GT(on, off * brighter) << view.name << ": the house's lamps light it";
    EXPECT_LT(on, 150.f) << view.name << ": and it is still night";
  }
  // In the truck: its monitors and its door panel, lit by its own lamp in both sets.
  const std::vector<sh::app::TourView> truck = {{"truck", {7.3f, 1.8f, -12.4f}, {7.95f, 1.1f, -16.4f}},
                                                {"truck-panel", {7.4f, 1.75f, -14.2f}, {8.54f, 1.35f, -12.75f}}};
  ASSERT_EQ(sh::app::TakeHouseTour(runtime, host, folder, truck).size(), 2 * truck.size());
  for (const sh::app::TourView& view : truck) {
    const float on = MeanLuminance(folder / ("house-" + std::string(view.name) + "-on.png"));
    const float off = MeanLuminance(folder / ("house-" + std::string(view.name) + "-off.png"));
    EXPECT_GT(off, 20.f) << view.name << ": the truck is lit all night";
    EXPECT_NEAR(on, off, 0.1f * off) << view.name << ": the house's switches leave the truck as it is";
  }
}

}  // namespace
