// The store's shipped items: each names itself by its asset name (the stock is kept under it), sells
// a tool that can be spawned over the network, has an icon, a price and units to sell.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/game_classes.h"
#include "ending/store_item.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/netview/net_view.h"
#include "tools/tool_item.h"

namespace {

TEST(StoreItems, EachShippedItemSellsASpawnableTool) {
  sh::Runtime runtime("store-items", 1);
  sh::Runtime::Scope scope(runtime);
  RegisterGameClasses(runtime.Classes());
  sh::AssetStore store(runtime, std::filesystem::path(SH_SOURCE_DIR) / "assets");
  RegisterGameLoaders(store);
  const std::vector<std::string> paths = store.PathsIn(StoreItem::folder);
  ASSERT_GE(paths.size(), 8u);
  for (const std::string& path : paths) {
    if (path.find("/Icons") != std::string::npos) continue;
    SCOPED_TRACE(path);
    std::string error;
    StoreItem* item = store.Load<StoreItem>(path, &error);
    ASSERT_NE(item, nullptr) << error;
    EXPECT_EQ(std::string(StoreItem::folder) + "/" + item->name, path) << "the stock is kept under the asset name";
    ASSERT_NE(item->itemTemplate, nullptr);
    const std::string tool = "ToolItemsSkins/" + item->itemTemplate->Name();
    EXPECT_TRUE(store.Exists(tool)) << "a purchase spawns " << tool;
    EXPECT_NE(item->itemTemplate->GetComponent<ToolItem>(), nullptr);
    EXPECT_NE(item->itemTemplate->GetComponent<sh::NetView>(), nullptr);
    EXPECT_NE(item->itemIcon, nullptr);
    EXPECT_GT(item->price, 0);
    EXPECT_GE(item->maxAvailableUnits, 1);
    EXPECT_TRUE(item->isAvailable);
  }
}

}  // namespace
