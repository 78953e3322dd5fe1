#include "tools/tool_item.h"

#include "core/audio_manager.h"
#include "ghost/ghost_presenter.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "player/player_behaviour.h"
#include "tools/inventory.h"

SH_DESCRIBE(ToolItem) {
  SH_FIELD(targetEvidence);
  // Described once here: the call runs the run-time class's override on every peer.
  SH_METHOD(Use);
  SH_METHOD(ForceDropAndUpdateUI);
}

void ToolItem::Start() {
  audioSource = GetComponent<sh::AudioSource>();
  if (audioSource) audioSource->spatialBlend = 1.f;
  transform = &GetTransform();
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

void ToolItem::SyncUse() { Rpc(&ToolItem::Use, sh::NetTarget::All); }

void ToolItem::Use() { isUsed = !isUsed; }

void ToolItem::ForceDrop() { Rpc(&ToolItem::ForceDropAndUpdateUI, sh::NetTarget::All); }

void ToolItem::ForceDropAndUpdateUI() {
  // Only the holder's peer has the holder's HUD; its ordinary drop tells every peer.
  if (!HeldByLocalPlayer()) return;
  if (Inventory* inventory = GetComponentInParent<Inventory>(true); inventory && inventory->currentTool.Get() == this)
    inventory->TryDrop();
}

PlayerBehaviour* ToolItem::Holder() const {
  const sh::Transform* parent = GetTransform().Parent();
  return parent ? parent->GetGameObject().GetComponentInParent<PlayerBehaviour>(true) : nullptr;
}

bool ToolItem::HeldByLocalPlayer() const {
  const PlayerBehaviour* holder = Holder();
  return holder && holder->IsMine();
}

void ToolItem::PlayToolSound(Sound sound) {
  AudioManager* audio = AudioManager::instance(GetRuntime());
  if (audio && audioSource) audio->PlaySound(sound, *audioSource);
}
