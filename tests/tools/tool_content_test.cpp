// The shipped tool prefabs under ToolItemsSkins: each carries what its class needs (audio source,
// NetView, transform synchroniser, collider, a resting body) and its authored parts are wired: the
// needle, sparks and crackle, the displays, lights, effects, the notebook's books and signs.
#include <gtest/gtest.h>

#include "core/game_classes.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/netview/net_view.h"
#include "platform/netview/transform_sync.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "tools/cross.h"
#include "tools/emf_reader.h"
#include "tools/exorcism_book.h"
#include "tools/incense.h"
#include "tools/note.h"
#include "tools/photo_camera.h"
#include "tools/radio.h"
#include "tools/segment_display.h"
#include "tools/termometr.h"
#include "tools/tool_world.h"
#include "tools/uv_lamp.h"

namespace tools_test {
namespace {

class ToolContent : public ::testing::Test {
 protected:
  // Classes and loaders are registered before any prefab is instantiated, since a prefab is built
  // from the game's own component types.
  ToolContent() {
    RegisterGameClasses(runtime_.Classes());
    RegisterGameLoaders(store_);
  }
  // A copy of the prefab in the scene.
  sh::GameObject& Place(const std::string& prefab) {
    // Makes this runtime the current one while the prefab is built. The scope ends with the call,
    // but the returned object stays in the scene for the rest of the test.
    sh::Runtime::Scope scope(runtime_);
    sh::GameObject* tool = store_.Instantiate("ToolItemsSkins/" + prefab, nullptr, &runtime_.ActiveScene());
    // A function that returns a reference has nothing to return on failure and cannot use ASSERT.
    // The exception ends the test, and GoogleTest reports its text.
    if (!tool) throw std::runtime_error("ToolItemsSkins/" + prefab + " does not load");
    return *tool;
  }
  template <typename T>
  T& Tool(const std::string& prefab) {
    // Looks on the root object only, so a tool class placed on a child counts as missing.
    T* tool = Place(prefab).GetComponent<T>();
    if (!tool) throw std::runtime_error(prefab + " has no " + std::string(T::StaticClass().Name()));
    return *tool;
  }

  // Declared before the store, which is built from it: members are constructed in this order and
  // destroyed in reverse, so the runtime outlives the store.
  sh::Runtime runtime_{"tool-content"};
  sh::AssetStore store_{runtime_, SourceAssets()};
};

TEST_F(ToolContent, EveryToolCarriesItsParts) {
  for (const char* prefab :
       {"EMFReader", "Termometr", "Radio", "UVLamp", "Note", "PhotoCamera", "Def_Cross", "Sedative",
        "Incense", "ExorcismBook", "DeathButtonTool", "StateButtonChanger"}) {
    SCOPED_TRACE(prefab);
    // Copies from earlier rounds stay in the scene, so the checks go through this returned object
    // and do not search the scene.
    sh::GameObject& tool = Place(prefab);
    EXPECT_EQ(tool.Name(), prefab);
    // Asks for the base class, so whichever tool class the prefab carries is counted, and a second
    // one on the same object would fail.
    EXPECT_EQ(tool.GetComponents<ToolItem>().size(), 1u);
    EXPECT_NE(tool.GetComponent<sh::NetView>(), nullptr);
    EXPECT_NE(tool.GetComponent<sh::TransformSync>(), nullptr);
    EXPECT_NE(tool.GetComponent<sh::AudioSource>(), nullptr);
    EXPECT_NE(tool.GetComponent<sh::Collider>(), nullptr);
    EXPECT_NE(tool.GetComponent<sh::Rigidbody>(), nullptr);
    EXPECT_FALSE(tool.GetComponentsInChildren<sh::MeshRenderer>(true).empty()) << "something to see";
  }
}

TEST_F(ToolContent, TheDetectionToolsAreWired) {
  EMFReader& reader = Tool<EMFReader>("EMFReader");
  EXPECT_EQ(reader.targetEvidence, EvidenceType::EMFReader);
  EXPECT_TRUE(reader.arrow && reader.particlesWhenBroken && reader.emfBrokenAudioSource);
  EXPECT_TRUE(reader.emfBrokenAudioSource && reader.emfBrokenAudioSource->clip);
  Termometr& thermometer = Tool<Termometr>("Termometr");
  EXPECT_EQ(thermometer.targetEvidence, EvidenceType::TempBelowZero);
  EXPECT_TRUE(thermometer.text && thermometer.panel);
  EXPECT_LT(thermometer.clueTemp.max, 0) << "freezing near a ghost with the evidence";
  // The warmest reading near a ghost lies below the coldest usual one, so the two ranges cannot
  // overlap and a reading belongs to one or the other.
  EXPECT_LT(thermometer.ghostTemp.max, thermometer.usualTemp.min);
  Radio& radio = Tool<Radio>("Radio");
  EXPECT_EQ(radio.targetEvidence, EvidenceType::Radio);
  EXPECT_TRUE(radio.panel && radio.answer);
  EXPECT_TRUE(radio.GetComponent<sh::AudioSource>()->clip) << "its hiss";
  UVLamp& lamp = Tool<UVLamp>("UVLamp");
  EXPECT_EQ(lamp.targetEvidence, EvidenceType::HandPrints);
  // Fatal, because the next line dereferences it. A plain EXPECT would go on and crash the whole
  // test program.
  ASSERT_TRUE(lamp.light);
  const sh::Light* light = lamp.light->GetComponentInChildren<sh::Light>(true);
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->type, sh::LightType::Spot);
}

TEST_F(ToolContent, TheNotebooksSignsLieOnItsPageAndTheCameraHasItsLensScreenAndCounter) {
  Note& note = Tool<Note>("Note");
  EXPECT_EQ(note.targetEvidence, EvidenceType::Sign);
  ASSERT_TRUE(note.bookOpen && note.bookClose);
  // The count is fatal and each reference is checked again in the loop, since a list of the right
  // length can still hold empty entries.
  ASSERT_EQ(note.signs.size(), 3u);
  const sh::Transform* page = note.bookOpen->GetTransform().Find("RightPage");
  ASSERT_NE(page, nullptr);
  // The height of the page's upper face in world space, which serves as the writing surface
  // because the open book lies flat as placed.
  const float pageTop = page->GetGameObject().GetComponent<sh::MeshRenderer>()->WorldBounds().Max().y;
  for (const sh::Ref<sh::GameObject>& sign : note.signs) {
    ASSERT_TRUE(sign);
    const std::vector<sh::MeshRenderer*> strokes = sign->GetComponentsInChildren<sh::MeshRenderer>(true);
    EXPECT_FALSE(strokes.empty()) << sign->Name();
    // The lowest point of every stroke is compared, not its centre: a stroke that sinks even
    // partly below the page's top fails.
    for (const sh::MeshRenderer* stroke : strokes)
      EXPECT_GE(stroke->WorldBounds().Min().y, pageTop) << sign->Name() << ": written on the page, not in it";
  }
  PhotoCamera& camera = Tool<PhotoCamera>("PhotoCamera");
  EXPECT_TRUE(camera.resultView && camera.counter && camera.camera && camera.targetCamPos);
  // The counter's text takes one cell for each digit and one for the slash, so "4/4" needs three;
  // with fewer, the display would cut it from the left.
  EXPECT_EQ(camera.counter->cells, 3) << "room for \"4/4\"";
}

TEST_F(ToolContent, TheProtectiveToolsHaveTheirEffects) {
  Cross& cross = Tool<Cross>("Def_Cross");
  // A radius left at zero would leave the cross without any reach, although every other part were
  // wired.
  EXPECT_GT(cross.effectRadius, 0.f);
  // Fatal, since the lines below go through these references to look for the particles and the
  // clip.
  ASSERT_TRUE(cross.fireEffect && cross.activationFXEffect && cross.activationAudioSource);
  EXPECT_NE(cross.fireEffect->GetComponentInChildren<sh::ParticleSystem>(true), nullptr);
  EXPECT_NE(cross.activationFXEffect->GetComponentInChildren<sh::ParticleSystem>(true), nullptr);
  EXPECT_TRUE(cross.activationAudioSource->clip);
  Incense& incense = Tool<Incense>("Incense");
  EXPECT_TRUE(incense.smoke);
  ExorcismBook& book = Tool<ExorcismBook>("ExorcismBook");
  EXPECT_TRUE(book.exorcismAudioSource && book.exorcismAudioSource->clip) << "the chant";
}

}  // namespace
}  // namespace tools_test
