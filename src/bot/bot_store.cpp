/*
 * Works through a list of tool names by tapping rows of the store window, one purchase at a time.
 * Plan fixes the list and must come before the first StoreStep. Each step that is due rereads the
 * rows, settles the purchase still in flight, then taps the next tool or, with the list used up,
 * taps the close button. The cursor, the pending purchase and the two timers carry the state
 * between calls. A tap gives no word of a sale, so a purchase counts only once its row's number
 * falls.
 */
#include "bot/bot_store.h"

#include <cstdlib>

#include "bot/bot_hands.h"
#include "bot/bot_perception.h"
#include "ending/store_monitor_window.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bot {

namespace {

constexpr float kPace = 0.4f;         // seconds between two acts at the window
constexpr float kAnswerWait = 2.f;    // seconds a tapped row may take to show its new count
constexpr float kSettle = 1.f;        // seconds a window takes to come up

const sh::Text* TextAt(const sh::GameObject& row, std::string_view path) {
  const sh::Transform* found = row.GetTransform().Find(path);
  return found ? found->GetGameObject().GetComponent<sh::Text>() : nullptr;
}

const sh::Button* CloseOf(const StoreMonitorWindow& window) {
  for (const sh::Button* button : window.GetGameObject().GetComponentsInChildren<sh::Button>())
    if (button->GetGameObject().Name().find("Close") != std::string::npos) return button;
  return nullptr;
}

}  // namespace

const std::vector<std::string>& BotStore::TeamList() {
  static const std::vector<std::string> list{"Termometr", "UV flashlight", "Radio", "ExorcismBook", "Photocamera"};
  return list;
}

// With five tools and a team of 2, place 0 takes indices 0, 2 and 4 (Termometr, Radio,
// Photocamera) and place 1 takes 1 and 3. Places wrap, so place 6 in a team of 4 starts at 6 % 4 =
// 2. In a team larger than the list, the last places get an empty share.
std::vector<std::string> BotStore::ShareOf(int place, int teamSize) {
  std::vector<std::string> share;
  // Keeps the modulo below from dividing by zero, and a negative place from turning into a huge
  // unsigned index.
  if (teamSize < 1 || place < 0) return share;
  const std::vector<std::string>& all = TeamList();
  for (std::size_t i = static_cast<std::size_t>(place % teamSize); i < all.size(); i += static_cast<std::size_t>(teamSize))
    share.push_back(all[i]);
  return share;
}

void BotStore::Plan(int place, int teamSize) {
  list_ = ShareOf(place, teamSize);
  next_ = 0;
  // Tells an empty share from no plan at all: Done() is true at once for the first and stays false
  // for the second.
  planned_ = true;
}

std::vector<BotStore::ShownRow> BotStore::Read(const StoreMonitorWindow& window) {
  std::vector<ShownRow> rows;
  if (!window.itemsField) return rows;
  for (int i = 0; i < window.itemsField->ChildCount(); ++i) {
    sh::GameObject& row = window.itemsField->GetChild(i)->GetGameObject();
    if (!row.ActiveInHierarchy()) continue;  // the row template
    const sh::Text* name = TextAt(row, "itemNameText");
    const sh::Text* left = TextAt(row, "itemCountText");
    const sh::Transform* button = row.GetTransform().Find("PurchaseButton");
    if (!name || !left || !button) continue;
    // atoi gives 0 for a text that does not start with a number, so such a row reads as sold out.
    // The Button may be null here, which StoreStep checks before tapping.
    rows.push_back({name->GetText(), std::atoi(left->GetText().c_str()), button->GetGameObject().GetComponent<sh::Button>()});
  }
  return rows;
}

bool BotStore::Tap(const sh::Component* control) {
  if (!control || !control->GetGameObject().ActiveInHierarchy() || hands_.Tapping()) return false;
  const sh::RectTransform* rect = control->GetComponent<sh::RectTransform>();
  return rect && hands_.TapRect(*rect);
}

bool BotStore::StoreStep(const BotView& view, float dt) {
  const auto* window = static_cast<const StoreMonitorWindow*>(BotPerception::OpenWindow(view, "StoreMonitorWindow"));
  if (!window) {
    // The settling time starts again each time the window comes up.
    shownFor_ = 0.f;
    return Done();
  }
  shownFor_ += dt;
  wait_ -= dt;
  if (wait_ > 0.f || shownFor_ < kSettle) return false;  // the window slides and fades in first
  wait_ = kPace;
  const std::vector<ShownRow> rows = Read(*window);
  auto rowOf = [&rows](const std::string& name) -> const ShownRow* {
    for (const ShownRow& row : rows)
      if (row.name == name) return &row;
    return nullptr;
  };
  if (pending_) {
    const ShownRow* row = rowOf(pending_->name);
    // Counted in paces, not in dt, because this line runs once per act. The purchase is given up
    // when the sum passes 2 s, after five or six readings.
    pending_->waited += kPace;
    if (row && row->left < pending_->left) {
      bought_.push_back(pending_->name);
      runtime_.Log().Info("Bot: bought the {0} ({1} left)", pending_->name, row->left);
      pending_.reset();
    } else if (!row || pending_->waited > kAnswerWait) {
      runtime_.Log().Info("Bot: the store did not sell the {0}", pending_->name);
      pending_.reset();
    } else {
      // Only an undecided purchase ends the step here; a settled one, bought or refused, goes on
      // to the next tool in the same act.
      return false;
    }
  }
  // Unavailable tools are passed over within one call, and the first tap ends it. The patience for
  // a disabled button runs from the window's opening, 1 + 2 = 3 s, and not from each row's turn.
  while (next_ < list_.size()) {
    const std::string& wanted = list_[next_];
    const ShownRow* row = rowOf(wanted);
    // A row with units left whose button does not answer yet is given a moment.
    if (row && row->left > 0 && row->purchase && !row->purchase->IsInteractable() && shownFor_ < kSettle + kAnswerWait) return false;
    if (!row || row->left <= 0 || !row->purchase || !row->purchase->IsInteractable()) {
      runtime_.Log().Info("Bot: the store has no {0} left", wanted);
      ++next_;
      continue;
    }
    // The cursor has not moved yet, so a refused tap tries the same tool again at the next act.
    if (!Tap(row->purchase)) return false;  // a finger is busy: next time
    pending_ = Pending{wanted, row->left, 0.f};
    ++next_;
    return false;
  }
  Tap(CloseOf(*window));
  return true;
}

}  // namespace bot
