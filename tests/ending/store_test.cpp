// The truck's store on two and four peers: rows for the items on offer only, a closed button where
// nothing is left, silent refusals (nothing left, too few coins), two purchases in one opening
// taking two units, the last purchase at exactly the price, the stock on every peer and the bought
// tools at the store's point on every peer.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/windows_manager.h"
#include "ending/ending_team.h"
#include "ending/store_item.h"
#include "ending/store_monitor.h"
#include "ending/store_monitor_window.h"
#include "mission/game_data_collector.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/netview/net_view.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace ending_test {
namespace {

class Store : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(team_.Start()) << team_.Error();
    buyer_ = team_.Count() - 1;
    SaveManager::PlayerData record = team_.Record(buyer_);
    record.coins = 160;
    team_.SetRecord(buyer_, record);
    {
      sh::Runtime::Scope scope(team_[buyer_].GetRuntime());
      team_[buyer_].GetScene().FindObjectOfType<StoreMonitor>()->OnInteract();
    }
    team_.Run(0.1f);
    window_ = team_[buyer_].GetScene().FindObjectOfType<StoreMonitorWindow>();
    ASSERT_NE(window_, nullptr);
  }

  std::size_t RowOf(std::string_view item) {
    for (std::size_t i = 0; i < window_->Rows().size(); ++i)
      if (window_->Rows()[i].item->name == item) return i;
    ADD_FAILURE() << "no row for " << item;
    return 0;
  }
  std::string RowText(std::size_t row, std::string_view path) {
    sh::Transform* child = window_->Rows()[row].object->GetTransform().Find(path);
    sh::Text* text = child ? child->GetGameObject().GetComponent<sh::Text>() : nullptr;
    return text ? text->GetText() : "(none)";
  }
  void Press(std::size_t row) {
    sh::Runtime::Scope scope(team_[buyer_].GetRuntime());
    window_->PurchaseButton(row)->onClick.Invoke();
    team_.Run(0.1f);
  }
  // Tools at the store's point on that peer.
  int BoughtOn(int peer, std::string_view name) {
    int count = 0;
    for (sh::NetView* view : team_[peer].GetScene().FindObjectsOfType<sh::NetView>())
      if (view->GetGameObject().Name() == name &&
          glm::distance(view->GetTransform().Position(), StoreMonitorWindow::spawnPoint) < 0.01f)
        ++count;
    return count;
  }

  EndingTeam team_{GetParam(), "store-" + std::to_string(GetParam())};
  int buyer_ = 0;
  StoreMonitorWindow* window_ = nullptr;
};

TEST_P(Store, RowsForWhatIsOnOffer) {
  ASSERT_EQ(window_->Rows().size(), 3u) << "the unavailable reader gets no row";
  const struct {
    const char* item;
    const char* count;
    const char* price;
    bool open;
  } rows[] = {{"Termometr", "2", "30 Coins", true}, {"Def_Cross", "0", "25 Coins", false}, {"Sedative", "1", "500 Coins", true}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows[i].item);
    EXPECT_EQ(window_->Rows()[i].item->name, rows[i].item) << "the authored order";
    EXPECT_EQ(RowText(i, "itemCountText"), rows[i].count);
    EXPECT_EQ(RowText(i, "PurchaseButton/Normal/PriceText"), rows[i].price);
    EXPECT_EQ(RowText(i, "PurchaseButton/Highlighted/PriceText"), rows[i].price);
    EXPECT_EQ(window_->PurchaseButton(i)->Interactable(), rows[i].open);
  }
  EXPECT_EQ(window_->coinsText->GetText(), "Coins: 160");
  EXPECT_FALSE(window_->itemsField->GetChild(0)->GetGameObject().ActiveSelf()) << "the row template is put away";
}

TEST_P(Store, TwoPurchasesInOneOpeningAndTheRefusals) {
  const std::size_t thermometer = RowOf("Termometr");
  Press(thermometer);
  EXPECT_EQ(team_.Record(buyer_).coins, 130);
  EXPECT_EQ(RowText(thermometer, "itemCountText"), "1");
  EXPECT_EQ(window_->coinsText->GetText(), "Coins: 130");

  // The last unit at exactly its price leaves the balance at the floor.
  SaveManager::PlayerData record = team_.Record(buyer_);
  record.coins = 30;
  team_.SetRecord(buyer_, record);
  Press(thermometer);
  EXPECT_EQ(team_.Record(buyer_).coins, 100);
  EXPECT_EQ(RowText(thermometer, "itemCountText"), "0");

  Press(thermometer);  // nothing left
  Press(RowOf("Sedative"));  // too few coins
  {
    sh::Runtime::Scope scope(team_[buyer_].GetRuntime());
    window_->PurchaseItem(RowOf("Def_Cross"), 0);  // a closed button, pressed anyway
  }
  team_.Run(0.2f);
  EXPECT_EQ(team_.Record(buyer_).coins, 100);
  EXPECT_EQ(RowText(RowOf("Sedative"), "itemCountText"), "1");
  for (int peer : team_.Peers()) {
    SCOPED_TRACE("peer " + std::to_string(peer));
    sh::Runtime::Scope scope(team_[peer].GetRuntime());
    EXPECT_EQ(team_.Collector(peer).GetItemQuantity("Termometr"), 0);
    EXPECT_EQ(team_.Collector(peer).GetItemQuantity("Sedative"), 1);
    EXPECT_EQ(BoughtOn(peer, "Termometr"), 2) << "the bought tools on every peer";
    EXPECT_EQ(BoughtOn(peer, "Sedative"), 0);
    if (peer != buyer_) {
      EXPECT_EQ(team_.Record(peer).coins, 100) << "only the buyer pays";
    }
  }
  EXPECT_EQ(team_.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Peers, Store, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Peers"; });

}  // namespace
}  // namespace ending_test
