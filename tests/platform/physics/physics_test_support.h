#pragma once
// What the physics and navigation tests share: the authored two-room fixture (two rooms, a wall
// between them with a door gap, a three-step stair up to the door, a trigger in the gap and a
// player), small builders for scenes made in code, and a recorder of physics callbacks.

#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"

namespace sh::test {

// One frame of this length runs exactly one fixed step.
inline constexpr float kStep = 0.02f;

std::filesystem::path PhysicsFixtureAssets();

// A runtime with the physics classes registered and the fixture assets.
class FixtureWorld {
 public:
  FixtureWorld();
  Runtime runtime{"physics"};
  AssetStore assets{runtime, PhysicsFixtureAssets()};
  Scene& GetScene() { return runtime.ActiveScene(); }
  // Copies a fixture prefab into the scene; null (with the reason in `error`) when it cannot.
  GameObject* Instantiate(std::string_view path);
  // Builds a fixture scene file into the active scene; false (with the reason) when it cannot.
  bool LoadScene(std::string_view path, std::string& error);
  GameObject* Find(std::string_view path) { return GetScene().Find(path); }
  void Run(int frames) { runtime.Run(frames, kStep); }
  void RunSeconds(float seconds) { runtime.Run(static_cast<int>(seconds / kStep + 0.5f), kStep); }
};

GameObject& MakeBox(Scene& scene, const std::string& name, const glm::vec3& position, const glm::vec3& size);

// Records the physics callbacks its object receives, as "Enter:Other", "Exit:Other", "Hit:Other".
class ContactRecorder : public Behaviour {
  SH_CLASS(ContactRecorder, Behaviour)

 public:
  std::vector<std::string> events;
  int collisionEnters = 0;
  int triggerStays = 0;
  int Count(const std::string& event) const;

 protected:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;
};

}  // namespace sh::test
