#pragma once
// The UI module's classes and asset loaders, registered once by whoever sets a runtime up (the game,
// the asset check, tests).

namespace sh {

class AssetStore;
class ClassRegistry;

// Every UI component and the Font class, so windows and HUDs load from data.
void RegisterUiClasses(ClassRegistry& classes);
// The ".ttf" loader (fonts under Fonts/).
void RegisterUiLoaders(AssetStore& store);

}  // namespace sh
