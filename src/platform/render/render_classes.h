#pragma once
// The render module's part in data files: its component and asset classes for the class registry,
// and the loader that reads .png files under assets/ as textures.

namespace sh {

class AssetStore;
class ClassRegistry;

// Camera, Light, MeshFilter, MeshRenderer, ParticleSystem, PostProcessVolume, RenderSettings,
// LightProbeGroup, and the assets Material, Mesh, Texture and RenderTarget.
void RegisterRenderClasses(ClassRegistry& classes);

// ".png" files load as Texture assets (refused beyond 4096 x 4096).
void RegisterRenderAssets(AssetStore& store);

}  // namespace sh
