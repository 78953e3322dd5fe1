#pragma once
// A ghost type as authored data: one record per type in the asset folder "GhostProfiles", with the
// evidence it leaves, its speeds and durations, how phrases and company move its fear and activity,
// and its hunt chances by fear band. Evidence kinds are small assets of their own, so a profile's
// slot names one by path ("GhostProfiles/Evidence/HandPrints"). Nothing changes a profile at run
// time; every peer loads the same files.

#include <string>
#include <vector>

#include "core/game_types.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace sh {
class Random;
}

// One kind of evidence, authored as {"kind": "record", "class": "Evidence", "fields":
// {"_evidenceType": "Sign"}}.
class Evidence : public sh::Object {
  SH_CLASS(Evidence, sh::Object)

  EvidenceType evidenceType() const { return _evidenceType; }

  EvidenceType _evidenceType = EvidenceType::EMFReader;
};

class GhostProfile : public sh::Object {
  SH_CLASS(GhostProfile, sh::Object)

  // How much one event adds to the ghost's levels.
  struct LevelsModifier {
    SH_RECORD(LevelsModifier)
    int activity = 0;
    int fear = 0;
  };

  // One evidence this type leaves, and the chance (percent) used where the evidence is rolled for.
  struct EvidenceSlot {
    SH_RECORD(EvidenceSlot)
    std::string id;  // the authoring tool's key; read by nothing
    sh::Ref<Evidence> evidence;
    int chance = 0;
  };

  // Authored, in the record's order.
  std::string name;
  bool useGhost = true;
  bool isTutorial = false;
  float speed = 1.f;
  int preHuntDelay = 16;
  int huntDuration = 0;
  int walkDuration = 0;  // carried by the format; read by nothing
  int IdleStateDuration = 0;
  int PatrolStateDuration = 0;
  int killChanceWhenInHaven = 0;
  float amplitude = 0.f;
  float frequency = 0.f;
  Difficulty difficulty = Difficulty::Easy;
  LevelsModifier GiveMeASign;
  LevelsModifier AreYouAngry;
  LevelsModifier GiveMeASign_InRoom;
  LevelsModifier AreYouAngry_InRoom;
  LevelsModifier IdleEffect;
  std::vector<EvidenceSlot> evidences;
  std::vector<int> huntChance;
  std::vector<float> fearMultipliyer;
  sh::Ref<sh::GameObject> skin;  // carried by the format; read by nothing
  std::string ghostDescription;

  // The effect of `phrase`: nothing outside the house, else the in-room or out-of-room pair.
  LevelsModifier GetModifier(Phrase phrase, bool inRoom, bool inHouse) const;
  // Whether a slot names this very asset; with `withChance`, also a roll below its chance.
  bool ContainsEvidence(const Evidence* evidence, bool withChance, sh::Random& random) const;
  // The first slot whose evidence is of this kind, or null.
  const EvidenceSlot* FindSlot(EvidenceType type) const;
  bool HasEvidence(EvidenceType type) const { return FindSlot(type) != nullptr; }
  // The chance of the first slot of this kind; 0 when the type leaves no such evidence.
  int ChanceOf(EvidenceType type) const;
};
