/*
 * Turns an animated property path on a mesh renderer into a getter and setter for its material.
 * MaterialProperty, registered for the MeshRenderer class, checks the prefix, takes the first
 * material and decides between a float and one colour channel. The material is chosen when the
 * binding is made, so a renderer given other materials later does not redirect it. Since materials
 * are shared, the animation shows on every object that uses this one.
 */
#include "platform/render/material_bindings.h"

#include <string>

#include "platform/anim/animation_bindings.h"
#include "platform/core/runtime.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace sh {

namespace {

constexpr std::string_view kPrefix = "material.";

// "r", "g", "b", "a" as a colour channel; -1 for anything else.
int Channel(std::string_view part) {
  if (part.size() != 1) return -1;
  const std::string_view channels = "rgba";
  const std::size_t at = channels.find(part[0]);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::optional<AnimatedProperty> MaterialProperty(Component& component, std::string_view property) {
  if (!property.starts_with(kPrefix)) return std::nullopt;
  auto* renderer = dynamic_cast<MeshRenderer*>(&component);
  Material* material = renderer ? renderer->GetMaterial() : nullptr;
  if (!material) return std::nullopt;
  // The closures outlive this call, so they hold a Ref and test it on each use: with the material
  // gone, writes do nothing and reads give 0.
  const Ref<Material> ref(material);
  std::string name(property.substr(kPrefix.size()));
  const std::size_t dot = name.rfind('.');
  // Only a last part of exactly one channel letter selects a colour. "_EmissionColor.r" gives
  // channel 0 of "_EmissionColor", while "amplitude" and "wave.speed" stay whole as float names.
  const int channel = dot == std::string::npos ? -1 : Channel(std::string_view(name).substr(dot + 1));
  if (channel < 0) {
    return AnimatedProperty{[ref, name](float v) {
                              if (Material* m = ref.Get()) m->SetFloat(name, v);
                            },
                            [ref, name] { return ref ? ref->GetFloat(name) : 0.f; }};
  }
  name.resize(dot);
  return AnimatedProperty{[ref, name, channel](float v) {
                            if (Material* m = ref.Get()) {
                              // Reads the whole colour, changes one channel and writes it back, so
                              // separate curves for r, g, b and a do not overwrite each other.
                              Color c = m->GetColor(name);
                              c[channel] = v;
                              m->SetColor(name, c);
                            }
                          },
                          [ref, name, channel] { return ref ? ref->GetColor(name)[channel] : 0.f; }};
}

}  // namespace

void RegisterMaterialBindings(Runtime& runtime) {
  AnimationBindings::Of(runtime).Register(MeshRenderer::StaticClass(), &MaterialProperty);
}

}  // namespace sh
