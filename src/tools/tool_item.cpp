#include "tools/tool_item.h"

#include "ghost/ghost_presenter.h"
#include "platform/core/scene.h"
#include "platform/core/runtime.h"

SH_DESCRIBE(ToolItem) { SH_FIELD(targetEvidence); }

void ToolItem::Start() {
  audioSource = GetComponent<sh::AudioSource>();
  if (audioSource) audioSource->spatialBlend = 1.f;
  ghostPresenter = GetScene().FindObjectOfType<GhostPresenter>();
}

GhostPresenter* ToolItem::Presenter() {
  // A tool laid out before the ghost's body was found looks again.
  if (!ghostPresenter) ghostPresenter = GetScene().FindObjectOfType<GhostPresenter>();
  return ghostPresenter.Get();
}

bool ToolItem::ghostHasEvidence() {
  GhostPresenter* presenter = Presenter();
  return presenter && presenter->TryFindEvidence(targetEvidence);
}
