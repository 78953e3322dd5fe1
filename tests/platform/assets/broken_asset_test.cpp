// Broken authored data: every failure names the file, the object path and the field, and leaves
// nothing half-built behind.
#include <gtest/gtest.h>

#include "platform/assets/asset_store.h"
#include "platform/assets/test_classes.h"
#include "platform/prefs/temp_folder.h"

namespace sh {
namespace {

// One row of the table that Cases() builds. The first test gives each row its own folder, runtime
// and store, so no row can lean on another's files or loaded assets.
struct Case {
  const char* what;
  // Written verbatim, so the text may be broken JSON or no JSON at all. Several files are listed
  // when the fault appears only between them, as with two prefabs that contain each other.
  std::vector<std::pair<std::string, std::string>> files;  // path under assets/ -> text
  // Has no file extension: "Prefabs/Bad" stands for assets/Prefabs/Bad.json and "Sounds/Click" for
  // a .wav file.
  std::string load;                                        // asset path to load
  // Matched as substrings, so a row may quote just the field and the reason, or pin two separate
  // parts of one long message.
  std::vector<std::string> fragments;                      // each must be in the error
};

// Pastes `root` in unparsed. The envelope around it is well formed, so the fault of a row lies in
// the object text.
std::string Prefab(const std::string& root) {
  return R"({"kind": "prefab", "root": )" + root + "}";
}

// An object named `name` with `levels` levels of children named "n" below it and `innermost` as the
// deepest child, built as text without recursion (deeper than a stack would like).
std::string Nested(const std::string& name, int levels, const std::string& innermost = "") {
  // Every level opens an object and its "children" array, and the second loop closes as many.
  // Nested("A", 1) gives {"name": "A", "children": [{"name": "n", "children": []}]}. The root
  // counts as a level too, so the tree is `levels` + 1 objects deep before `innermost` is added.
  std::string text = R"({"name": ")" + name + R"(", "children": [)";
  for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
  // Goes straight inside the deepest array, so it may be empty, one object or several separated by
  // commas; the Edge prefab below passes two instances this way.
  text += innermost;
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

// The path of an object that Nested("Bad", ...) builds, counted in steps below the root: 0 gives
// "Bad" and 2 gives "Bad/n/n". PathOfDepth(255) is therefore the object on level 256, the deepest
// one allowed.
std::string PathOfDepth(int levels) {
  std::string path = "Bad";
  for (int i = 0; i < levels; ++i) path += "/n";
  return path;
}

// Prefab objects that must fail to load have a root whose name starts with "Bad". A new row has to
// keep to that, since the first test looks for leftovers by this prefix.
std::vector<Case> Cases() {
  const std::string ghost = Prefab(R"({"name": "Ghost"})");
  // Carries TestHouse on its root, which lets overrides address it as "#TestHouse": the part
  // before # is the object path inside the instance, and an empty one means the instance's root.
  const std::string house = Prefab(R"({"name": "House", "components": [{"class": "TestHouse"}]})");
  // Must load as a proper TestProfile; otherwise the row that overrides `profiles` twice would
  // fail on the reference and not on the repeated field.
  const std::string profile =
      R"({"kind": "record", "class": "TestProfile", "fields": {"ghostName": "Shade"}})";
  // Nested("Bad", 256) is 257 levels deep, and the error names level 256, the parent whose child
  // is one too many; 10000 levels must give that same path. Tall is 200 deep and hangs below 57
  // levels of Bad, which again makes 257. In these paths "(instance)" takes the place of a root
  // name when the nested prefab could not be loaded; once it loads, its own name shows, as in
  // 'Bad/Ghost'.
  return {
      {"bad JSON",
       {{"Prefabs/Bad.json", R"({"kind": "prefab", )"}},
       "Prefabs/Bad",
       {"assets/Prefabs/Bad.json: not valid JSON"}},
      {"unknown component",
       {{"Prefabs/Bad.json",
         Prefab(R"({"name": "Bad", "children": [{"name": "Child", "components": [{"class": "Nope"}]}]})")}},
       "Prefabs/Bad",
       {"assets/Prefabs/Bad.json: object 'Bad/Child', component Nope: unknown component class 'Nope'"}},
      {"field of the wrong type",
       {{"Prefabs/Bad.json",
         Prefab(R"({"name": "Bad", "components": [{"class": "TestDoor", "fields": {"id": "seven"}}]})")}},
       "Prefabs/Bad",
       {"assets/Prefabs/Bad.json: object 'Bad', component TestDoor, field 'id': expected a whole number, got "
        "string"}},
      {"unknown field",
       {{"Prefabs/Bad.json",
         Prefab(R"({"name": "Bad", "components": [{"class": "TestDoor", "fields": {"idd": 1}}]})")}},
       "Prefabs/Bad",
       {"assets/Prefabs/Bad.json: object 'Bad', component TestDoor, field 'idd': unknown field 'idd' of "
        "TestDoor"}},
      {"dangling reference",
       {{"Prefabs/Bad.json",
         Prefab(
             R"({"name": "Bad", "components": [{"class": "TestDoor", "fields": {"hinge": "Bad/Missing"}}]})")}},
       "Prefabs/Bad",
       {"assets/Prefabs/Bad.json: object 'Bad', component TestDoor, field 'hinge': no object at "
        "'Bad/Missing' in this file"}},
      {"reference of the wrong class",
       {{"Prefabs/Bad.json",
         Prefab(
             R"({"name": "Bad", "components": [{"class": "TestDoor", "fields": {"lamp": "Bad#TestDoor"}}]})")}},
       "Prefabs/Bad",
       {"field 'lamp': 'Bad#TestDoor' is a TestDoor, not a TestLight"}},
      {"reference to an object without the component",
       {{"Prefabs/Bad.json",
         Prefab(R"({"name": "Bad", "components": [{"class": "TestDoor", "fields": {"lamp": "Bad"}}]})")}},
       "Prefabs/Bad",
       {"field 'lamp': 'Bad' has no TestLight component"}},
      {"ambiguous path",
       {{"Prefabs/Bad.json",
         Prefab(R"({"name": "Bad", "components": [{"class": "TestDoor", "fields": {"hinge": "Bad/Twin"}}],
                    "children": [{"name": "Twin"}, {"name": "Twin"}]})")}},
       "Prefabs/Bad",
       {"field 'hinge': 'Bad/Twin' names more than one object in this file"}},
      {"missing nested prefab",
       {{"Prefabs/Bad.json", Prefab(R"({"name": "Bad", "children": [{"instance": "Prefabs/Nowhere"}]})")}},
       "Prefabs/Bad",
       {"assets/Prefabs/Bad.json: object 'Bad/(instance)': instance of 'Prefabs/Nowhere': no asset "
        "\"Prefabs/Nowhere\""}},
      {"prefab inside itself",
       {{"Prefabs/Loop.json", Prefab(R"({"name": "Bad", "children": [{"instance": "Prefabs/Loop"}]})")}},
       "Prefabs/Loop",
       {"\"Prefabs/Loop\" contains itself (Prefabs/Loop -> Prefabs/Loop)"}},
      {"prefabs inside each other",
       {{"Prefabs/A.json", Prefab(R"({"name": "BadA", "children": [{"instance": "Prefabs/B"}]})")},
        {"Prefabs/B.json", Prefab(R"({"name": "BadB", "children": [{"instance": "Prefabs/A"}]})")}},
       "Prefabs/A",
       {"assets/Prefabs/A.json: object 'BadA/(instance)': instance of 'Prefabs/B': assets/Prefabs/B.json",
        "(Prefabs/A -> Prefabs/B -> Prefabs/A)"}},
      {"override of a missing object",
       {{"Prefabs/Ghost.json", ghost},
        {"Prefabs/Bad.json", Prefab(R"({"name": "Bad", "children": [{"instance": "Prefabs/Ghost",
                    "overrides": [{"target": "Nope#TestLight", "fields": {}}]}]})")}},
       "Prefabs/Bad",
       {"object 'Bad/Ghost': override target 'Nope#TestLight': no object 'Nope' in the instance"}},
      {"missing asset behind a reference",
       {{"Prefabs/Bad.json",
         Prefab(
             R"({"name": "Bad", "components": [{"class": "TestHouse", "fields": {"ghostPrefab": {"asset": "Prefabs/None"}}}]})")}},
       "Prefabs/Bad",
       {"object 'Bad', component TestHouse, field 'ghostPrefab': asset 'Prefabs/None': no asset "
        "\"Prefabs/None\""}},
      {"asset of the wrong kind behind a reference",
       {{"Prefabs/Ghost.json", ghost},
        {"Prefabs/Bad.json",
         Prefab(
             R"({"name": "Bad", "components": [{"class": "TestHouse", "fields": {"profiles": ["Prefabs/Ghost"]}}]})")}},
       "Prefabs/Bad",
       {"field 'profiles': asset 'Prefabs/Ghost': Prefabs/Ghost is a GameObject, not a TestProfile"}},
      {"record with a bad list element",
       {{"GhostProfiles/Bad.json",
         R"({"kind": "record", "class": "TestProfile", "fields": {"evidence": [1, "x"]}})"}},
       "GhostProfiles/Bad",
       {"assets/GhostProfiles/Bad.json: record TestProfile, field 'evidence[1]': expected a whole number, "
        "got string"}},
      {"record of an unknown class",
       {{"GhostProfiles/Bad.json", R"({"kind": "record", "class": "Nope", "fields": {}})"}},
       "GhostProfiles/Bad",
       {"assets/GhostProfiles/Bad.json: unknown record class 'Nope'"}},
      {"record of a component class",
       {{"GhostProfiles/Bad.json", R"({"kind": "record", "class": "TestLight"})"}},
       "GhostProfiles/Bad",
       {"record TestLight: components and objects belong in prefabs"}},
      {"misspelt member",
       {{"Prefabs/Bad.json", Prefab(R"({"name": "Bad", "colour": "red"})")}},
       "Prefabs/Bad",
       {"assets/Prefabs/Bad.json: object 'Bad': unknown member 'colour'"}},
      {"unknown kind", {{"Prefabs/Bad.json", R"({"kind": "prefabb"})"}}, "Prefabs/Bad", {"'kind' must be"}},
      {"transform as a component",
       {{"Prefabs/Bad.json", Prefab(R"({"name": "Bad", "components": [{"class": "Transform"}]})")}},
       "Prefabs/Bad",
       {"component Transform: the transform is given by 'transform'"}},
      {"short vector",
       {{"Prefabs/Bad.json", Prefab(R"({"name": "Bad", "transform": {"position": [1, 2]}})")}},
       "Prefabs/Bad",
       {"object 'Bad': transform 'position' must be 3 numbers"}},
      {"no loader for the file kind",
       {{"Sounds/Click.wav", "RIFF"}},
       "Sounds/Click",
       {"assets/Sounds/Click.wav: no loader for \".wav\" files"}},
      // A second read of a list would reallocate it under the references waiting from the first.
      {"one list of references overridden twice",
       {{"Prefabs/House.json", house},
        {"GhostProfiles/Shade.json", profile},
        {"Prefabs/Bad.json",
         Prefab(R"({"name": "Bad", "children": [{"instance": "Prefabs/House", "overrides": [
            {"target": "#TestHouse", "fields": {"profiles": ["GhostProfiles/Shade"]}},
            {"target": "#TestHouse", "fields": {"profiles": ["GhostProfiles/Shade", "GhostProfiles/Shade",
                                                             "GhostProfiles/Shade"]}}]}]})")}},
       "Prefabs/Bad",
       {"assets/Prefabs/Bad.json: object 'Bad/House', component TestHouse, field 'profiles': the field is "
        "set "
        "more than once for this component"}},
      {"one number overridden twice",
       {{"Prefabs/House.json", Prefab(R"({"name": "House", "children": [{"name": "Lamp", "components": [
            {"class": "TestLight"}]}]})")},
        {"Prefabs/Bad.json",
         Prefab(R"({"name": "Bad", "children": [{"instance": "Prefabs/House", "overrides": [
            {"target": "Lamp#TestLight", "fields": {"intensity": 2}},
            {"target": "Lamp#TestLight", "fields": {"color": [1, 0, 0], "intensity": 3}}]}]})")}},
       "Prefabs/Bad",
       {"object 'Bad/House/Lamp', component TestLight, field 'intensity': the field is set more than once"}},
      {"objects nested one level too deep",
       {{"Prefabs/Bad.json", Prefab(Nested("Bad", 256))}},
       "Prefabs/Bad",
       {"assets/Prefabs/Bad.json: object '" + PathOfDepth(255) + "': objects nest deeper than 256 levels"}},
      {"objects nested ten thousand deep",
       {{"Prefabs/Bad.json", Prefab(Nested("Bad", 10000))}},
       "Prefabs/Bad",
       {"object '" + PathOfDepth(255) + "': objects nest deeper than 256 levels"}},
      {"an instance that takes the tree too deep",
       {{"Prefabs/Tall.json", Prefab(Nested("Tall", 199))},
        {"Prefabs/Bad.json", Prefab(Nested("Bad", 56, R"({"instance": "Prefabs/Tall"})"))}},
       "Prefabs/Bad",
       {"object '" + PathOfDepth(56) +
        "/(instance)': instance of 'Prefabs/Tall': objects nest deeper than 256 "
        "levels"}},
      {"a number beyond float",
       {{"Prefabs/Bad.json",
         Prefab(
             R"({"name": "Bad", "components": [{"class": "TestLight", "fields": {"intensity": 1e39}}]})")}},
       "Prefabs/Bad",
       {"object 'Bad', component TestLight, field 'intensity': number 1e+39 is out of range"}},
      {"a vector element beyond float",
       {{"Prefabs/Bad.json",
         Prefab(
             R"({"name": "Bad", "components": [{"class": "TestLight", "fields": {"color": [1, -1e300, 0]}}]})")}},
       "Prefabs/Bad",
       {"field 'color': number -1e+300 is out of range"}},
      {"a transform beyond float",
       {{"Prefabs/Bad.json", Prefab(R"({"name": "Bad", "transform": {"scale": [1, 1, 4e38]}})")}},
       "Prefabs/Bad",
       {"object 'Bad': transform 'scale': number 4e+38 is out of range"}},
      {"a scene loaded as an asset",
       {{"Scenes/Hall.json", R"({"kind": "scene", "objects": []})"}},
       "Scenes/Hall",
       {"a scene is loaded by the scene manager"}},
  };
}

TEST(BrokenAssets, ErrorsNameFileObjectAndFieldAndLeaveNothingBehind) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    // The locals below are destroyed in reverse order: the store first, then the log capture, then
    // the runtime they are both built on, and the folder last. Keep that order when adding to
    // them.
    test::TempFolder dir;
    for (const auto& [path, text] : c.files) test::WriteFile(dir.Path() / "assets" / path, text);
    Runtime runtime("broken");
    test::RegisterTestClasses(runtime);
    LogCapture capture(runtime.Log());
    AssetStore store(runtime, dir.Path() / "assets");

    std::string error;
    EXPECT_EQ(store.Load(c.load, &error), nullptr);
    for (const std::string& fragment : c.fragments)
      EXPECT_NE(error.find(fragment), std::string::npos) << error;
    // The log must hold the same text the caller got, under the prefix "Assets: ", so the two
    // cannot drift apart.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Assets: " + error));
    // Searches by name because sound prefabs loaded on the way, such as Ghost or House, may stay
    // as templates. Where two prefabs contain each other both roots are covered, as BadA and BadB
    // share the prefix.
    for (GameObject* g : store.Templates().AllObjects()) {
      EXPECT_FALSE(g->Name().starts_with("Bad")) << g->Name() << " survived a failed load";
    }
    // A second attempt fails the same way (nothing half-loaded is taken for the asset).
    std::string again;
    // A separate string keeps the first message for the comparison below.
    EXPECT_EQ(store.Load(c.load, &again), nullptr);
    EXPECT_EQ(again, error);
  }
}

// The other side of those limits: what sits right at them loads.
TEST(BrokenAssets, DataRightAtTheLimitsLoads) {
  test::TempFolder dir;
  const auto assets = dir.Path() / "assets";
  test::WriteFile(assets / "Prefabs/Tall.json", Prefab(Nested("Tall", 199)));
  // One root and 255 children make 256 levels, one fewer than the refused row. Deep tries the
  // limit within one file, Edge across a prefab boundary.
  test::WriteFile(assets / "Prefabs/Deep.json", Prefab(Nested("Deep", 255)));
  test::WriteFile(assets / "Prefabs/Lamp.json",
                  Prefab(R"({"name": "Lamp", "components": [{"class": "TestLight"}]})"));
  // Edge has 1 + 55 = 56 levels of its own, and the 200 of Tall below them end exactly on 256. The
  // Lamp instance beside it holds numbers near the top of the float range: 3.4e38 still fits where
  // 4e38 is refused. Its two overrides hit one component but different fields, which is allowed;
  // repeating a field is the error.
  test::WriteFile(assets / "Prefabs/Edge.json",
                  Prefab(Nested("Edge", 55, R"({"instance": "Prefabs/Tall"}, {"instance": "Prefabs/Lamp",
                      "transform": {"position": [3.4e38, 0, -3.4e38]}, "overrides": [
                      {"target": "#TestLight", "fields": {"intensity": 3.4e38}},
                      {"target": "#TestLight", "fields": {"color": [0, 1, 0]}}]})")));
  Runtime runtime("limits");
  test::RegisterTestClasses(runtime);
  LogCapture capture(runtime.Log());
  AssetStore store(runtime, assets);

  std::string error;
  const GameObject* deep = store.Load<GameObject>("Prefabs/Deep", &error);
  ASSERT_NE(deep, nullptr) << error;
  // Find takes a path relative to the transform it is called on, so the root name has to go:
  // substr(4) cuts "Bad/" and leaves 255 times "n" joined by slashes. That the real root is called
  // Deep makes no difference.
  EXPECT_NE(deep->GetTransform().Find(PathOfDepth(255).substr(4)), nullptr) << "all 256 levels are there";

  const GameObject* edge = store.Load<GameObject>("Prefabs/Edge", &error);
  ASSERT_NE(edge, nullptr) << error;
  const std::string inner = PathOfDepth(55).substr(4);
  // Here only "Bad" is cut, since the slash has to join Tall to its first child. The path runs
  // through 55 + 1 + 199 objects below the root, which ends on level 256.
  EXPECT_NE(edge->GetTransform().Find(inner + "/Tall" + PathOfDepth(199).substr(3)), nullptr);
  const Transform* lamp = edge->GetTransform().Find(inner + "/Lamp");
  ASSERT_NE(lamp, nullptr);
  // The position was given on the instance and not in Lamp.json, so this also shows that an
  // instance's transform reaches the root of the nested prefab.
  EXPECT_EQ(lamp->LocalPosition(), glm::vec3(3.4e38f, 0, -3.4e38f));
  const auto* light = lamp->GetGameObject().GetComponent<test::TestLight>();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->intensity, 3.4e38f) << "overrides of different fields of one component both apply";
  EXPECT_EQ(light->color, glm::vec3(0, 1, 0));
}

}  // namespace
}  // namespace sh
