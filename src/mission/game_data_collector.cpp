#include "mission/game_data_collector.h"

#include "ghost/ghost_sync.h"

SH_DESCRIBE(GameDataCollector) { SH_INJECT(ghostSync); }
