/*
 * Gives the tests a world to run in, boxes built from code and a log of callbacks. A FixtureWorld
 * registers the physics classes as it is constructed, so that prefabs and scenes read afterwards
 * can name them. A ContactRecorder on an object then turns what it touches into strings, which a
 * test counts once it has run some frames.
 */
#include "physics_test_support.h"

#include <algorithm>

#include "platform/physics/collision.h"
#include "platform/reflect/json.h"
#include "platform/physics/physics_classes.h"

namespace sh::test {

// Describes no fields: the recorder's lists and counters are filled by callbacks and are not
// authored.
SH_DESCRIBE(ContactRecorder) {}

std::filesystem::path PhysicsFixtureAssets() {
  return std::filesystem::path(SH_SOURCE_DIR) / "tests/platform/physics/fixtures/assets";
}

FixtureWorld::FixtureWorld() {
  RegisterPhysicsClasses(runtime.Classes());
}

GameObject* FixtureWorld::Instantiate(std::string_view path) { return assets.Instantiate(path, nullptr, &GetScene()); }

bool FixtureWorld::LoadScene(std::string_view path, std::string& error) {
  const std::optional<AssetFile> file = assets.ReadFile(path, error);
  if (!file) return false;
  const std::optional<Json> json = ParseAssetJson(*file, error);
  // A parse failure short-circuits here, so the scene is not built and `error` keeps the parser's
  // reason.
  return json && assets.BuildScene(*json, file->origin, GetScene(), error);
}

GameObject& MakeBox(Scene& scene, const std::string& name, const glm::vec3& position, const glm::vec3& size) {
  GameObject& object = scene.CreateGameObject(name);
  object.GetTransform().SetPosition(position);
  object.AddComponent<BoxCollider>().SetSize(size);
  return object;
}

int ContactRecorder::Count(const std::string& event) const {
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

// Stores the name as text, so the entry stays readable after the other object is gone.
void ContactRecorder::OnTriggerEnter(Collider& other) { events.push_back("Enter:" + other.Name()); }
void ContactRecorder::OnTriggerStay(Collider&) { ++triggerStays; }
void ContactRecorder::OnTriggerExit(Collider& other) { events.push_back("Exit:" + other.Name()); }
void ContactRecorder::OnCollisionEnter(const Collision& collision) {
  ++collisionEnters;
  // A collision without a game object is still recorded, as "Hit:?".
  events.push_back("Hit:" + (collision.gameObject ? collision.gameObject->Name() : std::string("?")));
}
void ContactRecorder::OnCollisionExit(const Collision& collision) {
  events.push_back("Left:" + (collision.gameObject ? collision.gameObject->Name() : std::string("?")));
}

}  // namespace sh::test
