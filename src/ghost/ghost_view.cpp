/*
 * Gathers the renderers and the animator of a ghost's skin in Init; the other calls act only on
 * what Init found, so they have no effect before it has run.
 */
#include "ghost/ghost_view.h"

#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

SH_DESCRIBE(GhostView) {}

// Empty references are passed over, so the next renderer left in the lists answers; with none left
// the result is false.
bool GhostView::visibility() const {
  for (const auto* list : {&skinnedMeshRenderers, &meshRenderers}) {
    for (const sh::Ref<sh::MeshRenderer>& renderer : *list) {
      if (renderer) return renderer->Enabled();
    }
  }
  return false;
}

void GhostView::SetVisibility(bool visible) {
  for (auto* list : {&skinnedMeshRenderers, &meshRenderers}) {
    for (sh::Ref<sh::MeshRenderer>& renderer : *list) {
      if (renderer) renderer->SetEnabled(visible);
    }
  }
}

void GhostView::Init(sh::AnimatorController* runtimeAnimatorController, sh::NavAgent* navAgent) {
  agent = navAgent;
  animator = GetComponentInChildren<sh::Animator>(true);
  if (animator && runtimeAnimatorController) animator->SetController(runtimeAnimatorController);
  // Emptied first, so that a second Init does not list the same renderers twice.
  skinnedMeshRenderers.clear();
  meshRenderers.clear();
  for (sh::MeshRenderer* renderer : GetComponentsInChildren<sh::MeshRenderer>(true)) {
    auto& list = renderer->CompareTag(kBodyTag) ? skinnedMeshRenderers : meshRenderers;
    list.emplace_back(renderer);
  }
  SetVisibility(false);
}

void GhostView::SetAnimationBool(std::string_view parameter, bool value) {
  if (animator) animator->SetBool(parameter, value);
}

void GhostView::TriggerScream() { SetAnimationBool("crossActive", true); }
