#pragma once
// The ghost's body: a child of the ghost object that walks the navigation mesh with its NavAgent,
// plays the ghost's sounds on its audio source and carries the instantiated skin. It answers which
// evidence the ghost leaves, which the tools ask before they show any. Exists on every peer.

#include <vector>

#include <glm/vec3.hpp>

#include "ghost/ghost_profile.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/nav/nav_agent.h"

class Ghost;
class GhostView;

class GhostPresenter : public sh::Behaviour {
  SH_CLASS(GhostPresenter, sh::Behaviour)

  sh::Ref<GhostView> ghostView;
  sh::Ref<sh::NavAgent> agent;
  sh::Ref<sh::AudioSource> audioSource;
  sh::Ref<sh::Transform> transform;
  // The profile's own list (not a copy); empty until Init.
  const std::vector<GhostProfile::EvidenceSlot>* evidences = nullptr;

  // Caches its parts, gives the agent the ghost type's speed, starts the skin's view (hidden) with
  // the walking controller, and takes the profile's evidence.
  void Init(Ghost& ghost, float ghostSpeed, sh::AnimatorController* ghostWalkingController);
  void GoTo(const glm::vec3& position);
  // Hides the skin here (not over the network) and warps the agent.
  void TeleportTo(const glm::vec3& position);
  // The ghost's death puts the body out of play for good: the skin hidden, the agent off, the body
  // set at `position` as it is (the navigation mesh need not reach there).
  void PutAway(const glm::vec3& position);
  bool TryFindEvidence(EvidenceType targetEvidence) const;
  void PlaySound(sh::AudioClip* clip);
  void StopMovement();
  void ResumeMovement();

 private:
  void CacheParts();
};
