/*
 * Gives materials their named parameters, keywords and reading from JSON. Three reserved names
 * lead to the fields `color`, `emission` and `smoothness`; other names go to the free lists, and
 * the setters, getters and HasProperty must agree on that split. The renderer's view of emission
 * depends on both the field and a keyword, which EffectiveEmission brings together. Runtime copies
 * go through the described fields, with references left pointing at the same assets.
 */
#include "platform/render/material.h"

#include <algorithm>

#include "platform/reflect/json.h"

#include "platform/render/texture.h"

namespace sh {

namespace {
template <typename T>
void ReadNamed(NamedValues<T>& v, const Json& j, ReadContext& context) {
  if (!j.is_object()) detail::ThrowExpected("an object of named values", j);
  // Cleared only after the type check, so a value that is not an object leaves the old entries
  // alone. From here on the object replaces the list rather than merging with it, and an entry
  // that fails leaves just those read before it.
  v.entries.clear();
  for (auto it = j.begin(); it != j.end(); ++it) {
    T value{};
    try {
      FieldTraits<T>::Read(value, it.value(), context);
    } catch (const FieldError& e) {
      // The key goes along with the error, so a bad number among many can be traced to its entry.
      throw e.Within(it.key());
    }
    v.Set(it.key(), value);
  }
}
}  // namespace

void FieldTraits<NamedValues<float>>::Read(NamedValues<float>& v, const Json& j, ReadContext& context) {
  ReadNamed(v, j, context);
}
void FieldTraits<NamedValues<Color>>::Read(NamedValues<Color>& v, const Json& j, ReadContext& context) {
  ReadNamed(v, j, context);
}

namespace {
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kEmissionColor = "_EmissionColor";
constexpr std::string_view kGlossiness = "_Glossiness";
constexpr std::string_view kEmissionKeyword = "_EMISSION";
}  // namespace

void Material::SetColor(std::string_view name, const Color& value) {
  // A reserved name must not reach `colors`: GetColor answers it from the field and would never
  // see the entry.
  if (name == kColor)
    color = value;
  else if (name == kEmissionColor)
    emission = value;
  else
    colors.Set(name, value);
}

Color Material::GetColor(std::string_view name) const {
  if (name == kColor) return color;
  if (name == kEmissionColor) return emission;
  const Color* found = colors.Find(name);
  return found ? *found : Color(0.f);
}

void Material::SetFloat(std::string_view name, float value) {
  // The same split as for colours, with one reserved name; GetFloat has to test for it too.
  if (name == kGlossiness)
    smoothness = value;
  else
    floats.Set(name, value);
}

float Material::GetFloat(std::string_view name) const {
  if (name == kGlossiness) return smoothness;
  const float* found = floats.Find(name);
  return found ? *found : 0.f;
}

bool Material::HasProperty(std::string_view name) const {
  // The reserved names exist on every material. A free name exists once it is in either list, even
  // with a value of zero, which is how to tell it from a name never set.
  return name == kColor || name == kEmissionColor || name == kGlossiness || floats.Find(name) || colors.Find(name);
}

void Material::EnableKeyword(std::string_view keyword) {
  // Enabling twice adds no second entry, so calls do not count: one DisableKeyword undoes any
  // number of them.
  if (!IsKeywordEnabled(keyword)) keywords.emplace_back(keyword);
}

// Erases every match, so a keyword authored twice is off after one call, and one that is not there
// is ignored.
void Material::DisableKeyword(std::string_view keyword) { std::erase(keywords, keyword); }

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

Color Material::EffectiveEmission() const {
  return IsKeywordEnabled(kEmissionKeyword) ? emission : Color(0.f, 0.f, 0.f, 1.f);
}

void Material::CopyPropertiesFrom(const Material& other) {
  // References (the texture) stay shared: the copy is of values, not of assets.
  struct SameReferences final : CopyContext {
    Reflected* Remap(Reflected* original) const override { return original; }
  };
  // Copying a material onto itself has nothing to do and is skipped.
  if (&other != this) CopyAuthoredFields(*this, other, SameReferences{});
}

SH_DESCRIBE(Material) {
  d.Field("color", &Material::color)
      .Field("texture", &Material::texture)
      .Field("tiling", &Material::tiling)
      .Field("offset", &Material::offset)
      .Field("worldMapped", &Material::worldMapped)
      .Field("emission", &Material::emission)
      .Field("renderMode", &Material::renderMode)
      .Field("doubleSided", &Material::doubleSided)
      .Field("smoothness", &Material::smoothness)
      .Field("keywords", &Material::keywords)
      .Field("floats", &Material::floats)
      .Field("colors", &Material::colors);
}

}  // namespace sh
