#pragma once
// The game's one list of classes: every class that scene, prefab and data files may name, and every
// asset loader they need. The game, the asset check and the test harness call these for each runtime,
// so a class listed here is known wherever the game runs. Each engine module and each game subsystem
// contributes one line, a call of its own Register<Module>Classes / Register<Module>Loaders.

namespace sh {
class AssetStore;
class ClassRegistry;
}  // namespace sh

void RegisterGameClasses(sh::ClassRegistry& classes);
void RegisterGameLoaders(sh::AssetStore& store);
