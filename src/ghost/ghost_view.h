#pragma once
// The view on the ghost's instantiated skin: shows or hides every renderer of the skin and drives
// its animation controller. Added to the skin's copy at set-up, on every peer; hidden from then on
// until a state shows the ghost.
//
// The engine draws every surface with MeshRenderer (there are no skinned meshes), so both lists
// hold MeshRenderers: `skinnedMeshRenderers` those of the skin's body parts that carry the figure's
// shape (objects tagged "GhostBody"), `meshRenderers` the rest.

#include <string_view>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/behaviour.h"
#include "platform/nav/nav_agent.h"

// The render module's box and the physics module's share a name: keep their headers apart.
namespace sh {
class MeshRenderer;
}

class GhostView : public sh::Behaviour {
  SH_CLASS(GhostView, sh::Behaviour)

  static constexpr std::string_view kBodyTag = "GhostBody";

  sh::Ref<sh::Animator> animator;
  sh::Ref<sh::NavAgent> agent;
  std::vector<sh::Ref<sh::MeshRenderer>> skinnedMeshRenderers;
  std::vector<sh::Ref<sh::MeshRenderer>> meshRenderers;

  // Whether the figure shows: the first body renderer's state (the first renderer at all when the
  // skin has no body part).
  bool visibility() const;
  void SetVisibility(bool visible);

  // Takes the agent, gives the skin's animator `runtimeAnimatorController`, gathers the renderers
  // and hides the skin.
  void Init(sh::AnimatorController* runtimeAnimatorController, sh::NavAgent* navAgent);
  // Ignored when the skin has no animator.
  void SetAnimationBool(std::string_view parameter, bool value);
  void TriggerScream();
};
