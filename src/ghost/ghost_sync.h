#pragma once
// The ghost's network side, beside Ghost on the ghost object and, unlike Ghost, kept on every peer.
// The host's brain calls its sending operations; each sends one named remote call through the ghost
// object's NetView and every peer carries out the effect on its own copy: the ghost shown or
// hidden, its sounds, the local player's panic, a player's death, the hand print, the ghost's own
// death, the exorcism's sound-and-light effect, and the end of a mission in which everybody died.
// It also keeps, on every peer, what the journal and the results read: the profile, the fear as
// last announced, whether the ghost is dead.
//
// Who may send what: the host alone sends the ghost's effects (described as host methods, so a
// copy sent by anyone else is dropped). Any peer may send SyncKillGhost (the tool that killed the
// ghost), PlaySuccessConfigSound and PerformExorcismEffect; ChangeToSecretRoomState goes to the
// host, which obeys only when the configuration matches on the host too.

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "ghost/ghost_profile.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/event.h"
#include "platform/core/random.h"
#include "platform/netview/net_behaviour.h"

class Ghost;
class GhostPresenter;
class PlayerBehaviour;
class WindowsManager;

class GhostSync : public sh::NetBehaviour {
  SH_CLASS(GhostSync, sh::NetBehaviour)

  static constexpr std::string_view huntSoundsPath = "GhostHunt";
  static constexpr std::string_view preHuntSoundsPath = "GhostPreHunt";
  static constexpr std::string_view screamsPath = "GhostScreams";
  static constexpr std::string_view deathEffectsPath = "Prefabs/GhostDeathEffects/";
  static constexpr std::string_view handPrintPath = "Prefabs/UVClue";

  std::vector<GhostProfile*> availableGhostProfiles;
  std::vector<GhostProfile*> availableGhostProfilesWithTutorial;
  sh::Ref<GhostProfile> currentProfile;

  // Authored.
  sh::Ref<sh::AudioClip> successConfigSoundClip;
  sh::Ref<sh::AudioClip> backgroundExorcismSound;

  sh::Ref<sh::AudioSource> globalAudioSource;  // the ghost object's own source
  sh::Ref<GhostPresenter> ghostPresenter;
  sh::Ref<Ghost> ghost;  // only on the host
  sh::Ref<PlayerBehaviour> localPlayer;
  sh::Ref<WindowsManager> windowsManager;
  std::vector<const sh::GameObject*> deathEffects;  // templates, by name
  std::vector<sh::AudioClip*> ghostHuntSounds;
  std::vector<sh::AudioClip*> ghostPreHuntSounds;
  std::vector<sh::AudioClip*> ghostScreamsList;
  sh::Event<> onGhostKilled;  // every peer, when the ghost dies
  bool isDead = false;        // every peer, about 5.05 s after the ghost's death began
  int fearValue = 0;
  bool isHunt = false;  // the last hunt conditions this peer applied

  // Every peer, from the ghost's set-up.
  void Init();

  // ---- sending operations
  void SetHunt(bool hunt);
  void SetFearValue(int value);
  void SetGhostVisibility(bool visibility);
  void Kill(PlayerBehaviour* targetPlayer);  // the hunt reached its target (host)
  void DoPlayersPanic();
  void StopPlayersPanic();
  void StopSound();
  void SetHandPrint(glm::vec3 ghostPos, glm::vec3 ghostRot);
  void KillGhost();  // any peer: the photo camera, the exorcism book, the death button
  void EndGame();
  void PlayHuntSound(int soundID);
  void PlayPreHuntSound(int soundID);
  void RequestChangeToSecretRoomState();  // any peer, to the host
  void TriggerSuccessConfigSound();
  void PlayRandomScream();
  void PlayScreamSound(sh::AudioClip* clip);
  // Local, on the host: 3 s of real time, then the tutorial's revive window; a request while one
  // waits is dropped.
  void TutorialRevive();

  // ---- remote calls
  void SetHuntConditions(bool hunt);
  void SyncSetFearValue(int value);
  void SyncSetGhostVisibility(bool visibility);
  void SyncKill(int targetViewID);
  void SyncTryDoPanic();
  void SyncStopPanic();
  void SyncStopSound();
  void SyncSetHandPrint(glm::vec3 ghostPos, glm::vec3 ghostRot);
  void SyncKillGhost(int randomEffectID);
  void SyncEndGame();
  void SyncPlayHuntSound(int soundID);
  void SyncPlayPreHuntSound(int soundID);
  void ChangeToSecretRoomState(const sh::CallInfo& call);
  void PlaySuccessConfigSound();
  void SyncPlayScreamSound(int soundIndex);
  void PerformExorcismEffect(bool start);
  // The host's ghost body, streamed: the other peers' bodies glide after it (their own agents only
  // walk on the host), so every peer's readers, photographs and flashes see the ghost where it is.
  void SyncPresenterPose(glm::vec3 position, float yaw);

  // A paralysis ends the exorcism effect's blinking on this peer (the lights stay as they are).
  void StopEffects();
  bool IsBlinking() const { return static_cast<bool>(blink_); }
  // The death sequence has begun on this peer (isDead follows at its end).
  bool IsDying() const { return dying_; }
  // This mission's results window has been opened on this peer (it opens once).
  bool ResultsOpened() const { return resultsOpened_; }

  static constexpr float kPoseInterval = 0.2f;  // seconds between two poses of the body
  static constexpr float kPoseJump = 5.f;       // metres: a wider gap is jumped, not glided

 protected:
  void Start() override;
  void Update() override;

 private:
  sh::Routine IKillGhost(int randomEffectID);
  sh::Routine ISyncEndGame();
  sh::Routine IBlinkLights();
  void PlayFromList(const std::vector<sh::AudioClip*>& clips, int index);
  void PlayOnPresenter(sh::AudioClip* clip);
  void SendHouseLights(bool on);
  void LoadDeathEffects();

  void StreamPose(float dt);
  void FollowPose(float dt);

  sh::RoutineHandle blink_;
  float poseClock_ = 0.f;
  glm::vec3 sentPosition_{0.f};
  float sentYaw_ = 0.f;
  bool poseSent_ = false;
  bool poseHeard_ = false;
  glm::vec3 posePosition_{0.f};
  float poseSpeed_ = 0.f;  // metres per second, to cover the gap in one interval
  sh::RoutineHandle revive_;  // the revive window's wait
  sh::Random blinkRandom_;  // the blink's timing leaves the runtime's draws alone
  bool dying_ = false;
  bool resultsOpened_ = false;
};
