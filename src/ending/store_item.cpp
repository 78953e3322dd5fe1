/*
 * Registers the authored fields of a store item, which holds data only.
 */
#include "ending/store_item.h"

SH_DESCRIBE(StoreItem) {
  SH_FIELD(name);
  SH_FIELD(itemTemplate);
  SH_FIELD(itemIcon);
  SH_FIELD(price);
  SH_FIELD(isAvailable);
  SH_FIELD(maxAvailableUnits);
}
