#pragma once
// The root of every described class. A described class names itself once with SH_CLASS in its
// body and lists its fields and remote-callable methods in its Describe function (SH_DESCRIBE):
//
//   class Door : public sh::Behaviour {
//     SH_CLASS(Door, sh::Behaviour)          // leaves what follows it public
//     float speed = 1.f;                     // authored
//     sh::Ref<SoundBoard> sounds;            // [Inject]
//     void SyncOpen(int actor);              // remote-callable
//   };
//   SH_DESCRIBE(Door) {                      // in door.cpp
//     SH_FIELD(speed);
//     SH_INJECT(sounds);
//     SH_METHOD(SyncOpen);
//   }
//
// A class without a description of its own would pass for its base when it is loaded, copied or
// spawned, so the engine refuses such component classes at compile time (see SelfDescribed).

#include <type_traits>

namespace sh {

class ClassDescription;
template <typename T>
class ClassBuilder;

class Reflected {
 public:
  using DescribedClass = Reflected;
  virtual ~Reflected() = default;
  // The description of the object's run-time class.
  virtual const ClassDescription& GetClass() const { return StaticClass(); }
  static const ClassDescription& StaticClass();
};

// T names itself with SH_CLASS, SH_CLASS_INLINE or SH_RECORD (a class that only inherits its base's
// macro does not).
template <typename T>
concept SelfDescribed = requires { typename T::DescribedClass; } && std::is_same_v<typename T::DescribedClass, T>;

}  // namespace sh

// What a static_assert on SelfDescribed says.
#define SH_OWN_DESCRIPTION_NEEDED_ \
  "this class has no description of its own: put SH_CLASS(ThisClass, BaseClass) in its body"

// The shared part of the class macros; `Super` names the base class.
#define SH_CLASS_HEAD_(ThisClass, BaseClass)                                        \
 public:                                                                            \
  using DescribedClass [[maybe_unused]] = ThisClass;                                \
  using Super [[maybe_unused]] = BaseClass;                                         \
  const ::sh::ClassDescription& GetClass() const override { return StaticClass(); }

// In the body of a described class, with SH_DESCRIBE(ThisClass) in one .cpp file. What follows the
// macro is public.
#define SH_CLASS(ThisClass, BaseClass)                    \
  SH_CLASS_HEAD_(ThisClass, BaseClass)                    \
  static const ::sh::ClassDescription& StaticClass();     \
  static void Describe(::sh::ClassBuilder<ThisClass>& d); \
                                                          \
 public:

// The same with the description defined in the body, for classes that live in one source file (a
// test's helpers, classes local to a function). Fields, if any, go in an in-class
//   static void Describe(sh::ClassBuilder<ThisClass>& d) { SH_FIELD(speed); }
// What follows the macro is public.
#define SH_CLASS_INLINE(ThisClass, BaseClass)                                                     \
  SH_CLASS_HEAD_(ThisClass, BaseClass)                                                            \
  static const ::sh::ClassDescription& StaticClass() {                                            \
    static const ::sh::ClassDescription description = ::sh::BuildClass<ThisClass>(#ThisClass);   \
    return description;                                                                           \
  }                                                                                               \
                                                                                                  \
 public:

// In the body of a described value record (no base, no virtual functions). What follows is public.
#define SH_RECORD(ThisRecord)                              \
 public:                                                   \
  using DescribedClass = ThisRecord;                       \
  static const ::sh::ClassDescription& StaticClass();      \
  static void Describe(::sh::ClassBuilder<ThisRecord>& d); \
                                                           \
 public:

// In one .cpp file: defines the description, then opens the body of Describe(d).
#define SH_DESCRIBE(ThisClass)                                                                  \
  const ::sh::ClassDescription& ThisClass::StaticClass() {                                      \
    static const ::sh::ClassDescription description = ::sh::BuildClass<ThisClass>(#ThisClass); \
    return description;                                                                         \
  }                                                                                             \
  void ThisClass::Describe([[maybe_unused]] ::sh::ClassBuilder<ThisClass>& d)

// Inside Describe(d): a member described under its own name, written once.
//   SH_FIELD(speed)         an authored field        (d.Field("speed", &Door::speed))
//   SH_INJECT(sounds)       an [Inject] field        (d.Inject("sounds", &Door::sounds))
//   SH_METHOD(SyncOpen)     a remote-callable method (d.Method("SyncOpen", &Door::SyncOpen))
//   SH_HOST_METHOD(Kill)    one that runs only when the host sent it
// A member whose described name differs from its C++ name uses d.Field("name", &X::member_).
#define SH_MEMBER_OF_D_(member) &std::remove_reference_t<decltype(d)>::Class::member
#define SH_FIELD(member) d.Field(#member, SH_MEMBER_OF_D_(member))
#define SH_INJECT(member) d.Inject(#member, SH_MEMBER_OF_D_(member))
#define SH_METHOD(member) d.Method(#member, SH_MEMBER_OF_D_(member))
#define SH_HOST_METHOD(member) d.HostMethod(#member, SH_MEMBER_OF_D_(member))
