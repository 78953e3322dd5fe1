// Materials: named parameters (what the animation module drives, through the renderer), keywords,
// copies.

#include <gtest/gtest.h>

#include "platform/anim/animation_bindings.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace sh {
namespace {

// Checks how a material stores its values and how animation reaches them. Well-known names such as
// _Color lead to the material's own fields, while other names go into lists searched by name.
// Emission has a second switch, a keyword, and without it the stored colour has no effect. The
// last test goes the whole way from an animated property path through a renderer to its first
// material.
TEST(Material, NamedParametersReachTheirFieldsOrAreKeptByName) {
  Material m;
  m.SetColor("_Color", {0.1f, 0.2f, 0.3f, 0.4f});
  m.SetColor("_EmissionColor", {2.f, 1.f, 0.f, 1.f});
  m.SetFloat("_Glossiness", 0.7f);
  m.SetFloat("amplitude", 0.25f);
  m.SetFloat("frequency", 40.f);
  m.SetFloat("amplitude", 0.5f);  // set again: replaced, not added
  m.SetColor("rim", {1.f, 0.f, 0.f, 1.f});

  EXPECT_EQ(m.color, Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(m.emission, Color(2.f, 1.f, 0.f, 1.f));
  EXPECT_EQ(m.smoothness, 0.7f);
  struct FloatCase {
    const char* name;
    float value;
  };
  for (const FloatCase c : {FloatCase{"_Glossiness", 0.7f}, FloatCase{"amplitude", 0.5f}, FloatCase{"frequency", 40.f},
                            FloatCase{"never set", 0.f}})
    EXPECT_EQ(m.GetFloat(c.name), c.value) << c.name;
  // Only amplitude and frequency: _Glossiness went to the smoothness field, and the second
  // amplitude replaced the first.
  EXPECT_EQ(m.floats.entries.size(), 2u);
  EXPECT_EQ(m.GetColor("_EmissionColor"), m.emission);
  EXPECT_EQ(m.GetColor("rim"), Color(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(m.GetColor("never set"), Color(0.f));
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_TRUE(m.HasProperty("frequency"));
  EXPECT_FALSE(m.HasProperty("phase"));
}

TEST(Material, EmissionShowsOnlyWhileItsKeywordIsOn) {
  Material m;
  m.emission = {1.f, 0.5f, 0.f, 1.f};
  // The stored emission is untouched; what is off is its effect, which reads as black with alpha
  // 1.
  EXPECT_EQ(m.EffectiveEmission(), Color(0.f, 0.f, 0.f, 1.f));
  m.EnableKeyword("_EMISSION");
  m.EnableKeyword("_EMISSION");
  EXPECT_EQ(m.keywords.size(), 1u) << "enabling twice keeps one";
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(m.EffectiveEmission(), m.emission);
  m.DisableKeyword("_EMISSION");
  // Disabling a keyword that is already off must do nothing.
  m.DisableKeyword("_EMISSION");
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(m.EffectiveEmission(), Color(0.f, 0.f, 0.f, 1.f));
}

TEST(Material, ACopyTakesEveryValueAndSharesTheTexture) {
  Texture picture;
  Material shared;
  shared.color = {0.5f, 0.5f, 0.5f, 1.f};
  shared.texture = &picture;
  shared.renderMode = RenderMode::Transparent;
  shared.EnableKeyword("_EMISSION");
  shared.SetFloat("amplitude", 3.f);
  Material copy;
  copy.CopyPropertiesFrom(shared);
  EXPECT_EQ(copy.color, shared.color);
  // The same address: the copy refers to the texture and does not duplicate it.
  EXPECT_EQ(copy.texture.Get(), &picture);
  EXPECT_EQ(copy.renderMode, RenderMode::Transparent);
  EXPECT_TRUE(copy.IsKeywordEnabled("_EMISSION"));
  // Written to the copy after copying, so a parameter list shared between the two would show up as
  // 4 in the original.
  copy.SetFloat("amplitude", 4.f);
  EXPECT_EQ(shared.GetFloat("amplitude"), 3.f) << "the copy is its own";
}

}  // namespace
}  // namespace sh

namespace sh {
namespace {

TEST(MaterialBindings, AnimationDrivesTheFirstMaterialsParametersThroughItsRenderer) {
  Runtime runtime("bindings");
  Material wave, highlight;
  GameObject& g = runtime.ActiveScene().CreateGameObject("Wave");
  g.AddComponent<MeshFilter>().primitive = PrimitiveType::Quad;
  MeshRenderer& renderer = g.AddComponent<MeshRenderer>();
  renderer.SetMaterials({&wave, &highlight});
  const AnimationBindings& bindings = AnimationBindings::Of(runtime);

  auto amplitude = bindings.Resolve(g, "MeshRenderer", "material.amplitude");
  ASSERT_TRUE(amplitude);
  amplitude->set(0.25f);
  EXPECT_EQ(wave.GetFloat("amplitude"), 0.25f);
  EXPECT_EQ(highlight.GetFloat("amplitude"), 0.f) << "the first material only";
  EXPECT_EQ(amplitude->get(), 0.25f);

  auto glowRed = bindings.Resolve(g, "MeshRenderer", "material._EmissionColor.r");
  ASSERT_TRUE(glowRed);
  // Changed after the binding was resolved. The setter must therefore read the colour as it is now
  // and replace red alone; one that kept the colour from the time of resolving would lose this
  // green and blue.
  wave.emission = {0.1f, 0.2f, 0.3f, 1.f};
  glowRed->set(0.9f);
  EXPECT_EQ(wave.emission, Color(0.9f, 0.2f, 0.3f, 1.f));
  EXPECT_EQ(bindings.Resolve(g, "MeshRenderer", "material._Color.a")->get(), 1.f);
  // The path needs the "material." prefix and a parameter name, so the renderer's list itself
  // cannot be bound.
  EXPECT_FALSE(bindings.Resolve(g, "MeshRenderer", "materials"));
  // An empty list is allowed, and resolving then gives an empty result instead of a binding with
  // no material behind it.
  renderer.SetMaterials({});
  EXPECT_FALSE(bindings.Resolve(g, "MeshRenderer", "material.amplitude")) << "no material, nothing to drive";
}

}  // namespace
}  // namespace sh
