/*
 * Tells a class registry about the render module's classes and an asset store how to turn PNG
 * bytes into textures. Both functions only register; the decoding happens later, whenever the
 * store runs the loader.
 */
#include "platform/render/render_classes.h"

#include "platform/assets/asset_store.h"
#include "platform/core/class_registry.h"
#include "platform/media/png_codec.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_process.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"

namespace sh {

void RegisterRenderClasses(ClassRegistry& classes) {
  classes.Register<Camera>();
  classes.Register<Light>();
  classes.Register<MeshFilter>();
  classes.Register<MeshRenderer>();
  classes.Register<ParticleSystem>();
  classes.Register<PostProcessVolume>();
  classes.Register<RenderSettings>();
  classes.Register<LightProbeGroup>();
  classes.Register<Material>();
  classes.Register<Mesh>();
  classes.Register<Texture>();
  classes.Register<RenderTarget>();
}

void RegisterRenderAssets(AssetStore& store) {
  // One number for the whole picture, 4096 * 4096 = 16,777,216 pixels, not a limit for each side.
  constexpr std::size_t kMaxPixels = 4096u * 4096u;
  store.RegisterLoader(".png", [](const AssetFile& file, std::string& error) -> std::unique_ptr<Object> {
    std::string problem;
    std::optional<Image> image = DecodePng(file.bytes, &problem, kMaxPixels);
    // A failed decode returns no object, and the message starts with the file's origin, since the
    // decoder is handed only bytes and cannot name the file.
    if (!image) {
      error = file.origin + ": " + problem;
      return nullptr;
    }
    auto texture = std::make_unique<Texture>(std::move(*image));
    texture->SetWrap(TextureWrap::Repeat);
    return texture;
  });
}

}  // namespace sh
