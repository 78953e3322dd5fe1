#pragma once
// How a surface looks: colour, texture, emission, transparency and named parameters. Materials are
// assets ({"kind": "record", "class": "Material", ...}) shared by every renderer that lists them, so
// changing one (a parameter, a keyword) changes every object that uses it.
//
// Named parameters, for code and animation: "_Color" is `color`, "_EmissionColor" is `emission`,
// "_Glossiness" is `smoothness`; any other name is a free parameter kept in `floats` / `colors`
// (a UI material's "amplitude", say). Emission shows only while the keyword "_EMISSION" is enabled.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/reflect/enum_names.h"

namespace sh {

class Texture;

enum class RenderMode {
  Opaque,       // writes depth; drawn front to back
  Transparent,  // blended by the colour's alpha; drawn back to front after the opaque pass
  Additive,     // adds its colour (glows, particles, highlights)
};

template <>
struct EnumNames<RenderMode> {
  static constexpr std::array names{"Opaque", "Transparent", "Additive"};
};

// Named values authored as a JSON object: {"amplitude": 0.5, "frequency": 10}.
template <typename T>
struct NamedValues {
  std::vector<std::pair<std::string, T>> entries;

  const T* Find(std::string_view name) const {
    for (const auto& [key, value] : entries)
      if (key == name) return &value;
    return nullptr;
  }
  void Set(std::string_view name, const T& value) {
    for (auto& [key, v] : entries)
      if (key == name) {
        v = value;
        return;
      }
    entries.emplace_back(std::string(name), value);
  }
};

// Read from a JSON object of name to value (in material.cpp, away from the JSON library).
template <>
struct FieldTraits<NamedValues<float>> {
  static constexpr std::string_view name = "named numbers";
  static void Read(NamedValues<float>& v, const Json& j, ReadContext& context);
};
template <>
struct FieldTraits<NamedValues<Color>> {
  static constexpr std::string_view name = "named colours";
  static void Read(NamedValues<Color>& v, const Json& j, ReadContext& context);
};

class Material : public Object {
  SH_CLASS(Material, Object)

 public:
  Material() = default;

  // Authored.
  Color color{1.f};  // multiplies the texture; its alpha is the opacity of a Transparent material
  Ref<Texture> texture;
  glm::vec2 tiling{1.f};
  glm::vec2 offset{0.f};
  // Texture coordinates from the world position in metres (times `tiling`) instead of the mesh's:
  // walls and floors of any size keep one pattern scale.
  bool worldMapped = false;
  Color emission{0.f, 0.f, 0.f, 1.f};  // may exceed 1 for a strong glow
  RenderMode renderMode = RenderMode::Opaque;
  bool doubleSided = false;
  float smoothness = 0.2f;  // 0 matte, 1 a sharp highlight
  std::vector<std::string> keywords;
  NamedValues<float> floats;
  NamedValues<Color> colors;

  void SetColor(std::string_view name, const Color& value);
  // Black (0, 0, 0, 0) for a name never set.
  Color GetColor(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  // 0 for a name never set.
  float GetFloat(std::string_view name) const;
  bool HasProperty(std::string_view name) const;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  // The emission the renderer adds: `emission` while "_EMISSION" is enabled, black otherwise.
  Color EffectiveEmission() const;

  // Copies every authored value of `other` (a runtime copy of a shared material).
  void CopyPropertiesFrom(const Material& other);
};

}  // namespace sh
