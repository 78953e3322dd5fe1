#pragma once
// One thing the truck's store can sell, as authored data: a record asset under "StoreItems", named
// by its asset name (the store's stock is kept under that name on every peer).

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/texture.h"

class StoreItem : public sh::Object {
  SH_CLASS(StoreItem, sh::Object)

  static constexpr std::string_view folder = "StoreItems";

  // Authored, in the record's order. `name` is the record's asset name.
  std::string name;
  sh::Ref<sh::GameObject> itemTemplate;  // the tool a purchase spawns, from "ToolItemsSkins/"
  sh::Ref<sh::Texture> itemIcon;
  int price = 0;
  bool isAvailable = true;
  int maxAvailableUnits = 0;  // units at the start of each mission; below 1: never sold
};
