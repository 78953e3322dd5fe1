// Players on two and four peers over the in-memory transport, started by the mission bootstrap in
// the fixture house: every peer sees the others in the skins they chose, with their tools in the
// skin's hand and walking and holding animated; a phrase is heard at the speaker's head everywhere
// but on the speaker's own peer, which hears it once through its camera; the host's ghost hears it
// once, where the host sees the speaker; panic only for the living in the house; death as the owner
// and as everybody else sees it; players, living or dead, walk through each other.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "flow/location_initer.h"
#include "flow/skin_data.h"
#include "ghost/screamer_scene.h"
#include "location/room.h"
#include "platform/assets/asset_store.h"
#include "platform/core/scene.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/ui/canvas.h"
#include "player/hand_point.h"
#include "player/phrase_button.h"
#include "player/phrase_container.h"
#include "player/player_behaviour.h"
#include "player/player_controller.h"
#include "player/player_team.h"
#include "player/player_ui.h"
#include "tools/inventory.h"
#include "tools/tool_item.h"

namespace player_test {
namespace {

// Tolerance for two things that should be in the same place, allowing for rounding only.
constexpr float kNear = 1e-3f;

// The parameter is the number of peers, so each `TEST_P` below runs once with two and once with
// four.
class PlayersOn : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Peers, PlayersOn, ::testing::Values(2, 4));

// Distance along the floor (a spectator off the floor keeps falling).
float Across(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// The `nth` of the starting tools laid out on `peer` that is a tool one can hold.
ToolItem* StartingTool(PlayerTeam& team, int peer, int nth) {
  sh::GameObject* bootstrap = team[peer].FindByPath("Bootstrap");
  if (!bootstrap) return nullptr;
  // Empty entries and objects without a `ToolItem` are passed over without being counted, because
  // `nth` is lowered only after a tool was found. For a list of empty, non-tool, A, B, an `nth` of
  // 1 skips A and returns B; null comes back when there are too few tools.
  for (const sh::Ref<sh::GameObject>& spawned : bootstrap->GetComponent<LocationIniter>()->spawnedToolItems)
    if (ToolItem* tool = spawned ? spawned->GetComponent<ToolItem>() : nullptr; tool && nth-- == 0) return tool;
  return nullptr;
}

// `mover` on `peer` steps straight at `other`'s body from 1.2 m away along x, and on 1 m past it:
// how far beyond the other's centre it got (negative when it was stopped before it).
float WalkThrough(PlayerTeam& team, int peer, PlayerBehaviour& mover, PlayerBehaviour& other) {
  // The moves are made in one go, with no frame between them, and the mover is left where it
  // ended, so callers put it back themselves.
  sh::Runtime::Scope scope(team[peer].GetRuntime());
  sh::CharacterController* body = mover.GetComponent<sh::CharacterController>();
  // A missing controller yields a hugely negative distance, which fails the callers' "greater than
  // 0.5" checks instead of passing for a free walk.
  if (!body) return -1e9f;
  const glm::vec3 target = other.GetTransform().Position();
  mover.GetTransform().SetPosition(target + glm::vec3(1.2f, 0.f, 0.f));
  // 44 steps of 0.05 m make 2.2 m: the 1.2 m up to the other's centre and 1 m beyond. An
  // unhindered walk therefore returns about 1, while one stopped 0.6 m short returns -0.6.
  for (int step = 0; step < 44; ++step) body->Move(glm::vec3(-0.05f, 0.f, 0.f));
  return target.x - mover.GetTransform().Position().x;
}

sh::Transform* HandPointOf(PlayerBehaviour& copy) {
  // A player without a skin has no hand point. That is the normal case for the owner's own copy,
  // so null is an answer here and not an error.
  HandPoint* point = copy.skin ? copy.skin->GetComponentInChildren<HandPoint>(true) : nullptr;
  return point ? &point->GetTransform() : nullptr;
}

TEST_P(PlayersOn, EveryPeerSeesTheOthersInTheirSkinsWithTheirToolsInTheSkinsHand) {
  PlayerTeam team(GetParam());
  ASSERT_TRUE(team.Start()) << team.Error();
  for (int p = 0; p < team.Count(); ++p) {
    PlayerBehaviour& own = team.Own(p);
    EXPECT_EQ(own.skin, nullptr) << "peer " << p << " wears no skin of its own";
    EXPECT_NE(own.GetComponentInChildren<sh::Camera>(), nullptr) << "peer " << p;
    EXPECT_NE(own.GetComponentInChildren<sh::Canvas>(), nullptr) << "peer " << p;
    ASSERT_NE(own.currentPlayer, nullptr) << "peer " << p;
    EXPECT_TRUE(own.currentPlayer->IsInitted()) << "peer " << p;
    for (int q = 0; q < team.Count(); ++q) {
      if (q == p) continue;
      const std::string what = "peer " + std::to_string(p) + " sees player " + std::to_string(q);
      PlayerBehaviour& copy = team.CopyOf(p, q);
      ASSERT_NE(copy.skin, nullptr) << what;
      // The expected skin is looked up by the seen player's index `q`, not by the viewing peer, so
      // a peer that dressed others in its own choice would fail.
      EXPECT_EQ(copy.skin->Name(), kSkins[PlayerTeam::SkinOf(q)].name) << what;
      ASSERT_NE(copy.skin->GetTransform().Parent(), nullptr) << what;
      EXPECT_EQ(copy.skin->GetTransform().Parent()->GetGameObject().Name(), "PlayerSkin") << what;
      EXPECT_EQ(copy.playerSex(), kSkins[PlayerTeam::SkinOf(q)].sex) << what;
      ASSERT_NE(copy.syncAudioSource, nullptr) << what;
      // The voice source must sit on the head of the skin itself, so that phrases come from the
      // visible figure.
      EXPECT_EQ(&copy.syncAudioSource->GetTransform(), copy.skin->GetComponent<SkinData>()->head()) << what;
      // These checks mirror the owner's above: camera, HUD and controller belong only to a
      // player's own peer. A second camera or controller on a copy would compete with the local
      // player's.
      EXPECT_EQ(copy.GetComponentInChildren<sh::Camera>(true), nullptr) << what << ": no camera";
      EXPECT_EQ(copy.GetComponentInChildren<sh::Canvas>(true), nullptr) << what << ": no HUD";
      EXPECT_EQ(copy.GetComponentInChildren<PlayerController>(true), nullptr) << what << ": no controller";
      EXPECT_EQ(copy.GetTransform().Find("Head/FlashLight"), nullptr) << what << ": no flash light";
      EXPECT_EQ(copy.GetTransform().Find("Cucumber"), nullptr) << what;
    }
  }

  // The last peer's player picks up the first tool: every peer puts it on that player's hand anchor.
  const int holder = team.Count() - 1;
  ToolItem* taken = StartingTool(team, holder, 0);
  ASSERT_NE(taken, nullptr);
  // Pointers are valid on one peer only. The view id is the same on every peer, so it is what
  // finds each peer's own instance of the tool.
  const std::int32_t toolId = taken->View()->ViewId();
  {
    sh::Runtime::Scope scope(team[holder].GetRuntime());
    ASSERT_TRUE(team.Own(holder).inventory->TryPickUp(taken));
  }
  team.RunSeconds(1.3f);  // the glide into the hand has ended
  for (int p = 0; p < team.Count(); ++p) {
    PlayerBehaviour& player = team.CopyOf(p, holder);
    ToolItem* tool = team[p].FindByView<ToolItem>(toolId);
    ASSERT_NE(tool, nullptr) << "peer " << p;
    ASSERT_NE(player.hand(), nullptr) << "peer " << p;
    EXPECT_EQ(tool->GetTransform().Parent(), player.hand()) << "peer " << p;
    EXPECT_EQ(tool->Holder(), &player) << "peer " << p;
    // The owner's peer takes part in the checks above but leaves here, because its hand hangs
    // under the head and it wears no skin with a hand point or animator to examine.
    if (p == holder) {
      EXPECT_EQ(player.hand(), player.GetTransform().Find("Head/Inventory/Hand")) << "the owner's hand is before its eyes";
      continue;
    }
    sh::Transform* point = HandPointOf(player);
    ASSERT_NE(point, nullptr) << "peer " << p;
    // On the other peers the hand has been attached below the skin's hand point, so the tool
    // follows the animated arm.
    EXPECT_EQ(player.hand()->Parent(), point) << "peer " << p;
    EXPECT_LT(glm::distance(tool->GetTransform().Position(), point->Position()), kNear) << "peer " << p;
    EXPECT_TRUE(player.animator->GetBool("HasTool")) << "peer " << p;
    EXPECT_FALSE(player.animator->GetBool("IsWalking")) << "peer " << p;
    // Player 0 is never the holder, since the holder is the last of at least two peers, so it must
    // not seem to carry anything. On its own peer it has no skin, hence the test for an animator
    // first.
    EXPECT_FALSE(team.CopyOf(p, 0).animator && team.CopyOf(p, 0).animator->GetBool("HasTool")) << "peer " << p;
  }

  // It walks: the others' copies walk while it moves and stand once it stops.
  PlayerBehaviour& walker = team.Own(holder);
  // Each position is computed from this fixed start and not from the current one, so anything else
  // that moves the body between frames cannot add up. The walk covers 40 x 0.04 = 1.6 m.
  const glm::vec3 from = walker.GetTransform().Position();
  for (int frame = 1; frame <= 40; ++frame) {
    walker.GetTransform().SetPosition(from + glm::vec3(0.f, 0.f, 0.04f * static_cast<float>(frame)));
    team.RunFrames(1);
  }
  // The holder is the last peer, so counting up to it visits exactly the others. No time may pass
  // between the last step and this check, or the copies might already have stopped.
  for (int p = 0; p < holder; ++p) {
    EXPECT_TRUE(team.CopyOf(p, holder).animator->GetBool("IsWalking")) << "peer " << p;
    EXPECT_TRUE(team.CopyOf(p, holder).animator->IsInState("HoldWalk")) << "peer " << p << ": walking with the tool";
  }
  team.RunSeconds(1.f);
  for (int p = 0; p < holder; ++p) {
    PlayerBehaviour& copy = team.CopyOf(p, holder);
    EXPECT_FALSE(copy.animator->GetBool("IsWalking")) << "peer " << p;
    EXPECT_TRUE(copy.animator->IsInState("HoldIdle")) << "peer " << p << ": standing with the tool";
    EXPECT_LT(glm::distance(copy.GetTransform().Position(), walker.GetTransform().Position()), 0.05f) << "peer " << p;
  }
  EXPECT_EQ(team.Errors(), "");
}

// The voice a peer heard: the clip's length tells the two voice sets apart.
float LengthOf(sh::test::Peer& peer, const std::string& voiceSet, const char* phrase) {
  // A missing store or clip gives -1. If both voice sets were missing, their lengths would be
  // equal and the phrase test would stop at its first comparison.
  sh::AssetStore* store = sh::AssetStore::Of(peer.GetRuntime());
  sh::AudioClip* clip = store ? store->Load<sh::AudioClip>("PhrasesSound/" + voiceSet + "/" + phrase) : nullptr;
  return clip ? clip->Length() : -1.f;
}

TEST_P(PlayersOn, APhraseIsHeardAtTheSpeakersHeadOnceByTheSpeakerAndReachesTheGhostOnce) {
  PlayerTeam team(GetParam());
  ASSERT_TRUE(team.Start()) << team.Error();
  ASSERT_GT(std::abs(LengthOf(team[0], "Male", "GiveMeASign") - LengthOf(team[0], "Female", "GiveMeASign")), 1e-3f)
      << "the test tells the voice sets apart by their clips' lengths";

  // The last peer speaks first and the host second, which covers a phrase that has to travel to
  // the host and one that starts there. With four peers the speakers are 3 and 0.
  for (int speaker : {team.Count() - 1, 0}) {
    const std::string voice = kSkins[PlayerTeam::SkinOf(speaker)].sex;
    // The recorded starts pile up over both speakers, so each round compares with its own starting
    // count instead of with zero.
    std::vector<std::size_t> before;
    for (int p = 0; p < team.Count(); ++p) before.push_back(team.Starts(p, "GiveMeASign").size());

    int heardOnHost = 0, heardElsewhere = 0;
    glm::vec3 said{0.f}, hostSaw{0.f};
    PlayerBehaviour& onHost = team.CopyOf(0, speaker);
    // The handlers stay subscribed and refer to variables of this round of the loop. That holds
    // only because each player speaks in a single round; a further phrase from the same speaker
    // needs handlers that outlive the round.
    onHost.onPlayerSaidPhrase.Add([&](Phrase phrase, glm::vec3 at) {
      ++heardOnHost;
      EXPECT_EQ(phrase, Phrase::GiveMeASign);
      said = at;
      // The host's view of the speaker is noted inside the event, because the copy moves on in
      // later frames and could no longer be compared exactly.
      hostSaw = onHost.GetTransform().Position();
    });
    for (int p = 1; p < team.Count(); ++p)
      team.CopyOf(p, speaker).onPlayerSaidPhrase.Add([&](Phrase, glm::vec3) { ++heardElsewhere; });

    // The speaker steps aside just before it speaks: the host has not seen it arrive yet.
    PlayerBehaviour& own = team.Own(speaker);
    const glm::vec3 stepped = own.GetTransform().Position() + glm::vec3(3.f, 0.f, 0.f);
    {
      sh::Runtime::Scope scope(team[speaker].GetRuntime());
      own.GetTransform().SetPosition(stepped);
      // The click is invoked directly, in the same scope as the step aside and without a frame
      // between, so the phrase is sent before the host has seen the new position.
      own.phraseContainer->phraseButtons.at(0)->button()->onClick.Invoke();
    }
    team.RunFrames(3);

    for (int p = 0; p < team.Count(); ++p) {
      const std::string what = "speaker " + std::to_string(speaker) + ", peer " + std::to_string(p);
      const std::vector<sh::NullAudioBackend::Call> starts = team.Starts(p, "GiveMeASign");
      ASSERT_EQ(starts.size(), before[static_cast<std::size_t>(p)] + 1) << what << ": heard once";
      // The newest start is the one this phrase caused. Its voice is looked up for the clip
      // length, which reveals whether the male or the female recording was played.
      const sh::NullAudioBackend::Voice* voiceHeard = team.Audio(p).Find(starts.back().voice);
      ASSERT_NE(voiceHeard, nullptr) << what;
      EXPECT_NEAR(voiceHeard->length, LengthOf(team[p], voice, "GiveMeASign"), 1e-4) << what << ": in the speaker's voice";
      if (p == speaker) {
        EXPECT_TRUE(own.phraseContainer->cameraAudioSource->IsPlaying()) << what;
        // A zero direction means that the sound is not placed anywhere around the listener, unlike
        // a voice heard from another player's head.
        EXPECT_EQ(glm::length(starts.back().settings.direction), 0.f) << what << ": through its own camera";
      } else {
        PlayerBehaviour& copy = team.CopyOf(p, speaker);
        EXPECT_TRUE(copy.syncAudioSource->IsPlaying()) << what << ": at the speaker's head";
        // Nobody but the speaker may seem to talk. With two peers there is no third player and the
        // loop checks nothing; with four, peer 1 listening to speaker 3 checks players 0 and 2.
        for (int q = 0; q < team.Count(); ++q)
          if (q != p && q != speaker) {
            EXPECT_FALSE(team.CopyOf(p, q).syncAudioSource->IsPlaying()) << what;
          }
      }
    }
    EXPECT_EQ(heardOnHost, 1) << "speaker " << speaker;
    EXPECT_EQ(heardElsewhere, 0) << "speaker " << speaker << ": only the host's ghost hears it";
    // Exact equality is intended: the event must carry the position of the host's copy itself and
    // not one sent along by the speaker.
    EXPECT_EQ(said, hostSaw) << "the position the host sees";
    // When the host speaks, its view and the speaker's are the same object, so the two positions
    // agree. For a remote speaker the 3 m step has not arrived yet, which leaves more than 1 m
    // between them.
    if (speaker != 0) {
      EXPECT_GT(glm::distance(said, stepped), 1.f) << "not where the speaker's own peer has it";
    }
    team.RunSeconds(2.5f);  // the phrase has been said and the speaker's buttons are back
  }
  EXPECT_EQ(team.Errors(), "");
}

TEST(PlayersPanic, OnlyTheLivingInTheHousePanic) {
  PlayerTeam team(2, "panic");
  ASSERT_TRUE(team.Start()) << team.Error();
  struct Case {
    const char* name;
    bool inHouse;
    bool dead;
    bool panics;
  };
  const Case cases[] = {
      {"alive in the house", true, false, true},
      {"alive outside", false, false, false},
      {"dead in the house", true, true, false},
  };
  for (const Case& c : cases) {
    for (int p = 0; p < team.Count(); ++p) {
      sh::Runtime::Scope scope(team[p].GetRuntime());
      PlayerBehaviour& own = team.Own(p);
      Room* study = team[p].FindByPath("House/Rooms/Study")->GetComponent<Room>();
      const glm::vec3 spot = c.inHouse ? study->GetTransform().Position() + glm::vec3(0.5f, 0.2f, 0.5f) : glm::vec3(40.f, 0.f, 40.f);
      // This confirms that the chosen spot really lies in or out of the room. If the study were
      // moved or resized, the case would stop here instead of testing the wrong thing.
      ASSERT_EQ(study->Contains(spot), c.inHouse) << c.name;
      own.GetTransform().SetPosition(spot);
      // Only the flag is set, without going through a real death, so the case isolates the one
      // condition that panic has to respect. The flag is cleared at the end of each case.
      own.isDead = c.dead;
      own.TryDoPanic();
      EXPECT_EQ(own.playerUI()->IsPanicking(), c.panics) << c.name << ", peer " << p;
    }
    team.RunSeconds(0.5f);
    for (int p = 0; p < team.Count(); ++p) {
      sh::Runtime::Scope scope(team[p].GetRuntime());
      PlayerUI& ui = *team.Own(p).playerUI();
      // Asked again after half a second, because a panic that started and ended at once would pass
      // the first check. The overlay's opacity then shows that the state is visible as well.
      EXPECT_EQ(ui.IsPanicking(), c.panics) << c.name << ", peer " << p << ": it pulses on";
      if (c.panics) {
        EXPECT_TRUE(ui.panicHole->ActiveSelf()) << c.name << ", peer " << p;
        EXPECT_GT(ui.panicHoleCanvasGroup->Alpha(), 0.f) << c.name << ", peer " << p;
      } else {
        EXPECT_EQ(ui.panicHoleCanvasGroup->Alpha(), 0.f) << c.name << ", peer " << p << ": no pulse";
      }
      // Panic is stopped in the cases without one too, so the call must do no harm there. The
      // following 1.5 s let the overlay fade, and the next case starts from zero opacity.
      ui.StopPanic();
    }
    team.RunSeconds(1.5f);
    for (int p = 0; p < team.Count(); ++p) {
      PlayerUI& ui = *team.Own(p).playerUI();
      EXPECT_FALSE(ui.IsPanicking()) << c.name << ", peer " << p << ": stopped";
      EXPECT_EQ(ui.panicHoleCanvasGroup->Alpha(), 0.f) << c.name << ", peer " << p << ": the overlay is clear";
      team.Own(p).isDead = false;
    }
  }
  EXPECT_EQ(team.Errors(), "");
}

TEST_P(PlayersOn, DeathShowsTheOwnerTheDyingScreenThenTheGreyHouseAndTheOthersTheCorpse) {
  PlayerTeam team(GetParam());
  ASSERT_TRUE(team.Start()) << team.Error();
  // Index 1 exists with two peers as well as with four, and it is not the host, so the death has
  // to reach the host over the transport.
  const int victim = 1;
  PlayerBehaviour& owner = team.Own(victim);
  ToolItem* held = StartingTool(team, victim, 1);
  ASSERT_NE(held, nullptr);
  const std::int32_t heldId = held->View()->ViewId();
  {
    sh::Runtime::Scope scope(team[victim].GetRuntime());
    ASSERT_TRUE(owner.inventory->TryPickUp(held));
  }
  team.RunSeconds(1.3f);
  // The tool must be in the victim's hand on every peer before the death. Otherwise the later
  // checks that it was dropped would hold without anything having happened.
  for (int p = 0; p < team.Count(); ++p) ASSERT_TRUE(team.CopyOf(p, victim).hasTool()) << "peer " << p;
  const int living = 0;
  const glm::vec3 livingFrom = team.Own(living).GetTransform().Position();
  EXPECT_GT(WalkThrough(team, living, team.Own(living), team.CopyOf(living, victim)), 0.5f) << "players pass through players";
  // `WalkThrough` leaves the walker past the victim, so it is put back, and half a second lets the
  // other peers catch up before the place of death is recorded.
  team.Own(living).GetTransform().SetPosition(livingFrom);
  team.RunSeconds(0.5f);
  const glm::vec3 diedAt = owner.GetTransform().Position();
  team.Kill(victim);

  ScreamerScene* screamer = team[victim].GetScene().FindObjectOfType<ScreamerScene>();
  ASSERT_NE(screamer, nullptr);
  // These checks come straight after the kill, with no extra frames run here, since the dying
  // screen is temporary and has ended by the later checks.
  EXPECT_TRUE(screamer->IsPlaying()) << "the dying screen";
  EXPECT_FALSE(owner.camera->ActiveSelf());
  EXPECT_FALSE(owner.playerUI()->playerUI->ActiveSelf()) << "no HUD over the dying screen";
  // The owner normally wears no skin, so its own corpse is a separate object in the victim's skin,
  // placed where the player stood.
  ASSERT_NE(owner.playerDeadSkin, nullptr);
  EXPECT_EQ(owner.playerDeadSkin->Name(), kSkins[PlayerTeam::SkinOf(victim)].name);
  EXPECT_LT(glm::distance(owner.playerDeadSkin->GetTransform().Position(), diedAt), kNear);

  team.RunSeconds(0.5f);
  EXPECT_TRUE(owner.playerDeadSkin->GetComponent<sh::Animator>()->IsInState("Dead")) << "the owner's own corpse";
  for (int p = 0; p < team.Count(); ++p) {
    ToolItem* tool = team[p].FindByView<ToolItem>(heldId);
    EXPECT_FALSE(team.CopyOf(p, victim).hasTool()) << "peer " << p << ": the dead drop what they held";
    // Both sides of the link must be undone: the tool no longer names a holder, and it hangs under
    // no parent, so it cannot be carried along by the body.
    EXPECT_EQ(tool->Holder(), nullptr) << "peer " << p;
    EXPECT_EQ(tool->GetTransform().Parent(), nullptr) << "peer " << p;
  }
  for (int p = 0; p < team.Count(); ++p) {
    if (p == victim) continue;
    PlayerBehaviour& copy = team.CopyOf(p, victim);
    ASSERT_NE(copy.skin, nullptr) << "peer " << p;
    // `copy.skin` still refers to the figure after it was detached. The end of this test relies on
    // that to find the corpse once the player has walked away.
    EXPECT_EQ(copy.skin->GetTransform().Parent(), nullptr) << "peer " << p << ": the corpse is the player's no more";
    EXPECT_TRUE(copy.animator->IsInState("Dead")) << "peer " << p;
    // A routine still running on the copy could change the animator again and bring the corpse out
    // of its "Dead" state.
    EXPECT_EQ(copy.RunningRoutineCount(), 0) << "peer " << p << ": it no longer animates";
    EXPECT_FALSE(team.Own(p).isDead) << "peer " << p;
    EXPECT_TRUE(team.Own(p).camera->ActiveSelf()) << "peer " << p;
  }

  team.RunSeconds(3.f);  // the dying screen has ended
  EXPECT_FALSE(screamer->IsPlaying());
  EXPECT_TRUE(owner.camera->ActiveSelf());
  PlayerUI& hud = *owner.playerUI();
  EXPECT_TRUE(hud.playerUI->ActiveSelf()) << "the HUD is back";
  EXPECT_FALSE(hud.phraseContainer->ActiveSelf()) << "no phrases for the dead";
  EXPECT_FALSE(hud.flashLightButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(owner.flashLight->ActiveSelf());
  EXPECT_TRUE(hud.joystick->ActiveSelf()) << "the spectator still walks";
  EXPECT_EQ(owner.GetGameObject().Layer(), PlayerBehaviour::kSpectatorLayer);
  const std::vector<sh::RenderSettings*> fog = team[victim].GetScene().FindObjectsOfType<sh::RenderSettings>();
  // Without this the loop below would pass on a scene that has no settings at all. The scene may
  // hold several, and each has to turn grey.
  ASSERT_FALSE(fog.empty());
  for (const sh::RenderSettings* settings : fog) {
    EXPECT_EQ(settings->fogColor, sh::Color(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_EQ(settings->fogEndDistance, 10.f);
    EXPECT_EQ(settings->fogDensity, 0.15f);
  }
  for (int p = 0; p < team.Count(); ++p) {
    if (p == victim) continue;
    // The fog is local to the victim's peer: death must not change the settings in the other
    // players' scenes.
    for (const sh::RenderSettings* settings : team[p].GetScene().FindObjectsOfType<sh::RenderSettings>())
      EXPECT_NE(settings->fogColor, sh::Color(0.5f, 0.5f, 0.5f, 1.f)) << "peer " << p << " still sees the house";
    EXPECT_NE(team.Own(p).GetGameObject().Layer(), PlayerBehaviour::kSpectatorLayer) << "peer " << p;
  }

  // The dead are spectators on every peer, and pass through the living as the living pass
  // through them.
  for (int p = 0; p < team.Count(); ++p) {
    EXPECT_EQ(team.CopyOf(p, victim).GetGameObject().Layer(), PlayerBehaviour::kSpectatorLayer) << "peer " << p;
    // The living must stay on the player layer in each peer's view, including the victim's, so
    // that only the dead one changes sides.
    for (int q = 0; q < team.Count(); ++q)
      if (q != victim) {
        EXPECT_EQ(team.CopyOf(p, q).GetGameObject().Layer(), PlayerBehaviour::kPlayerLayer) << "peer " << p;
      }
  }
  EXPECT_GT(WalkThrough(team, living, team.Own(living), team.CopyOf(living, victim)), 0.5f) << "through the unseen spectator";
  // The reverse direction is tried on the victim's own peer, where the spectator is the moving
  // body and the living player is a copy. The two walks thus run in different runtimes.
  EXPECT_GT(WalkThrough(team, victim, owner, team.CopyOf(victim, living)), 0.5f) << "the spectator through the living";
  team.Own(living).GetTransform().SetPosition(livingFrom);
  team.RunSeconds(0.5f);

  // The spectator walks away; the corpse stays where the player fell.
  owner.GetTransform().SetPosition(diedAt + glm::vec3(-2.f, 0.f, 0.f));  // clear of the others
  team.RunSeconds(1.f);
  for (int p = 0; p < team.Count(); ++p) {
    if (p == victim) continue;
    PlayerBehaviour& copy = team.CopyOf(p, victim);
    // Only the distance along the floor counts, because the spectator's height can differ between
    // peers while it falls.
    EXPECT_LT(Across(copy.GetTransform().Position(), owner.GetTransform().Position()), 0.05f) << "peer " << p << ": it follows the spectator";
    EXPECT_LT(Across(copy.skin->GetTransform().Position(), diedAt), 0.05f) << "peer " << p << ": the corpse stays";
  }
  EXPECT_EQ(team.Errors(), "");
}

}  // namespace
}  // namespace player_test
