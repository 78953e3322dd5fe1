// Class descriptions: authored fields read from data and copied, errors that name the field, and
// remote-callable methods checked against their arguments.

#include <cstdint>

#include <gtest/gtest.h>

#include "platform/reflect/class_description.h"
#include "platform/reflect/json.h"

namespace sh {
namespace {

// Takes its names from the EnumNames specialisation below, so data may spell the enumerators out.
enum class Evidence { EMF, Fingerprints, GhostOrb };
enum class Grip : std::uint8_t { Loose, Firm };  // no names: any number a byte holds
}  // namespace
// The unnamed namespace is closed around this because a template must be specialised in a
// namespace that encloses it.
template <>
struct EnumNames<Evidence> {
  // Position is the enumerator's number: index 2 is GhostOrb. A new enumerator needs its name at
  // the same place, and the length of the list also sets the accepted range, here 0 to 2.
  static constexpr std::array names{"EMF", "Fingerprints", "GhostOrb"};
};
namespace {

// A plain record held by value inside a component's list, not a Reflected class.
struct Slot {
  SH_RECORD(Slot)
 public:
  std::string item;
  int count = 0;
};
SH_DESCRIBE(Slot) {
  d.Field("item", &Slot::item).Field("count", &Slot::count);
}

class Tool : public Reflected {
  SH_CLASS(Tool, Reflected)
 public:
  std::string title;
  float weight = 1.f;
};
SH_DESCRIBE(Tool) {
  d.Field("title", &Tool::title).Field("weight", &Tool::weight);
}

// Carries one field of each kind the reader has to handle: a bool, a byte, a vector, an enum with
// names, one without, and a list of records.
class Thermometer : public Tool {
  SH_CLASS(Thermometer, Tool)
 public:
  bool celsius = true;
  unsigned char digits = 1;
  glm::vec3 offset{0.f};
  Evidence shows = Evidence::EMF;
  Grip grip = Grip::Loose;
  std::vector<Slot> slots;
  // Left out of the description, like `lastSender`, so neither is authored data. The methods write
  // here to show that they ran and with what.
  std::vector<std::string> calls;
  int lastSender = 0;

  void SyncReading(int value, std::string unit) { calls.push_back(std::to_string(value) + unit); }
  void Show(Evidence e, Grip g) {
    calls.push_back(std::to_string(static_cast<int>(e)) + "/" + std::to_string(static_cast<int>(g)));
  }
  // The CallInfo comes from the invocation and not from the argument list, so callers pass no
  // arguments for this method.
  void Reset(const CallInfo& call) {
    calls.push_back("reset");
    lastSender = call.senderActor;
  }
};
// The order of the Field calls is the order in which ForEachField visits them, which a test below
// checks.
SH_DESCRIBE(Thermometer) {
  d.Field("celsius", &Thermometer::celsius)
      .Field("digits", &Thermometer::digits)
      .Field("offset", &Thermometer::offset)
      .Field("shows", &Thermometer::shows)
      .Field("grip", &Thermometer::grip)
      .Field("slots", &Thermometer::slots)
      .Method("SyncReading", &Thermometer::SyncReading)
      .Method("Show", &Thermometer::Show)
      .HostMethod("Reset", &Thermometer::Reset);
}

// A context for data without references: whatever is asked for resolves to null at once.
class NoReferences final : public ReadContext {
 public:
  void ResolveReference(const Json&, const ClassDescription&,
                        std::function<void(Reflected*)> assign) override {
    assign(nullptr);
  }
};

TEST(ClassDescription, ChainsToTheBaseAndNamesItself) {
  const ClassDescription& d = Thermometer::StaticClass();
  EXPECT_EQ(d.Name(), "Thermometer");
  EXPECT_EQ(d.Base(), &Tool::StaticClass());
  EXPECT_TRUE(d.IsA(Tool::StaticClass()));
  EXPECT_FALSE(Tool::StaticClass().IsA(d));
  // Receives the class that declares the field, which for an inherited one is the base and not the
  // class that was asked.
  const ClassDescription* declaring = nullptr;
  ASSERT_NE(d.FindField("title", &declaring), nullptr);
  EXPECT_EQ(declaring, &Tool::StaticClass());
  std::vector<std::string> order;
  d.ForEachField([&](const FieldInfo& f, const ClassDescription&) { order.push_back(f.Name()); });
  // The base's fields come first, then the class's own in the order they were described.
  EXPECT_EQ(order, (std::vector<std::string>{"title", "weight", "celsius", "digits", "offset", "shows",
                                             "grip", "slots"}));
  EXPECT_TRUE(d.CanCreate());
  EXPECT_NE(dynamic_cast<Thermometer*>(d.Create().get()), nullptr);
}

// Described with the field macros: each member named once.
class Radio : public Tool {
  // No access label follows, yet the test uses these members from outside, so the macro leaves the
  // class in a public section.
  SH_CLASS_INLINE(Radio, Tool)
  int channel = 1;
  Thermometer* paired = nullptr;
  // Not described, so it does not count among the two own fields checked below.
  std::vector<int> tuned;
  void Tune(int to) { tuned.push_back(to); }
  // May name Mute, declared further down, because member function bodies are compiled as if they
  // stood after the whole class.
  static void Describe(ClassBuilder<Radio>& d) {
    SH_FIELD(channel);
    SH_INJECT(paired);
    SH_METHOD(Tune);
    SH_HOST_METHOD(Mute);
  }
  void Mute() { tuned.clear(); }
};

// A class of its own with nothing of its own to describe.
class PocketRadio : public Radio {
  SH_CLASS_INLINE(PocketRadio, Radio)
};

TEST(ClassDescription, FieldMacrosDescribeEachMemberUnderItsOwnName) {
  const ClassDescription& d = Radio::StaticClass();
  EXPECT_EQ(d.Name(), "Radio");
  EXPECT_EQ(d.Base(), &Tool::StaticClass());
  ASSERT_EQ(d.OwnFields().size(), 2u);
  EXPECT_EQ(d.OwnFields()[0].Name(), "channel");
  EXPECT_EQ(d.OwnFields()[0].Role(), FieldRole::Authored);
  EXPECT_EQ(d.OwnFields()[1].Name(), "paired");
  EXPECT_EQ(d.OwnFields()[1].Role(), FieldRole::Injected);
  // The injected type is the class pointed to, not the pointer type.
  EXPECT_EQ(d.OwnFields()[1].InjectedType(), std::type_index(typeid(Thermometer)));
  ASSERT_EQ(d.OwnMethods().size(), 2u);
  // Lookup by name and by member pointer must lead to the same MethodInfo.
  EXPECT_EQ(d.FindMethod("Tune"), d.FindMethod(MethodKey::Of(&Radio::Tune)));
  EXPECT_FALSE(d.FindMethod("Tune")->IsHostAuthority());
  ASSERT_NE(d.FindMethod("Mute"), nullptr);
  EXPECT_TRUE(d.FindMethod("Mute")->IsHostAuthority());
  Radio radio;
  const std::vector<Value> args = {Value(std::int32_t{5})};
  // Invoke takes an untyped target, so the object goes through the description's own Cast first.
  EXPECT_TRUE(d.FindMethod("Tune")->Invoke(d.Cast(radio), args, CallInfo{}));
  EXPECT_EQ(radio.tuned, std::vector<int>{5});

  const ClassDescription& pocket = PocketRadio::StaticClass();
  EXPECT_EQ(pocket.Name(), "PocketRadio");
  EXPECT_EQ(pocket.Base(), &d);
  EXPECT_TRUE(pocket.OwnFields().empty()) << "its base's fields are not its own";
  // The same FieldInfo object as the base's, not a copy of it.
  EXPECT_EQ(pocket.FindField("channel"), &d.OwnFields()[0]);
  PocketRadio made;
  // Asked through a Reflected reference, so the answer has to come from the object's real class.
  EXPECT_EQ(&static_cast<Reflected&>(made).GetClass(), &pocket);
  EXPECT_NE(dynamic_cast<PocketRadio*>(pocket.Create().get()), nullptr);
}

TEST(ClassDescription, ReadsAuthoredFieldsIncludingInheritedRecordsAndEnums) {
  Thermometer t;
  NoReferences refs;
  // The grip of 255 matches no enumerator. It is accepted because Grip has no names and the number
  // fits its byte.
  const Json json = Json::parse(R"({"title": "Thermo", "weight": 0.5, "celsius": false, "digits": 2,
      "offset": [1, 2, 3], "shows": "GhostOrb", "grip": 255, "slots": [{"item": "Salt", "count": 3}]})");
  ReadAuthoredFields(t, json, refs);
  EXPECT_EQ(t.title, "Thermo");
  EXPECT_EQ(t.weight, 0.5f);
  EXPECT_FALSE(t.celsius);
  EXPECT_EQ(t.digits, 2);
  EXPECT_EQ(t.offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(t.shows, Evidence::GhostOrb);
  EXPECT_EQ(static_cast<int>(t.grip), 255);
  ASSERT_EQ(t.slots.size(), 1u);
  EXPECT_EQ(t.slots[0].item, "Salt");

  Thermometer copy;
  // Hands back the same object for each reference, since nothing is being cloned along with the
  // copy.
  struct Identity final : CopyContext {
    Reflected* Remap(Reflected* o) const override { return o; }
  } identity;
  // Start from a default Thermometer, so the values checked below can only have come from `t`, the
  // inherited title included.
  CopyAuthoredFields(copy, t, identity);
  EXPECT_EQ(copy.title, "Thermo");
  EXPECT_EQ(copy.slots[0].count, 3);
  EXPECT_EQ(copy.shows, Evidence::GhostOrb);
}

TEST(ClassDescription, BadDataNamesTheFieldAndTheProblem) {
  struct Case {
    const char* json;
    const char* path;
    const char* problemFragment;
  };
  // The numbers sit just outside what the field can hold: 300 and 256 exceed a byte's 255, and
  // 1e39 and -3.5e38 exceed a float's limit of about 3.4e38. 4294967296 is 2^32, which would turn
  // into 0, a valid EMF, if it were cut to 32 bits before the check. A path reaches into lists, as
  // in slots[1].count.
  const Case cases[] = {
      {R"({"weight": "heavy"})", "weight", "expected a number"},
      {R"({"digits": 300})", "digits", "out of range"},
      {R"({"digits": 1.5})", "digits", "expected a whole number"},
      {R"({"offset": [1, 2]})", "offset", ""},
      {R"({"shows": "Banshee"})", "shows", "unknown enumerator"},
      {R"({"shows": 3})", "shows", "no enumerator has the number 3"},
      {R"({"shows": -1})", "shows", "no enumerator has the number -1"},
      {R"({"shows": 4294967296})", "shows", "out of range"},
      {R"({"grip": 256})", "grip", "number 256 is out of range"},
      {R"({"grip": -1})", "grip", "number -1 is out of range"},
      {R"({"weight": 1e39})", "weight", "number 1e+39 is out of range"},
      {R"({"weight": -3.5e38})", "weight", "out of range"},
      {R"({"offset": [0, 1e39, 0]})", "offset", "number 1e+39 is out of range"},
      {R"({"slots": [{"item": "Salt"}, {"count": "x"}]})", "slots[1].count", "expected a whole number"},
      {R"({"colour": 3})", "", "unknown field 'colour' of Thermometer"},
  };
  for (const Case& c : cases) {
    // A new object for each case, since a failed read may leave earlier fields already set.
    Thermometer t;
    NoReferences refs;
    try {
      ReadAuthoredFields(t, Json::parse(c.json), refs);
      // Reached only when nothing was thrown, which is the failure here.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const FieldError& e) {
      EXPECT_EQ(e.Path(), c.path) << c.json;
      // An empty fragment is found in any text, so the short offset list is checked by its path
      // alone.
      EXPECT_NE(e.Problem().find(c.problemFragment), std::string::npos) << e.Problem();
    }
  }
}

TEST(MethodInfo, InvokesByDescribedNameOnlyWithFittingArguments) {
  Thermometer t;
  const ClassDescription& d = t.GetClass();
  const MethodInfo* sync = d.FindMethod("SyncReading");
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(d.FindMethod(MethodKey::Of(&Thermometer::SyncReading)), sync);
  EXPECT_FALSE(sync->IsHostAuthority());

  const std::vector<Value> good = {Value(12), Value(std::string("C"))};
  EXPECT_TRUE(sync->Invoke(&t, good, CallInfo{2}));
  const std::vector<Value> missing = {Value(12)};
  EXPECT_FALSE(sync->Invoke(&t, missing, CallInfo{2}));
  // A float is refused where an int is expected, even though C++ itself would convert it.
  const std::vector<Value> wrongKind = {Value(1.5f), Value(std::string("C"))};
  EXPECT_FALSE(sync->Invoke(&t, wrongKind, CallInfo{2}));
  // One entry after three calls: the two refused ones never reached the method.
  EXPECT_EQ(t.calls, (std::vector<std::string>{"12C"}));
  EXPECT_NE(sync->Mismatch(missing).find("SyncReading expects"), std::string::npos);

  // Enums arrive as ints: only numbers the receiving enum can hold get through to the method.
  const MethodInfo* show = d.FindMethod("Show");
  ASSERT_NE(show, nullptr);
  struct Call {
    std::int32_t evidence, grip;
    bool runs;
    const char* mismatch;
  };
  // Evidence accepts 0 to 2, from its list of names, and Grip 0 to 255, from its underlying byte.
  // The messages count arguments from 1.
  const Call calls[] = {
      {2, 255, true, ""},
      {0, 0, true, ""},
      {3, 0, false, "Show argument 1 must be from 0 to 2, got 3"},
      {-1, 0, false, "Show argument 1 must be from 0 to 2, got -1"},
      {1, 256, false, "Show argument 2 must be from 0 to 255, got 256"},
      {1, -5, false, "Show argument 2 must be from 0 to 255, got -5"},
  };
  // Drops the "12C" of the earlier call, so `calls` can be compared whole with `ran`.
  t.calls.clear();
  std::vector<std::string> ran;
  for (const Call& c : calls) {
    const std::vector<Value> args = {Value(c.evidence), Value(c.grip)};
    // Accepts and Invoke must agree, so a caller can check arguments without running the method.
    EXPECT_EQ(show->Accepts(args), c.runs) << c.evidence << "/" << c.grip;
    EXPECT_EQ(show->Invoke(&t, args, CallInfo{1}), c.runs) << c.evidence << "/" << c.grip;
    if (c.runs) {
      ran.push_back(std::to_string(c.evidence) + "/" + std::to_string(c.grip));
    } else {
      EXPECT_EQ(show->Mismatch(args), c.mismatch);
    }
  }
  EXPECT_EQ(t.calls, ran);

  const MethodInfo* reset = d.FindMethod("Reset");
  ASSERT_NE(reset, nullptr);
  EXPECT_TRUE(reset->IsHostAuthority());
  EXPECT_TRUE(reset->Parameters().empty()) << "the sender is not a wire argument";
  // The 3 travels in the CallInfo and arrives as `senderActor`.
  EXPECT_TRUE(reset->Invoke(&t, {}, CallInfo{3}));
  EXPECT_EQ(t.lastSender, 3);
}

}  // namespace
}  // namespace sh
