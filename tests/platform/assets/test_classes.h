/*
 * Provides assets, a record and components whose fields range over numbers, text, lists, vectors
 * and references, so that tests can check how such values come out of asset files. A test
 * registers the classes with its runtime before it loads a file that names them. Lights count
 * their hooks per runtime, and doors note what they saw on waking.
 */
#pragma once
// Small described classes that the asset fixtures (tests/fixtures/data/assets) are written against.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"

namespace sh::test {

class TestProfile : public Object {
  SH_CLASS(TestProfile, Object)
 public:
  std::string ghostName;
  int fear = 0;
  std::vector<int> evidence;
};

struct TestLightingSet {
  SH_RECORD(TestLightingSet)
 public:
  std::string label;
  float ambient = 1.0f;
  std::vector<glm::vec3> probes;
};

// Counts its hooks in the runtime's globals, so tests see hooks of objects that are gone.
struct HookCounts {
  int awakes = 0;
  int destroys = 0;
};

class TestLight : public Behaviour {
  SH_CLASS(TestLight, Behaviour)
 public:
  float intensity = 1.0f;
  glm::vec3 color{1.0f};

 protected:
  void Awake() override { ++GetRuntime().Global<HookCounts>().awakes; }
  void OnDestroy() override { ++GetRuntime().Global<HookCounts>().destroys; }
};

class TestDoor : public Behaviour {
  SH_CLASS(TestDoor, Behaviour)
 public:
  int id = 0;
  Ref<Transform> hinge;
  Ref<TestLight> lamp;
  Ref<GameObject> self;
  bool awakeSawLamp = false;

 protected:
  // Stays false if the door wakes before its lamp reference is filled in, so tests can check that
  // order.
  void Awake() override { awakeSawLamp = lamp.Get() != nullptr; }
};

class TestHouse : public Behaviour {
  SH_CLASS(TestHouse, Behaviour)
 public:
  Ref<TestDoor> frontDoor;
  Ref<TestLight> kitchenLamp;
  Ref<GameObject> hall;
  Ref<GameObject> ghostPrefab;
  std::vector<Ref<TestProfile>> profiles;
};

// Must run before any fixture is loaded into this runtime. TestLightingSet is a record, not an
// Object class, and is not registered here.
inline void RegisterTestClasses(Runtime& runtime) {
  ClassRegistry& classes = runtime.Classes();
  classes.Register<TestProfile>();
  classes.Register<TestLight>();
  classes.Register<TestDoor>();
  classes.Register<TestHouse>();
}

inline std::filesystem::path FixtureAssets() {
  return std::filesystem::path(SH_SOURCE_DIR) / "tests/fixtures/data/assets";
}

}  // namespace sh::test
