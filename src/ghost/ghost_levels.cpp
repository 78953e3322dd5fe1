// The ghost's fear and activity: what company and phrases add, and the decision that turns a full
// activity into a hunt or paranormal activity. Host only.
#include <algorithm>
#include <cmath>

#include "ghost/calm_states.h"
#include "ghost/ghost.h"
#include "ghost/ghost_sync.h"
#include "ghost/hunt_states.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "location/system_interactive.h"
#include "location/throwable_item.h"
#include "mission/game_data_collector.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "tools/note.h"
#include "tools/radio.h"

namespace {

// To the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfToEven(float value) {
  const float below = std::floor(value);
  const float rest = value - below;
  float rounded = below;
  // Comparing with 0 rather than 1 keeps negative values right, since fmod takes the sign of its
  // first operand: -2.5 has floor -3 and remainder -1, so it goes up to -2.
  if (rest > 0.5f || (rest == 0.5f && std::fmod(below, 2.f) != 0.f)) rounded = below + 1.f;
  return static_cast<int>(rounded);
}

}  // namespace

// `count` must be at least 1, because `count - 1` would wrap at 0; GetValueByFear turns empty
// lists away first.
std::size_t Ghost::FearBandIndex(float fear, std::size_t count) {
  // In single precision throughout: the band edges (20 of 100 with five bands) fall where the
  // ghost types were tuned.
  const float scaled = std::max(fear, 1.f) / 100.f * static_cast<float>(count);
  // Rounding up makes a band's upper edge belong to it. With five bands, fear 20 scales to 1 and
  // gives index 0, fear 21 scales to 1.05 and gives index 1, and fear 100 gives index 4.
  const float index = std::ceil(scaled) - 1.f;
  // Written as a negation so that NaN also lands in the first band, before the cast to an unsigned
  // type.
  if (!(index > 0.f)) return 0;
  return std::min(static_cast<std::size_t>(index), count - 1);
}

// After this report GetValueByFear returns zero: an empty `huntChance` then means no hunt is
// drawn, and an empty `fearMultipliyer` means company adds no activity.
void Ghost::ReportEmptyBandList() const {
  GetRuntime().Log().Error("Ghost type '{0}' has an empty band list", profile ? profile->name : std::string("none"));
}

// Fear rises first, so the multiplier is read from the band just reached. With two players, a
// modifier of 3 fear and 5 activity and a multiplier of 1.5, fear gains 6 and activity 15.
void Ghost::ModifyLevel(GhostProfile::LevelsModifier levelsModifier, int playersCountInRoom) {
  if (!profile) return;
  fear = std::min(fear + static_cast<float>(playersCountInRoom * levelsModifier.fear), 100.f);
  // The event carries the whole level, not the step, so changes made by ChangeFear or a phrase,
  // which do not raise it, are included the next time this runs.
  onFearChanged.Raise(RoundHalfToEven(fear));
  activity += GetValueByFear(profile->fearMultipliyer) * static_cast<float>(playersCountInRoom * levelsModifier.activity);
  MakeDecisionByActivity();
}

// Takes negative values too, hence the clamp at both ends; it neither raises onFearChanged nor
// leads to a decision.
void Ghost::ChangeFear(int value) { fear = std::clamp(fear + static_cast<float>(value), 0.f, 100.f); }

void Ghost::MakeDecisionByActivity() {
  if (activity < 100.f) return;
  // Held at 100 during a hunt, so the decision is kept and falls due at the first call after the
  // hunt.
  activity = 100.f;
  if (IsCurrentState<HuntState>() || !profile) return;
  if (canSetHandPrint && profile->HasEvidence(EvidenceType::HandPrints)) {
    canSetHandPrint = false;
    if (ghostSync) {
      ghostSync->SetHandPrint(Position(), EulerAngles());
    } else {
      GetRuntime().Log().Error("Ghost '{0}' has no GhostSync: the hand print is lost", Name());
    }
  }
  const int draw = GetRuntime().Random().RangeInclusive(0, 99);
  // The draw is one of 0 to 99, so a chance of 30 wins on 0 to 29; 0 never hunts and 100 always
  // does.
  if (draw < GetValueByFear(profile->huntChance)) {
    SetState<HuntState>();
  } else {
    SetState<ParanormalActivityState>();
  }
  activity = 0.f;
}

void Ghost::OnPlayerSayPhrase(Phrase phrase, glm::vec3 playerPos) {
  if (!profile) return;
  if (!roomManager) {
    GetRuntime().Log().Error("RoomManager is not assigned.");
    return;
  }
  const glm::vec3 ghostPos = Position();
  const bool inHouse = roomManager->IsInHouse(playerPos);
  const bool inRoom = roomManager->IsInOneRoom(ghostPos, playerPos);
  if (!inHouse || InHuntOrPreHunt()) return;
  const GhostProfile::LevelsModifier modifier = profile->GetModifier(phrase, inRoom, true);
  // Phrases add their activity as authored, without the fear multiplier that ModifyLevel applies.
  fear += static_cast<float>(modifier.fear);
  activity += static_cast<float>(modifier.activity);
  // OfferSignTools uses `profile` and `roomManager` unchecked and relies on the tests above. It
  // runs before the decision, which may change the state.
  if (inRoom && phrase == Phrase::GiveMeASign) OfferSignTools();
  if (fear > 100.f) fear = 100.f;
  MakeDecisionByActivity();
}

// The notebook (lying free in the ghost's room, still blank) and the radio (in the ghost's room)
// each get their own roll against the chance of the type's matching evidence; draw <= chance.
void Ghost::OfferSignTools() {
  sh::Scene& scene = GetScene();
  sh::Random& random = GetRuntime().Random();
  const glm::vec3 ghostPos = Position();
  if (Note* note = scene.FindObjectOfType<Note>()) {
    const bool lyingFree = note->GetTransform().Parent() == nullptr;
    if (!note->hasSign() && lyingFree && roomManager->IsInOneRoom(note->GetTransform().Position(), ghostPos)) {
      if (random.RangeInclusive(0, 99) <= profile->ChanceOf(note->targetEvidence)) note->TrySetSign();
    }
  }
  if (Radio* radio = scene.FindObjectOfType<Radio>()) {
    if (roomManager->IsInOneRoom(radio->GetTransform().Position(), ghostPos)) {
      if (random.RangeInclusive(0, 99) <= profile->ChanceOf(radio->targetEvidence)) radio->TryReply();
    }
  }
}

void Ghost::AttemptToThrowObject() {
  if (!IsHost()) return;
  sh::Log& log = GetRuntime().Log();
  Room* room = RoomManager::GetRoom(GetScene(), Position());
  if (!room) {
    log.Info("Room not found.");
    return;
  }
  std::vector<ThrowableItem*> items;
  for (const sh::Ref<ThrowableItem>& item : room->ThrowableItems()) {
    // Empty references are dropped before the draw, so each remaining item is equally likely.
    if (item) items.push_back(item.Get());
  }
  if (items.empty()) {
    log.Info("No throwable items in this room.");
    return;
  }
  ThrowableItem* item = items[static_cast<std::size_t>(GetRuntime().Random().RangeInclusive(0, static_cast<int>(items.size()) - 1))];
  if (SystemInteractive* system = GetScene().FindObjectOfType<SystemInteractive>()) {
    system->TriggerThrow(item->id());
  } else {
    log.Error("SystemInteractive not found in the scene.");
    return;
  }
  log.Info("Throwing item with ID {0} from Room ID {1}.", item->id(), room->id());
}

bool Ghost::ConfigurationMatches() const {
  const GameDataCollector* collector = GetScene().FindObjectOfType<GameDataCollector>();
  if (!collector) {
    GetRuntime().Log().Error("GameDataCollector not found in the scene.");
    return false;
  }
  // Exact float equality: a configuration that is merely close does not count. GhostSync puts the
  // same question to the host before it lets a peer's request start the secret-room phase.
  return profile && collector->ghostAmplitude() == profile->amplitude &&
         collector->ghostFrequency() == profile->frequency;
}
