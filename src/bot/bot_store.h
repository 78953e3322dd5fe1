#pragma once
// A scripted player at the truck's store window, by its rows and buttons: it reads each row's name
// and the units left for the team, taps the purchase button of the tools on its list that are still
// in stock, one at a time at a person's pace, and closes the window. In a team the list is shared
// out by the players' places (actor order), so no two bots buy the same tool.

#include <optional>
#include <string>
#include <vector>

namespace sh {
class Button;
class Component;
class Runtime;
}  // namespace sh

class StoreMonitorWindow;

namespace bot {

class BotHands;
struct BotView;

class BotStore {
 public:
  // The tools a team would buy, as the store names them, in order: the evidence tools first, then
  // the ending's book and camera.
  static const std::vector<std::string>& TeamList();
  // This bot's share of the team's list: every `teamSize`-th item from its `place` (0 first).
  static std::vector<std::string> ShareOf(int place, int teamSize);

  BotStore(sh::Runtime& runtime, BotHands& hands) : runtime_(runtime), hands_(hands) {}

  // Sets what to buy (before the first step).
  void Plan(int place, int teamSize);
  bool Planned() const { return planned_; }
  // Nothing left to try on the list.
  bool Done() const { return planned_ && next_ >= list_.size() && !pending_; }
  // A step at the open store window; true once everything was tried and the window is closing.
  bool StoreStep(const BotView& view, float dt);
  const std::vector<std::string>& Bought() const { return bought_; }

 private:
  // A row of the window as it reads on the screen.
  struct ShownRow {
    std::string name;
    int left = 0;
    sh::Button* purchase = nullptr;
  };
  static std::vector<ShownRow> Read(const StoreMonitorWindow& window);
  bool Tap(const sh::Component* control);

  sh::Runtime& runtime_;
  BotHands& hands_;
  bool planned_ = false;
  std::vector<std::string> list_;
  std::size_t next_ = 0;
  struct Pending {
    std::string name;
    int left = 0;
    float waited = 0.f;
  };
  std::optional<Pending> pending_;  // a purchase tapped, its row's count not yet seen to drop
  std::vector<std::string> bought_;
  float wait_ = 0.f;
  float shownFor_ = 0.f;  // how long the window has been open
};

}  // namespace bot
