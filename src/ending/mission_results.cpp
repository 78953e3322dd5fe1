/*
 * Builds the results, credits the rewards and then leaves the mission. Show leads to
 * GenerateResults, which compares the ghost's profile with what the collector recorded, adds the
 * lines and passes the totals to ApplyPlayerRewards. Close goes through the advertisement, when
 * there is a manager for it, to ProceedWithClose, which handles difficulty and picks the next
 * scene. Rewards are therefore saved at opening and do not depend on how the window is closed.
 */
#include "ending/mission_results.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/scene_loader.h"
#include "core/windows_manager.h"
#include "ending/ad_manager.h"
#include "ending/result_line.h"
#include "ghost/ghost_sync.h"
#include "mission/game_data_collector.h"
#include "persistence/save_manager.h"
#include "platform/core/format.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/netview/net_objects.h"

SH_DESCRIBE(MissionResults) {
  SH_INJECT(gameDataCollector);
  SH_INJECT(ghostSync);
  SH_INJECT(saveManager);
  SH_FIELD(resultsField);
  SH_FIELD(resultLine);
  SH_FIELD(xpText);
  SH_FIELD(coinsText);
}

namespace {
constexpr std::string_view kHubScene = "MultiplayerHub";
constexpr std::string_view kStartScene = "StartScreen";

// A stored balance near the largest 32-bit value stays there instead of wrapping round.
std::int32_t AddUpToLargest(std::int32_t stored, int reward) {
  // The sum is taken in 64 bits because a 32-bit one could overflow before the clamp: 2147483640
  // plus 54 gives 2147483647.
  const std::int64_t sum = std::int64_t{stored} + reward;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void MissionResults::Start() {
  adManager = GetScene().FindObjectOfType<AdManager>();
  if (adManager) adManager->HideBanner();
}

void MissionResults::Show(const std::any& data) {
  Window::Show(data);
  if (AnotherIsOpen()) {
    GetRuntime().Log().Warning("MissionResults: the results of this mission are open already");
    // The base Close is called on purpose: this class's own Close would run the advertisement, the
    // difficulty step and the scene change for a duplicate window.
    Window::Close();
    return;
  }
  GenerateResults();
}

bool MissionResults::AnotherIsOpen() {
  for (MissionResults* other : GetScene().FindObjectsOfType<MissionResults>())
    if (other != this && other->IsAlive()) return true;
  return false;
}

// Returns null when there is no template or the copy carries no ResultLine, so callers test the
// result before filling it.
ResultLine* MissionResults::CreateResult() {
  if (!resultLine) return nullptr;
  sh::GameObject& copy = GetScene().Instantiate(*resultLine, resultsField ? resultsField.Get() : &GetTransform());
  copy.SetActive(true);
  ResultLine* line = copy.GetComponent<ResultLine>();
  if (line) lines_.emplace_back(line);
  return line;
}

void MissionResults::GenerateResults() {
  sh::Log& log = GetRuntime().Log();
  // The fallback is kept in the member because RaiseDifficulty reads the same ghostSync when the
  // window closes.
  if (!ghostSync && gameDataCollector) ghostSync = gameDataCollector->ghostSync;
  const GhostProfile* profile = ghostSync ? ghostSync->currentProfile.Get() : nullptr;
  if (!profile) log.Error("MissionResults: there is no ghost profile to read the results against");
  if (!gameDataCollector) log.Error("GameDataCollector not found in the scene.");

  int evidenceScore = 0;
  if (profile) {
    int index = 0;
    for (const GhostProfile::EvidenceSlot& slot : profile->evidences) {
      // Empty slots are passed over before the number is raised, so the lines count on without
      // gaps: slots filled, empty, filled read Evidence 1 and Evidence 2.
      if (!slot.evidence) continue;
      const EvidenceType type = slot.evidence->evidenceType();
      const std::vector<EvidenceType> none;
      // Without a collector the marks come from an empty list, so each evidence line shows as not
      // complete and earns nothing.
      const std::vector<EvidenceType>& marked = gameDataCollector ? gameDataCollector->selectedEvidences() : none;
      const bool isComplete = std::find(marked.begin(), marked.end(), type) != marked.end();
      const std::string name = gameDataCollector ? gameDataCollector->evidenceToString[type]
                                                 : std::string(DisplayName(type));
      if (ResultLine* line = CreateResult()) line->Init(sh::Format("Evidence {0}:", ++index), name, isComplete);
      if (isComplete) evidenceScore += kCoinsPerEvidence;
    }
  }
  const bool isDead = ghostSync && ghostSync->isDead;
  const std::string ghostName = profile ? profile->name : std::string();
  // A profile is required first; otherwise an empty selection would equal the empty name used when
  // there is no ghost.
  const bool rightGhost = profile && gameDataCollector && gameDataCollector->selectedGhost == ghostName;
  if (ResultLine* line = CreateResult()) line->Init("Ghost type: ", ghostName, rightGhost);
  if (ResultLine* line = CreateResult()) line->Init("Ghost photo: ", isDead ? "Taken" : "Not taken", isDead);

  xp_ = isDead ? kXpForDeadGhost : 0;
  // Two evidences marked correctly and a dead ghost give 2 * 2 + 50 = 54 coins and 5 experience.
  // Naming the right ghost changes its line but not the sum.
  coins_ = isDead ? evidenceScore + kCoinsForDeadGhost : evidenceScore;
  if (xpText) xpText->SetText(sh::Format("XP Gained: {0}", xp_));
  if (coinsText) coinsText->SetText(sh::Format("Coins Earned: {0}", coins_));
  ApplyPlayerRewards(xp_, coins_);
  // Must come last, as CreateResult copies this template for each line above.
  if (resultLine) GetScene().Destroy(*resultLine);
}

void MissionResults::ApplyPlayerRewards(int xp, int coins) {
  if (!saveManager) {
    GetRuntime().Log().Error("MissionResults: no SaveManager was injected; the rewards are not saved");
    return;
  }
  // The whole record is read, changed and written back, so the fields not touched here keep their
  // saved values.
  SaveManager::PlayerData record = saveManager->GetPlayerData();
  record.experience = AddUpToLargest(record.experience, xp);
  record.coins = AddUpToLargest(record.coins, coins);
  saveManager->SetPlayerData(record, true);
}

void MissionResults::Close() {
  if (closing_) return;  // a second press while the advertisement runs
  closing_ = true;
  if (adManager) {
    // The callback may run after the window is gone, so it holds a Ref and tests it instead of
    // capturing a bare this.
    adManager->ShowInterstitial([self = sh::Ref<MissionResults>(this)] {
      if (self) self->ProceedWithClose();
    });
  } else {
    ProceedWithClose();
  }
}

void MissionResults::ProceedWithClose() {
  // The difficulty is saved before the scene load is requested.
  if (gameDataCollector && gameDataCollector->IsGhostComplete()) RaiseDifficulty();
  const sh::NetSession* session = sh::NetObjects::For(GetRuntime()).Session();
  const auto room = session ? session->CurrentRoom() : std::nullopt;
  // An offline room counts as not online, so it leads to the start screen even though a session
  // and a room exist.
  const bool online = session && session->IsConnected() && room && !room->offline;
  SceneLoader::LoadScene(GetRuntime(), online ? kHubScene : kStartScene);
  Window::Close();
}

// One step up, for a ghost of the player's own difficulty; a record at Professional stays.
void MissionResults::RaiseDifficulty() {
  if (!saveManager) return;
  SaveManager::PlayerData record = saveManager->GetPlayerData();
  // Stopping above Hard keeps the increment below from producing a value past the last difficulty.
  if (record.difficulty > Difficulty::Hard) return;
  const GhostProfile* profile = ghostSync ? ghostSync->currentProfile.Get() : nullptr;
  if (profile && record.difficulty == profile->difficulty)
    record.difficulty = static_cast<Difficulty>(static_cast<int>(record.difficulty) + 1);
  saveManager->SetPlayerData(record, true);
}
