#pragma once
// The player's one hand slot, on the player object beside its NetView. It moves tools between the
// world and the hand on every peer: the holder's peer asks (TryPickUp, TryDrop) and every peer,
// the holder's included, applies the change to its own copies. A held tool has no rigid body, its
// collider and transform synchroniser are off and it sits at the `hand` anchor; a dropped one is
// thrown forward from just below the head and lies free with a rigid body until the next pick-up.

#include "platform/core/event.h"
#include "platform/netview/net_behaviour.h"

class ToolItem;

class Inventory : public sh::NetBehaviour {
  SH_CLASS(Inventory, sh::NetBehaviour)

  // Authored.
  sh::Ref<sh::GameObject> _hand;  // where the held tool sits; on remote copies the skin's hand bone
  sh::Ref<sh::GameObject> head;   // a dropped tool starts from here

  sh::Ref<ToolItem> currentTool;  // written only by the inventory

  // Raised on every peer after the held tool changed (the new one, or null after a drop), so the
  // holder's HUD can follow drops that it did not ask for.
  sh::Event<ToolItem*> onToolChanged;

  sh::GameObject* hand() const { return _hand.Get(); }
  bool hasTool() const { return currentTool.Get() != nullptr; }

  // The local player's pick-up: false while a tool is held (nothing is sent). Does not look at the
  // lock; the HUD offers pick-up only for unlocked tools.
  bool TryPickUp(ToolItem* toolItem);
  // The holder's drop: false with empty hands (nothing is sent).
  bool TryDrop();
  // The use button: the held tool's use; nothing with empty hands.
  void UseTool();

  // Remote calls, accepted only from the peer that owns this player.
  void SyncPickUp(int toolID, const sh::CallInfo& call);
  void SyncTryDrop(const sh::CallInfo& call);

  // The dropped tool's speed, metres per second, along the head's forward direction.
  static constexpr float kThrowSpeed = 5.f;

 private:
  bool SentByOwner(const sh::CallInfo& call, const char* what) const;
  ToolItem* FindTool(int toolID) const;
  sh::Routine IPickUpAnimation();
};
