/*
 * Keeps a notebook's open or closed look and its written signs alike on all peers: a change of
 * parent sends the look, and the host's random draw sends a sign's index.
 */
#include "tools/note.h"

#include "platform/core/runtime.h"

SH_DESCRIBE(Note) {
  SH_FIELD(signs);
  SH_FIELD(bookClose);
  SH_FIELD(bookOpen);
  SH_HOST_METHOD(SyncSetSign);
  SH_METHOD(SetNoteOpen);
}

void Note::Start() {
  ToolItem::Start();
  if (audioSource) audioSource->volume = 0.025f;
  for (sh::Ref<sh::GameObject>& sign : signs) {
    if (sign) sign->SetActive(false);
  }
  if (bookClose) bookClose->SetActive(true);
  if (bookOpen) bookOpen->SetActive(false);
}

void Note::OnTransformParentChanged() {
  Rpc(&Note::SetNoteOpen, sh::NetTarget::All, GetTransform().Parent() == nullptr);
}

void Note::SetNoteOpen(bool isOpen) {
  if (bookOpen) bookOpen->SetActive(isOpen);
  if (bookClose) bookClose->SetActive(!isOpen);
}

bool Note::hasSign() const {
  for (const sh::Ref<sh::GameObject>& sign : signs) {
    if (sign && sign->ActiveSelf()) return true;
  }
  return false;
}

bool Note::TrySetSign() {
  // The empty check also protects the draw below, whose upper bound would be -1 without signs;
  // four signs give an index from 0 to 3.
  if (!IsHost() || !ghostHasEvidence() || signs.empty()) return false;
  const int signID = GetRuntime().Random().RangeInclusive(0, static_cast<int>(signs.size()) - 1);
  return Rpc(&Note::SyncSetSign, sh::NetTarget::All, signID);
}

void Note::SyncSetSign(int signID) {
  // The index arrives by remote call and is checked here because IShowSign uses it directly after
  // its wait.
  if (signID < 0 || signID >= static_cast<int>(signs.size())) {
    GetRuntime().Log().Warning("Note '{0}': there is no sign {1}", Name(), signID);
    return;
  }
  StartRoutine(IShowSign(signID));
}

sh::Routine Note::IShowSign(int signID) {
  co_await sh::WaitSeconds(1.f);
  PlayToolSound(Sound::Writing);
  if (sh::GameObject* sign = signs[static_cast<std::size_t>(signID)].Get()) sign->SetActive(true);
}
