#pragma once
// One item of the truck's store, an authored record (one asset per item, under "StoreItems/"). The
// mission's stock is keyed by the item's asset name; the store window reads the rest.

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/texture.h"

class StoreItem : public sh::Object {
  SH_CLASS(StoreItem, sh::Object)

  // Authored. `assetName` repeats the asset's file name: the stock's key on every peer.
  std::string assetName;
  sh::Ref<sh::GameObject> itemTemplate;
  sh::Ref<sh::Texture> itemIcon;
  int price = 0;
  bool isAvailable = true;
  int maxAvailableUnits = 0;
};
