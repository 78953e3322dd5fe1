/*
 * Carries a pick-up or drop from the asking peer to all peers as a remote call, and changes the
 * hand only inside that call. Each call is checked against the player's owner, then currentTool,
 * the tool's parent and its physics parts are changed together and onToolChanged is raised last. A
 * routine then eases a picked-up tool into the hand; it has to be stopped before the tool goes
 * elsewhere.
 */
#include "tools/inventory.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/netview/net_objects.h"
#include "platform/netview/transform_sync.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tools/tool_item.h"

SH_DESCRIBE(Inventory) {
  SH_FIELD(_hand);
  SH_FIELD(head);
  SH_METHOD(SyncPickUp);
  SH_METHOD(SyncTryDrop);
}


namespace {

// Held: the tool moves with the hand and nothing simulates or streams it.
void SetFree(sh::GameObject& tool, bool free) {
  if (sh::TransformSync* sync = tool.GetComponent<sh::TransformSync>()) sync->SetEnabled(free);
  if (sh::Collider* collider = tool.GetComponent<sh::Collider>()) collider->SetEnabled(free);
}

}  // namespace

bool Inventory::TryPickUp(ToolItem* toolItem) {
  if (hasTool() || !toolItem) return false;
  sh::NetView* toolView = toolItem->View();
  if (!toolView) {
    GetRuntime().Log().Error("Inventory: the tool '{0}' has no NetView to be picked up by", toolItem->Name());
    return false;
  }
  // The holder simulates and streams the tool from now on, where the view may be taken.
  if (toolView->IsSceneView() && !toolView->IsKeptWithHost() && !toolView->IsMine())
    toolView->TransferOwnership(sh::NetObjects::For(GetRuntime()).LocalActor());
  // OnTaken runs only on the peer that asked, and only once the call was accepted for sending.
  if (!Rpc(&Inventory::SyncPickUp, sh::NetTarget::All, toolView->ViewId())) return false;
  toolItem->OnTaken();
  return true;
}

bool Inventory::TryDrop() {
  if (!hasTool()) return false;
  return Rpc(&Inventory::SyncTryDrop, sh::NetTarget::All);
}

void Inventory::UseTool() {
  if (ToolItem* tool = currentTool.Get()) tool->SyncUse();
}

// Compares the actor that sent the call with the owner of this player's view; a player without a
// view refuses every call.
bool Inventory::SentByOwner(const sh::CallInfo& call, const char* what) const {
  const sh::NetView* view = View();
  if (view && call.senderActor == view->OwnerActor()) return true;
  GetRuntime().Log().Warning("{0} on '{1}' dropped: actor {2} does not own this player", what, Name(),
                             call.senderActor);
  return false;
}

ToolItem* Inventory::FindTool(int toolID) const {
  for (ToolItem* tool : GetScene().FindObjectsOfType<ToolItem>(true)) {
    const sh::NetView* view = tool->View();
    if (view && view->ViewId() == toolID) return tool;
  }
  return nullptr;
}

void Inventory::SyncPickUp(int toolID, const sh::CallInfo& call) {
  if (!SentByOwner(call, "SyncPickUp")) return;
  ToolItem* tool = FindTool(toolID);
  if (!tool) return;
  // A repeated pick-up of the tool already held passes this test and simply attaches it again.
  if (currentTool && currentTool.Get() != tool) {
    GetRuntime().Log().Warning("SyncPickUp on '{0}' dropped: the hand holds '{1}' already", Name(), currentTool->Name());
    return;
  }
  // Two players who took the same tool at once: it is in the hand of the later pick-up only.
  for (Inventory* other : GetScene().FindObjectsOfType<Inventory>(true)) {
    if (other == this || other->currentTool.Get() != tool) continue;
    // The other hand's animation keeps its own reference to the tool, so clearing currentTool
    // alone would leave it pulling the tool about.
    other->StopAllRoutines();
    other->currentTool = nullptr;
    other->onToolChanged.Raise(nullptr);
  }
  currentTool = tool;
  sh::GameObject& object = tool->GetGameObject();
  SetFree(object, false);
  // Removed at once, so a drop that follows straight after finds no body and adds a fresh one.
  if (sh::Rigidbody* body = object.GetComponent<sh::Rigidbody>()) GetScene().DestroyImmediate(*body);
  StopAllRoutines();
  StartRoutine(IPickUpAnimation());
  onToolChanged.Raise(tool);
}

void Inventory::SyncTryDrop(const sh::CallInfo& call) {
  if (!SentByOwner(call, "SyncTryDrop")) return;
  // The pick-up animation may still be running and would go on shifting the tool after it left the
  // hand.
  StopAllRoutines();
  ToolItem* tool = currentTool.Get();
  if (!tool) return;
  sh::GameObject& object = tool->GetGameObject();
  sh::Transform& toolTransform = object.GetTransform();
  const sh::Transform& from = head ? head->GetTransform() : GetTransform();
  toolTransform.SetParent(nullptr, true);
  toolTransform.SetPosition(from.Position() + glm::vec3(0.f, -0.1f, 0.f));
  sh::Rigidbody* body = object.GetComponent<sh::Rigidbody>();
  if (!body) body = &object.AddComponent<sh::Rigidbody>();
  body->SetVelocity(from.Forward() * kThrowSpeed);
  SetFree(object, true);
  // Cleared before the event, so listeners that ask hasTool already see an empty hand.
  currentTool = nullptr;
  onToolChanged.Raise(nullptr);
}

// Each frame removes the fraction i of the offset that is left, where i is the time since the
// start in seconds. With frames of 0.1 s the first factors are 1, 0.9, 0.8 and 0.7, so about half
// the offset (0.504) remains after four passes; the pull strengthens until i exceeds 1.
sh::Routine Inventory::IPickUpAnimation() {
  sh::Ref<ToolItem> tool = currentTool;
  if (!tool) co_return;
  if (!_hand) {
    GetRuntime().Log().Error("Inventory '{0}' has no hand to hold '{1}'", Name(), tool->Name());
    co_return;
  }
  sh::Transform& toolTransform = tool->GetTransform();
  toolTransform.SetParent(&_hand->GetTransform(), true);
  float i = 0.f;
  const glm::quat identity(1.f, 0.f, 0.f, 0.f);
  while (true) {
    // The tool can disappear between frames, and toolTransform must not be touched after that.
    if (!tool) co_return;
    const float step = std::clamp(i, 0.f, 1.f);
    toolTransform.SetLocalPositionAndRotation(toolTransform.LocalPosition() * (1.f - step),
                                              glm::slerp(toolTransform.LocalRotation(), identity, step));
    co_await sh::NextFrame();
    i += GetRuntime().Time().DeltaTime();
    if (i > 1.f) co_return;
  }
}
