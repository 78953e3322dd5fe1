/*
 * Describes the authored fields of evidence kinds and ghost types, and answers questions about
 * them. Lookups go through `evidences` in order and the first matching slot decides, so a later
 * duplicate has no effect.
 */
#include "ghost/ghost_profile.h"

#include "platform/core/random.h"

SH_DESCRIBE(Evidence) { SH_FIELD(_evidenceType); }

SH_DESCRIBE(GhostProfile::LevelsModifier) {
  SH_FIELD(activity);
  SH_FIELD(fear);
}

SH_DESCRIBE(GhostProfile::EvidenceSlot) {
  SH_FIELD(id);
  SH_FIELD(evidence);
  SH_FIELD(chance);
}

// The field names are the keys used in the authored records, so a rename here, even of an odd
// spelling, needs the records changed too.
SH_DESCRIBE(GhostProfile) {
  SH_FIELD(name);
  SH_FIELD(useGhost);
  SH_FIELD(isTutorial);
  SH_FIELD(speed);
  SH_FIELD(preHuntDelay);
  SH_FIELD(huntDuration);
  SH_FIELD(walkDuration);
  SH_FIELD(IdleStateDuration);
  SH_FIELD(PatrolStateDuration);
  SH_FIELD(killChanceWhenInHaven);
  SH_FIELD(amplitude);
  SH_FIELD(frequency);
  SH_FIELD(difficulty);
  SH_FIELD(GiveMeASign);
  SH_FIELD(AreYouAngry);
  SH_FIELD(GiveMeASign_InRoom);
  SH_FIELD(AreYouAngry_InRoom);
  SH_FIELD(IdleEffect);
  SH_FIELD(evidences);
  SH_FIELD(huntChance);
  SH_FIELD(fearMultipliyer);
  SH_FIELD(skin);
  SH_FIELD(ghostDescription);
}

GhostProfile::LevelsModifier GhostProfile::GetModifier(Phrase phrase, bool inRoom, bool inHouse) const {
  if (!inHouse) return {};
  if (phrase == Phrase::GiveMeASign) return inRoom ? GiveMeASign_InRoom : GiveMeASign;
  // Every phrase other than GiveMeASign ends here.
  return inRoom ? AreYouAngry_InRoom : AreYouAngry;
}

bool GhostProfile::ContainsEvidence(const Evidence* evidence, bool withChance, sh::Random& random) const {
  for (const EvidenceSlot& slot : evidences) {
    // Compares the asset itself, whereas FindSlot compares its kind.
    if (slot.evidence.Get() != evidence) continue;
    if (!withChance) return true;
    // A chance of 30 passes on draws 0 to 29. A failed roll returns at once, without trying later
    // slots.
    return random.RangeInclusive(0, 99) < slot.chance;
  }
  return false;
}

const GhostProfile::EvidenceSlot* GhostProfile::FindSlot(EvidenceType type) const {
  for (const EvidenceSlot& slot : evidences) {
    if (slot.evidence && slot.evidence->evidenceType() == type) return &slot;
  }
  return nullptr;
}

int GhostProfile::ChanceOf(EvidenceType type) const {
  const EvidenceSlot* slot = FindSlot(type);
  return slot ? slot->chance : 0;
}
