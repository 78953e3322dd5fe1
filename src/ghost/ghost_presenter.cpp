/*
 * Drives the ghost's body through its NavAgent, audio source and skin view. Init must run after
 * the ghost has its view and profile, because it copies the one and points into the other.
 * Movement and sound calls do nothing when their part is absent, so a body without an agent still
 * shows and sounds.
 */
#include "ghost/ghost_presenter.h"

#include "ghost/ghost.h"
#include "ghost/ghost_view.h"
#include "platform/core/runtime.h"

SH_DESCRIBE(GhostPresenter) {}

void GhostPresenter::CacheParts() {
  if (!audioSource) audioSource = GetComponent<sh::AudioSource>();
  if (!agent) agent = GetComponent<sh::NavAgent>();
  // Taken anew on each call, while the two parts above are looked up only if still unset.
  transform = &GetTransform();
}

void GhostPresenter::Init(Ghost& ghost, float ghostSpeed, sh::AnimatorController* ghostWalkingController) {
  CacheParts();
  if (agent) {
    agent->SetSpeed(ghostSpeed);
  } else {
    GetRuntime().Log().Error("GhostPresenter on '{0}' has no NavAgent: the ghost cannot walk", Name());
  }
  ghostView = ghost.ghostView;
  if (ghostView) ghostView->Init(ghostWalkingController, agent.Get());
  evidences = ghost.profile ? &ghost.profile->evidences : nullptr;
}

void GhostPresenter::GoTo(const glm::vec3& position) {
  if (agent) agent->SetDestination(position);
}

void GhostPresenter::TeleportTo(const glm::vec3& position) {
  // Hidden before the warp, so the jump is not seen.
  if (ghostView) ghostView->SetVisibility(false);
  if (agent) agent->Warp(position);
}

void GhostPresenter::PutAway(const glm::vec3& position) {
  if (ghostView) ghostView->SetVisibility(false);
  // The agent goes off first; the position is then set on the transform itself instead of through
  // Warp.
  if (agent) agent->SetEnabled(false);
  GetTransform().SetPosition(position);
}

bool GhostPresenter::TryFindEvidence(EvidenceType targetEvidence) const {
  if (!evidences) return false;
  for (const GhostProfile::EvidenceSlot& slot : *evidences) {
    if (slot.evidence && slot.evidence->evidenceType() == targetEvidence) return true;
  }
  return false;
}

void GhostPresenter::PlaySound(sh::AudioClip* clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void GhostPresenter::StopMovement() {
  if (!agent) return;
  agent->Stop();
  // Stopping alone is not relied on to end the motion: the remaining velocity is zeroed as well.
  agent->SetVelocity(glm::vec3(0.f));
}

void GhostPresenter::ResumeMovement() {
  if (agent) agent->Resume();
}
