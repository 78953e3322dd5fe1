// The house lighting in the cottage, in a room of one: the two baked sets built from their assets
// and installed in the renderer, the emission material, the switches' marks, locks, a house whose
// lighting never changes, and lighting assets that do not fit.

#include <gtest/gtest.h>

#include "location/light_manager.h"
#include "location/light_switcher.h"
#include "location/location_fixture.h"
#include "platform/render/render_system.h"

namespace location_test {
namespace {

class Lighting : public ::testing::Test {
 protected:
  LightManager& Manager() { return *world.Scene().FindObjectOfType<LightManager>(); }
  LightSwitcher& Switch(std::string_view path) { return *world.Find<LightSwitcher>(path); }
  sh::RenderSystem& Render() { return sh::RenderSystem::Of(world.Runtime()); }
  // The installed set, told by its lightmap's colour texture.
  sh::Texture* InstalledLight() {
    // Null when nothing is installed, so a comparison with a texture fails instead of reading an
    // empty list.
    return Render().Lightmaps().empty() ? nullptr : Render().Lightmaps()[0].light.Get();
  }
  // Textures are compared by pointer, so the checks rely on the store giving the same object for
  // the same path as the lighting sets hold.
  sh::Texture* Texture(const std::string& path) { return world.Assets().Load<sh::Texture>(path); }
  bool Glows() { return Manager().emissionMaterial->IsKeywordEnabled("_EMISSION"); }
  // Both marks are looked at, since a switch with both showing, or neither, would be wrong too.
  bool ShowsOn(LightSwitcher& s) { return s.lightOn->ActiveSelf() && !s.lightOff->ActiveSelf(); }
  bool ShowsOff(LightSwitcher& s) { return !s.lightOn->ActiveSelf() && s.lightOff->ActiveSelf(); }

  CottageWorld world;
};

TEST_F(Lighting, AMissionStartsInTheDarkWithBothSetsBuiltFromTheirAssets) {
  EXPECT_FALSE(Manager().currentLightStatus());
  EXPECT_FALSE(Glows());
  // Fatal, because the next lines index the first entry.
  ASSERT_EQ(Render().Lightmaps().size(), 1u);
  EXPECT_EQ(InstalledLight(), Texture("Lighting/OffLight0"));
  EXPECT_EQ(Render().Lightmaps()[0].direction.Get(), Texture("Lighting/OffDir0"));
  ASSERT_EQ(Render().LightProbes().size(), 2u);
  EXPECT_EQ(Render().LightProbes()[0].coefficients[0], glm::vec3(0.05f, 0.06f, 0.1f));

  // Coefficient k of channel c is rows[c] of columns[k].
  ASSERT_EQ(Manager().harmonicsOn.size(), 2u);
  const sh::ShProbe& on = Manager().harmonicsOn[1];
  EXPECT_EQ(on.coefficients[0], glm::vec3(0.6f, 0.5f, 0.4f));
  EXPECT_EQ(on.coefficients[3], glm::vec3(0.1f, 0.2f, 0.3f));
  // Read from column 8 with the rows 0, 0 and 0.25: red and green are empty and blue holds 0.25.
  // Mixing up rows and columns would put these numbers elsewhere.
  EXPECT_EQ(on.coefficients[8], glm::vec3(0.f, 0.f, 0.25f));
  EXPECT_EQ(Manager().allLightSwitchers.size(), 2u);
  // The switches were started while the manager was still on: they show their on mark.
  EXPECT_TRUE(ShowsOn(Switch("HallSwitch")));
}

TEST_F(Lighting, ASwitchFlipsTheHouseClicksAndEverySwitchFollows) {
  LightSwitcher& hall = Switch("HallSwitch");
  int switched = 0;
  // Counts the event of the hall switch alone; the kitchen switch is used only after the count has
  // been checked.
  hall.onSwitched.Add([&] { ++switched; });
  hall.InformToAct();
  EXPECT_TRUE(Manager().currentLightStatus());
  EXPECT_EQ(InstalledLight(), Texture("Lighting/OnLight0"));
  EXPECT_EQ(Render().LightProbes()[0].coefficients[0], glm::vec3(0.9f, 0.7f, 0.5f));
  EXPECT_TRUE(Glows());
  EXPECT_EQ(world.Services().Starts("LightSwitch"), 1);
  EXPECT_EQ(switched, 1);

  // The state belongs to the manager, not to the switch. The hall switch turned the light on, so
  // the first use of the kitchen switch turns it off; with a state of its own it would have asked
  // for on again.
  Switch("KitchenSwitch").InformToAct();
  EXPECT_FALSE(Manager().currentLightStatus());
  EXPECT_EQ(InstalledLight(), Texture("Lighting/OffLight0"));
  EXPECT_FALSE(Glows());
  EXPECT_TRUE(ShowsOff(hall)) << "every switch shows the house's state";
  EXPECT_TRUE(ShowsOff(Switch("KitchenSwitch")));
  EXPECT_EQ(hall.objectName(), "Light switcher");
}

TEST_F(Lighting, LockedSwitchesDoNothingUntilUnlocked) {
  Manager().SetBlockForAll(true);
  LightSwitcher& hall = Switch("HallSwitch");
  EXPECT_EQ(hall.objectName(), "Light switcher locked");
  hall.InformToAct();
  // Action is called directly as well, so the lock is shown to hold inside Action and not only on
  // the player's way in.
  hall.Action(true);
  EXPECT_FALSE(Manager().currentLightStatus());
  EXPECT_EQ(world.Services().Starts("LightSwitch"), 0);
  // The same switch works again at once, which shows that the two refused uses left no state
  // behind.
  Manager().SetBlockForAll(false);
  hall.InformToAct();
  EXPECT_TRUE(Manager().currentLightStatus());
}

TEST_F(Lighting, WithoutLightTheSwitchesStillClickButNothingChanges) {
  // Set after the world has started, so the dark set is already installed and has to stay.
  Manager().isLightAvailable = false;
  LightSwitcher& hall = Switch("HallSwitch");
  int switched = 0;
  hall.onSwitched.Add([&] { ++switched; });
  hall.InformToAct();
  // Asks for the light outright, past the click, and is refused by the same flag.
  hall.ToggleLightState(true);
  EXPECT_FALSE(Manager().currentLightStatus());
  EXPECT_EQ(InstalledLight(), Texture("Lighting/OffLight0"));
  EXPECT_FALSE(Glows());
  // One click, from InformToAct; ToggleLightState makes no sound.
  EXPECT_EQ(world.Services().Starts("LightSwitch"), 1);
  EXPECT_EQ(switched, 1);
}

TEST_F(Lighting, TheGhostsLightCallSetsTheStateSilently) {
  Switch("HallSwitch").ToggleLightState(true);
  EXPECT_TRUE(Manager().currentLightStatus());
  EXPECT_TRUE(Glows());
  // The same value a second time. A toggle would put the house back in the dark here.
  Switch("HallSwitch").ToggleLightState(true);
  EXPECT_TRUE(Manager().currentLightStatus()) << "a state, not a toggle";
  EXPECT_EQ(world.Services().Starts("LightSwitch"), 0);
}

// Works on the plain data alone, with no world, so each misfit can be made by hand.
TEST(LightingSets, ASetThatDoesNotFitIsFilledWithZerosAndEachMisfitNamed) {
  CustomLightmapData data;
  data.lightmapLight.resize(2);
  data.lightmapDir.resize(1);
  CustomLightmapData::Probe probe;
  // Eight columns where nine are needed, each with the rows 1, 2 and 3; the next line then cuts
  // column 2 to two rows, giving one probe both kinds of misfit.
  probe.columns.resize(8, CustomLightmapData::Column{{1.f, 2.f, 3.f}});
  probe.columns[2].rows = {4.f, 5.f};
  data.probes = {probe};
  std::vector<std::string> problems;
  // The light textures decide how many lightmaps there are: two, although only one direction
  // texture exists.
  EXPECT_EQ(data.BuildLightmaps(&problems).size(), 2u);
  const std::vector<sh::ShProbe> probes = data.BuildProbes(&problems);
  ASSERT_EQ(probes.size(), 1u);
  // The rows that exist are kept and the missing third becomes 0, so 4, 5 gives (4, 5, 0). Column
  // 7 is the last one present, and coefficient 8, having no column, is all zeros.
  EXPECT_EQ(probes[0].coefficients[2], glm::vec3(4.f, 5.f, 0.f));
  EXPECT_EQ(probes[0].coefficients[7], glm::vec3(1.f, 2.f, 3.f));
  EXPECT_EQ(probes[0].coefficients[8], glm::vec3(0.f));
  // Both calls add to the same list, so the lightmap problem comes first, then the probe's column
  // count, then its short column. Changing the order of the calls changes this list.
  EXPECT_EQ(problems, (std::vector<std::string>{"1 direction textures for 2 light textures",
                                                "probe 0 has 8 columns, not 9",
                                                "probe 0, column 2 has 2 rows, not 3"}));
}

}  // namespace
}  // namespace location_test
