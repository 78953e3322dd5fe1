#pragma once
// The ghost's network side, beside Ghost on the ghost object and, unlike Ghost, kept on every peer.
// The host's brain calls its sending operations; each sends one named remote call through the ghost
// object's NetView and every peer carries out the effect on its own copy. It also keeps, on every
// peer, what the journal and the results read: the profile, the fear as last announced, death.
//
// For now it carries set-up, fear, visibility, hunt conditions, the hand print and screams. Kills,
// panic and the ghost's death are still to come; the exorcism effect and the end of the mission
// exist as calls that only log.

#include <vector>

#include <glm/vec3.hpp>

#include "ghost/ghost_profile.h"
#include "platform/audio/audio_clip.h"
#include "platform/netview/net_behaviour.h"

class Ghost;
class GhostPresenter;
class PlayerBehaviour;

class GhostSync : public sh::NetBehaviour {
  SH_CLASS(GhostSync, sh::NetBehaviour)

  std::vector<GhostProfile*> availableGhostProfiles;
  std::vector<GhostProfile*> availableGhostProfilesWithTutorial;
  sh::Ref<GhostProfile> currentProfile;
  sh::Ref<GhostPresenter> ghostPresenter;
  sh::Ref<Ghost> ghost;
  sh::Ref<PlayerBehaviour> localPlayer;
  std::vector<sh::AudioClip*> ghostHuntSounds;
  std::vector<sh::AudioClip*> ghostPreHuntSounds;
  std::vector<sh::AudioClip*> ghostScreamsList;
  bool isDead = false;
  int fearValue = 0;
  bool isHunt = false;  // the last hunt conditions this peer applied

  // Every peer, from the ghost's set-up.
  void Init();

  // Sending operations (host).
  void SetHunt(bool hunt);
  void SetFearValue(int value);
  void SetGhostVisibility(bool visibility);
  void SetHandPrint(glm::vec3 ghostPos, glm::vec3 ghostRot);
  void PlayRandomScream();
  void EndGame();
  void TutorialRevive();

  // Remote calls.
  void SetHuntConditions(bool hunt);
  void SyncSetFearValue(int value);
  void SyncSetGhostVisibility(bool visibility);
  void SyncSetHandPrint(glm::vec3 ghostPos, glm::vec3 ghostRot);
  void SyncPlayScreamSound(int soundIndex);
  void SyncEndGame();
  void PerformExorcismEffect(bool start);

 private:
  void PlayOnPresenter(sh::AudioClip* clip);
};
