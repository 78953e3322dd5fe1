/*
 * Switches a hissing radio on and off and plays the ghost's replies through it. A reply goes from
 * TryReply, where the host draws its index and pause, through the SyncGhostReply call into the
 * IReply routine of each peer. isUsed and canGetReply belong to each peer's own copy, so a peer
 * may drop a call that another one plays.
 */
#include "tools/radio.h"

#include "core/audio_manager.h"
#include "platform/core/runtime.h"

SH_DESCRIBE(Radio) {
  SH_FIELD(panel);
  SH_FIELD(answer);
  SH_HOST_METHOD(SyncGhostReply);
}

namespace {
constexpr std::string_view kRepliesFolder = "GhostReplies";
}

void Radio::Start() {
  ToolItem::Start();
  if (panel) panel->SetActive(false);
  if (answer) answer->SetActive(false);
}

void Radio::Use() {
  isUsed = !isUsed;
  if (panel) panel->SetActive(isUsed);
  if (!audioSource) return;
  // The music setting is read only at the moment of switching on; switching off stops the source
  // whatever the setting.
  if (!isUsed) {
    audioSource->Stop();
  } else if (AudioManager* audio = AudioManager::instance(GetRuntime()); audio && audio->isMusicOn()) {
    audioSource->Play();
  }
}

bool Radio::TryReply() {
  if (!ghostHasEvidence() || !isUsed || !IsHost()) return false;
  AudioManager* audio = AudioManager::instance(GetRuntime());
  const int replies = audio ? static_cast<int>(audio->GetClipsList(kRepliesFolder).size()) : 0;
  sh::Random& random = GetRuntime().Random();
  // Both ends are included, so five clips give 0 to 4. With no clips the index is still 0, and
  // IReply's range check rejects it.
  const int replyID = random.RangeInclusive(0, replies > 0 ? replies - 1 : 0);
  const int coolDown = random.RangeInclusive(3, 6);
  return Rpc(&Radio::SyncGhostReply, sh::NetTarget::All, replyID, coolDown);
}

void Radio::SyncGhostReply(int replyID, int coolDown) {
  if (!isUsed || !canGetReply) return;
  StartRoutine(IReply(replyID, coolDown));
}

sh::Routine Radio::IReply(int replyID, int coolDown) {
  canGetReply = false;
  float length = 0.f;
  AudioManager* audio = AudioManager::instance(GetRuntime());
  const std::vector<sh::AudioClip*> clips = audio ? audio->GetClipsList(kRepliesFolder) : std::vector<sh::AudioClip*>{};
  if (replyID >= 0 && replyID < static_cast<int>(clips.size())) {
    sh::AudioClip* clip = clips[static_cast<std::size_t>(replyID)];
    if (audioSource) audio->PlaySound(clip, *audioSource);
    length = clip->Length();
  } else if (audio) {
    GetRuntime().Log().Warning("Radio '{0}': there is no reply {1}", Name(), replyID);
  }
  if (answer) answer->SetActive(true);
  // The length stays 0 when no clip was found, but the cool-down still runs. A 4 s clip with a
  // cool-down of 5 blocks new replies for about 9 s.
  co_await sh::WaitSeconds(length);
  if (answer) answer->SetActive(false);
  co_await sh::WaitSeconds(static_cast<float>(coolDown));
  canGetReply = true;
}
