#pragma once
// The results of a mission for the local player, opened once on each peer when the mission ends:
// a line per evidence of the ghost's type, the ghost's type and its photo, the experience and coins
// earned. The rewards are credited to the saved record as the window is built; closing it (after the
// full-screen advertisement) may raise the player's difficulty and leaves the mission for the
// multiplayer hub when online, else for the start screen.

#include <any>
#include <vector>

#include "core/window.h"
#include "platform/ui/text.h"

class AdManager;
class GameDataCollector;
class GhostSync;
class ResultLine;
class SaveManager;

class MissionResults : public Window {
  SH_CLASS(MissionResults, Window)

  static constexpr int kCoinsPerEvidence = 2;
  static constexpr int kCoinsForDeadGhost = 50;
  static constexpr int kXpForDeadGhost = 5;

  // Injected.
  sh::Ref<GameDataCollector> gameDataCollector;
  sh::Ref<GhostSync> ghostSync;
  SaveManager* saveManager = nullptr;
  // Authored.
  sh::Ref<sh::Transform> resultsField;
  sh::Ref<sh::GameObject> resultLine;  // the line template, a child of the window
  sh::Ref<sh::Text> xpText;
  sh::Ref<sh::Text> coinsText;
  // Found when the window starts; may be none.
  sh::Ref<AdManager> adManager;

  void Show(const std::any& data) override;
  void Close() override;
  ResultLine* CreateResult();
  void ApplyPlayerRewards(int xp, int coins);
  void ProceedWithClose();

  // What this opening showed and credited.
  int Xp() const { return xp_; }
  int Coins() const { return coins_; }
  const std::vector<sh::Ref<ResultLine>>& Lines() const { return lines_; }

 protected:
  void Start() override;

 private:
  void GenerateResults();
  // Another results window of this mission is open already: this one credits nothing and goes.
  bool AnotherIsOpen();
  void RaiseDifficulty();

  int xp_ = 0;
  int coins_ = 0;
  std::vector<sh::Ref<ResultLine>> lines_;
  bool closing_ = false;
};
