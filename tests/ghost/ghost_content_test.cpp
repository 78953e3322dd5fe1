// The ghost content that ships: the ghost types, the skins with their controllers, and the ghost
// prefab the house places.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/game_classes.h"
#include "ghost/emf_broken_zone.h"
#include "ghost/ghost.h"
#include "ghost/ghost_presenter.h"
#include "ghost/ghost_profile.h"
#include "ghost/ghost_sync.h"
#include "ghost/ghost_world.h"
#include "ghost/screamer_scene.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/nav/nav_agent.h"
#include "platform/netview/net_view.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"

namespace ghost_test {
namespace {

// Each test builds a fresh runtime and asset store and loads the shipped profiles anew. The
// constructor splits them by isTutorial, so the rules for drawable types are not applied to the
// tutorial ghost, which has a test of its own.
class ShippedGhosts : public ::testing::Test {
 protected:
  ShippedGhosts() {
    // The scope lasts to the end of the constructor, so the registrations and the profile loading
    // both run inside it.
    sh::Runtime::Scope scope(runtime_);
    RegisterGameClasses(runtime_.Classes());
    RegisterGameLoaders(store_);
    for (GhostProfile* profile : store_.LoadAll<GhostProfile>("GhostProfiles"))
      (profile->isTutorial ? tutorials_ : drawable_).push_back(profile);
  }
  // Empty slots are skipped and the set merges repeats, so slots holding kinds A, A and B give a
  // size of 2, not 3.
  static std::set<EvidenceType> Kinds(const GhostProfile& profile) {
    std::set<EvidenceType> kinds;
    for (const auto& slot : profile.evidences)
      if (slot.evidence) kinds.insert(slot.evidence->evidenceType());
    return kinds;
  }
  // How many of `profiles` leave every kind in `marked`: what the journal still offers.
  static int Matching(const std::vector<GhostProfile*>& profiles, const std::set<EvidenceType>& marked) {
    // Both sides are sets and so already sorted, which std::includes requires. An empty `marked`
    // matches every profile.
    return static_cast<int>(std::count_if(profiles.begin(), profiles.end(), [&](const GhostProfile* p) {
      const std::set<EvidenceType> kinds = Kinds(*p);
      return std::includes(kinds.begin(), kinds.end(), marked.begin(), marked.end());
    }));
  }

  // The store is built from the runtime, so runtime_ must stay declared first; members are
  // destroyed in reverse order, so it also outlives the store.
  sh::Runtime runtime_{"content"};
  sh::AssetStore store_{runtime_, SourceAssets()};
  std::vector<GhostProfile*> drawable_;
  std::vector<GhostProfile*> tutorials_;
};

TEST_F(ShippedGhosts, TenOrMoreTypesEachWithItsOwnNameThreeKindsOfEvidenceAndSaneValues) {
  // This must stop the test: with an empty list the loop below would pass without checking
  // anything.
  ASSERT_GE(drawable_.size(), 10u);
  std::set<std::string> names;
  std::set<std::pair<float, float>> tunings;
  for (const GhostProfile* p : drawable_) {
    SCOPED_TRACE(p->name);
    EXPECT_TRUE(names.insert(p->name).second) << "names are unique";
    EXPECT_TRUE(p->useGhost);
    EXPECT_FALSE(p->ghostDescription.empty());
    EXPECT_EQ(p->evidences.size(), 3u);
    // Taken with the slot count above, this means that no slot is empty and no kind repeats.
    EXPECT_EQ(Kinds(*p).size(), 3u) << "three different kinds";
    for (float value : {p->amplitude, p->frequency}) {
      EXPECT_GE(value, 5.f);
      EXPECT_LE(value, 100.f);
      // Multiples of 5 up to 100 are exact as floats, so comparing with zero needs no tolerance:
      // 35 leaves 0, 37 leaves 2.
      EXPECT_EQ(std::fmod(value, 5.f), 0.f) << "the camera dials in steps of 5";
    }
    // The pair is what must differ: two types may share an amplitude if their frequencies are not
    // the same.
    EXPECT_TRUE(tunings.insert({p->amplitude, p->frequency}).second) << "each type tunes differently";
    EXPECT_FALSE(p->amplitude == 50.f && p->frequency == 50.f) << "the camera starts at 50/50: no free match";
    EXPECT_GT(p->speed, 0.f);
    EXPECT_GT(p->huntDuration, 5) << "the kill roll comes 4 or 5 s before the end";
    EXPECT_GT(p->preHuntDelay, 0);
    EXPECT_GT(p->IdleStateDuration, 0);
    EXPECT_GE(p->PatrolStateDuration, 20) << "long enough for a scare";
    EXPECT_FALSE(p->huntChance.empty());
    EXPECT_FALSE(p->fearMultipliyer.empty());
    for (int chance : p->huntChance) EXPECT_TRUE(chance >= 0 && chance <= 100);
    for (float multiplier : p->fearMultipliyer) EXPECT_GT(multiplier, 0.f);
    // Equal neighbours pass, so 10, 10, 40 is in order and 10, 40, 30 is not.
    EXPECT_TRUE(std::is_sorted(p->huntChance.begin(), p->huntChance.end())) << "fear makes hunts likelier";
    EXPECT_GT(p->IdleEffect.fear, 0) << "company frightens it";
  }
}

TEST_F(ShippedGhosts, EveryPairOfEvidenceNarrowsTheJournalAtEveryDifficulty) {
  std::map<Difficulty, int> perDifficulty;
  // Indexing the map creates a zero for a difficulty without profiles, so the checks below read 0
  // and fail cleanly.
  for (const GhostProfile* p : drawable_) ++perDifficulty[p->difficulty];
  EXPECT_GE(perDifficulty[Difficulty::Easy], 3);
  for (Difficulty d : AllValues<Difficulty>()) EXPECT_GT(perDifficulty[d], 0) << NameOf(d);

  // A mission offers the types of its own difficulty and of the lower ones, so each difficulty has
  // its own list and each list must narrow by itself.
  for (Difficulty mission : AllValues<Difficulty>()) {
    std::vector<GhostProfile*> offered;
    for (GhostProfile* p : drawable_)
      if (p->difficulty <= mission) offered.push_back(p);
    for (EvidenceType a : AllValues<EvidenceType>()) {
      for (EvidenceType b : AllValues<EvidenceType>()) {
        const int one = Matching(offered, {a});
        // A kind paired with itself narrows nothing, and a kind that no offered type leaves has
        // nothing to narrow.
        if (a == b || one == 0) continue;
        // The types leaving both kinds are a subset of those leaving `a`, so the strict comparison
        // demands at least one type with `a` but without `b`. If 4 types leave `a` and all of them
        // leave `b`, 4 < 4 fails.
        EXPECT_LT(Matching(offered, {a, b}), one) << NameOf(mission) << ": " << NameOf(a) << " then " << NameOf(b);
      }
    }
    // Three marks name one type at most.
    for (const GhostProfile* p : offered) EXPECT_EQ(Matching(offered, Kinds(*p)), 1) << p->name;
  }
}

TEST_F(ShippedGhosts, TheTutorialGhostLeavesTheEmfTopLevelAndAlwaysWrites) {
  ASSERT_EQ(tutorials_.size(), 1u);
  const GhostProfile& tutorial = *tutorials_.front();
  // The sets are compared whole, so an additional kind fails here as much as a lacking one.
  EXPECT_EQ(Kinds(tutorial), (std::set<EvidenceType>{EvidenceType::EMFReader, EvidenceType::Sign}));
  EXPECT_EQ(tutorial.ChanceOf(EvidenceType::Sign), 100);
  EXPECT_EQ(tutorial.difficulty, Difficulty::Easy);
}

// The prefab is inspected as loaded, with no ghost spawned. Pointers that later lines follow are
// checked with ASSERT, the rest with EXPECT so one run reports every lacking part.
TEST_F(ShippedGhosts, TheGhostPrefabCarriesEveryPartTheHouseNeeds) {
  const sh::GameObject* ghost = store_.Load<sh::GameObject>("Prefabs/Ghost");
  ASSERT_NE(ghost, nullptr);
  const Ghost* brain = ghost->GetComponent<Ghost>();
  ASSERT_NE(brain, nullptr);
  EXPECT_NE(ghost->GetComponent<GhostSync>(), nullptr);
  EXPECT_NE(ghost->GetComponent<sh::AudioSource>(), nullptr);
  const auto* view = ghost->GetComponent<sh::NetView>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsKeptWithHost());
  EXPECT_TRUE(brain->isRandomProfile);
  ASSERT_TRUE(brain->presenter);
  EXPECT_NE(brain->presenter->GetComponent<sh::NavAgent>(), nullptr);
  EXPECT_NE(brain->presenter->GetComponent<sh::AudioSource>(), nullptr);
  ASSERT_TRUE(brain->emfBrokenZone);
  EXPECT_FALSE(brain->emfBrokenZone->GetGameObject().ActiveSelf()) << "waits for a hunt";
  const auto* zone = brain->emfBrokenZone->GetComponent<sh::Collider>();
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->IsTrigger());
  ASSERT_TRUE(brain->screamerScene);
  EXPECT_TRUE(brain->screamerScene->ghostPosition);
  // The argument lets the search reach inactive children; the camera's own object is expected to
  // be inactive, as checked below.
  const auto* camera = brain->screamerScene->GetComponentInChildren<sh::Camera>(true);
  ASSERT_NE(camera, nullptr);
  EXPECT_FALSE(camera->GetGameObject().ActiveSelf());
  EXPECT_GT(camera->depth, 0.f) << "draws over the player's view";
  EXPECT_TRUE(brain->ghostWalkingController);
  EXPECT_TRUE(brain->screamer);
  EXPECT_TRUE(brain->paralysisSound);
}

// What GhostSync plays and places on every peer: its two clips, the hunt, pre-hunt and scream
// sounds, each death effect with its particles, and the hand print.
TEST_F(ShippedGhosts, TheGhostsNetworkSideFindsItsSoundsEffectsAndHandPrint) {
  const sh::GameObject* ghost = store_.Load<sh::GameObject>("Prefabs/Ghost");
  ASSERT_NE(ghost, nullptr);
  const GhostSync* sync = ghost->GetComponent<GhostSync>();
  ASSERT_NE(sync, nullptr);
  EXPECT_TRUE(sync->successConfigSoundClip);
  EXPECT_TRUE(sync->backgroundExorcismSound);
  for (std::string_view folder : {GhostSync::huntSoundsPath, GhostSync::preHuntSoundsPath, GhostSync::screamsPath})
    EXPECT_GE(store_.LoadAll<sh::AudioClip>("GameSounds/" + std::string(folder) + "/").size(), 2u) << folder;
  const std::string_view effects = GhostSync::deathEffectsPath;
  // The last character of the path is cut off before loading, while the sound folders above are
  // passed with a trailing slash.
  const std::vector<sh::GameObject*> deaths = store_.LoadAll<sh::GameObject>(effects.substr(0, effects.size() - 1));
  EXPECT_GE(deaths.size(), 2u);
  for (const sh::GameObject* death : deaths) {
    const sh::ParticleSystem* particles = death->GetComponentInChildren<sh::ParticleSystem>(true);
    ASSERT_NE(particles, nullptr) << death->Name();
    // An effect that played on awake would start as soon as it was spawned, not when the sequence
    // calls for it.
    EXPECT_FALSE(particles->playOnAwake) << death->Name() << ": the death sequence plays it";
  }
  const sh::GameObject* print = store_.Load<sh::GameObject>(GhostSync::handPrintPath);
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->Name(), "UVClue");
}

}  // namespace
}  // namespace ghost_test
