/*
 * Turns the distance between reader and ghost into a level from 1 to 4, with 0 for switched off,
 * and shows it as beeps and a needle angle. Update asks ReadLevel, ChangeLevel restarts the
 * ISignal beeping when the level differs, and MoveNeedle eases the arrow along. Breaking runs
 * apart from that: the host's SetBrokenStatus sends remote calls, and isBroken then makes Update
 * and Use return early.
 */
#include "tools/emf_reader.h"

#include <algorithm>
#include <cmath>

#include "core/audio_manager.h"
#include "ghost/ghost_presenter.h"
#include "location/room_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/render/particle_system.h"
#include "player/player_behaviour.h"

SH_DESCRIBE(EMFReader) {
  SH_INJECT(roomManager);
  SH_FIELD(checkRadius);
  SH_FIELD(arrow);
  SH_FIELD(particlesWhenBroken);
  SH_FIELD(emfBrokenAudioSource);
  SH_HOST_METHOD(StartDropCoroutineForLocalPlayer);
  SH_HOST_METHOD(SyncSetBrokenStatus);
}

namespace {
// ReadLevel's answer for leaving the present level, and with it the beeping, as it is.
constexpr int kKeepLevel = -1;
}

EMFReader::EMFReader() = default;

std::string EMFReader::objectName() const {
  if (isBroken) return "EMF detector broken";
  return _isLocked ? "EMF detector locked" : "EMF detector";
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. The test is != 0 because % of a
// negative odd number gives -1.
int EMFReader::RoundHalfToEven(float value) {
  const float floor = std::floor(value);
  const float rest = value - floor;
  int whole = static_cast<int>(floor);
  if (rest > 0.5f || (rest == 0.5f && whole % 2 != 0)) ++whole;
  return whole;
}

float EMFReader::BeepInterval(int level) {
  switch (level) {
    case 1: return 3.f;
    case 2: return 0.4f;
    default: return 0.2f;
  }
}

void EMFReader::Start() {
  ToolItem::Start();
  // A reader that reached the mission without the bootstrap (bought, placed) asks the scene.
  if (!roomManager) roomManager = GetScene().FindObjectOfType<RoomManager>();
  arrowAngle = startAngle;
  if (arrow) arrow->SetLocalEulerAngles({0.f, 0.f, arrowAngle});
  if (particlesWhenBroken) particlesWhenBroken->Stop(true);
  StartRoutine(ISignal());
}

void EMFReader::Use() {
  if (isBroken) return;
  isUsed = !isUsed;
  // Set directly: the beeping routine is not restarted by the switch.
  EMFLevel = isUsed ? 1 : 0;
  PlayToolSound(Sound::ToolSwitch);
  onToolEnabled.Raise();
}

void EMFReader::Update() {
  if (isBroken) return;
  if (!isUsed) {
    ChangeLevel(0);
    return;
  }
  if (const int level = ReadLevel(); level != kKeepLevel) ChangeLevel(level);
  MoveNeedle();
}

// The distance is rounded first, so 4.5 can still give level 2 while 4.6 gives 1. The test for 3
// and 4 stands before checkRadius, so level 4 needs a rounded distance of at most 2, however large
// that radius is.
int EMFReader::ReadLevel() {
  GhostPresenter* presenter = Presenter();
  RoomManager* rooms = roomManager.Get();
  if (!presenter || !rooms) return 1;
  const glm::vec3 reader = GetTransform().Position();
  const glm::vec3 ghost = presenter->GetTransform().Position();
  if (!rooms->IsOnSameFloor(reader, ghost) || EMFLevel == 0) return 1;
  const int distance = RoundHalfToEven(glm::distance(reader, ghost));
  if (distance >= 5) return 1;
  if (!rooms->IsInHouse(reader)) return kKeepLevel;
  if (distance == 3 || distance == 4) return 2;
  if (static_cast<float>(distance) <= checkRadius && rooms->IsInOneRoom(reader, ghost) && ghostHasEvidence()) return 4;
  if (distance <= 2) return 3;
  return kKeepLevel;
}

void EMFReader::ChangeLevel(int level) {
  // Update calls this every frame; restarting at an unchanged level would cut ISignal off in its
  // first wait.
  if (level == EMFLevel) return;
  EMFLevel = level;
  StopAllRoutines();
  if (level != 0) StartRoutine(ISignal());
}

void EMFReader::MoveNeedle() {
  const float level = static_cast<float>(EMFLevel);
  const float time = static_cast<float>(GetRuntime().Time().Time());
  // Level 1 stands still 20 degrees past startAngle, as the sine's factor is 0; level 3 swings 9
  // degrees either side of 60.
  const float target = startAngle + 20.f * level + 3.f * level * std::sin(10.f * time * std::max(level - 1.f, 0.f));
  // A 0.02 s frame covers 0.6 of the remaining gap; the cap at 1 keeps long frames from
  // overshooting.
  arrowAngle += (target - arrowAngle) * std::min(30.f * GetRuntime().Time().DeltaTime(), 1.f);
  if (arrow) arrow->SetLocalEulerAngles({0.f, 0.f, arrowAngle});
}

sh::Routine EMFReader::ISignal() {
  co_await sh::NextFrame();
  while (true) {
    while (EMFLevel <= 0) co_await sh::NextFrame();
    const double time = GetRuntime().Time().Time();
    // The long beep sounds only if a pass at level 4 starts in the last tenth of a second, at
    // 12.95 but not at 12.5.
    if (EMFLevel == 4 && time - std::floor(time) > 0.9) {
      PlayToolSound(Sound::EMF_long);
      co_await sh::WaitSeconds(0.5f);
    }
    co_await sh::WaitSeconds(BeepInterval(EMFLevel));
    PlayToolSound(Sound::EMF_short);
    co_await sh::NextFrame();
  }
}

// ---- breaking

void EMFReader::SetBrokenStatus(bool broken) {
  // The host decides; a peer whose ghost set itself up (its idle entry) sends nothing.
  if (!IsHost()) return;
  if (broken) {
    if (PlayerBehaviour* holder = Holder(); holder && holder->View())
      Rpc(&EMFReader::StartDropCoroutineForLocalPlayer, sh::NetTarget::All, holder->View()->ViewId());
  }
  const int angle = GetRuntime().Random().RangeInclusive(-40, 34);
  Rpc(&EMFReader::SyncSetBrokenStatus, sh::NetTarget::All, broken, angle);
}

void EMFReader::StartDropCoroutineForLocalPlayer(int playerWithEMFViewID) {
  for (const PlayerBehaviour* player : GetScene().FindObjectsOfType<PlayerBehaviour>(true)) {
    // Every peer gets the call, but only the holder's own peer finds a match and drops the tool.
    if (player->IsMine() && player->View() && player->View()->ViewId() == playerWithEMFViewID) {
      StartRoutine(IDropAfterBreaking());
      return;
    }
  }
}

sh::Routine EMFReader::IDropAfterBreaking() {
  co_await sh::WaitSeconds(1.f);
  ForceDrop();
}

void EMFReader::SyncSetBrokenStatus(bool broken, int randomAngle) {
  isBroken = broken;
  AudioManager* audio = AudioManager::instance(GetRuntime());
  const bool sfxOn = !audio || audio->isSFXOn();
  if (broken) {
    if (sfxOn && emfBrokenAudioSource) emfBrokenAudioSource->Play();
    if (particlesWhenBroken) particlesWhenBroken->Play();
    // arrowAngle keeps its old value, so after a repair MoveNeedle eases on from where the needle
    // was before the break.
    if (arrow) arrow->SetLocalEulerAngles({0.f, 0.f, static_cast<float>(randomAngle)});
  } else {
    if (sfxOn && emfBrokenAudioSource) emfBrokenAudioSource->Stop();
    if (particlesWhenBroken) particlesWhenBroken->Stop();
  }
}
