#pragma once
// The root of every described class. A described class names itself once with SH_CLASS in its
// body and lists its fields and remote-callable methods in its Describe function (SH_DESCRIBE).

namespace sh {

class ClassDescription;
template <typename T>
class ClassBuilder;

class Reflected {
 public:
  virtual ~Reflected() = default;
  // The description of the object's run-time class.
  virtual const ClassDescription& GetClass() const { return StaticClass(); }
  static const ClassDescription& StaticClass();
};

}  // namespace sh

// In the body of a described class. `Super` names the base class.
#define SH_CLASS(ThisClass, BaseClass)                                              \
 public:                                                                            \
  using Super = BaseClass;                                                          \
  static const ::sh::ClassDescription& StaticClass();                               \
  const ::sh::ClassDescription& GetClass() const override { return StaticClass(); } \
  static void Describe(::sh::ClassBuilder<ThisClass>& d);                           \
                                                                                    \
 private:

// In the body of a described value record (no base, no virtual functions).
#define SH_RECORD(ThisRecord)                                \
 public:                                                     \
  static const ::sh::ClassDescription& StaticClass();        \
  static void Describe(::sh::ClassBuilder<ThisRecord>& d);   \
                                                             \
 private:

// In one .cpp file: defines the description, then opens the body of Describe(d).
#define SH_DESCRIBE(ThisClass)                                                              \
  const ::sh::ClassDescription& ThisClass::StaticClass() {                                  \
    static const ::sh::ClassDescription description = ::sh::BuildClass<ThisClass>(#ThisClass); \
    return description;                                                                     \
  }                                                                                         \
  void ThisClass::Describe([[maybe_unused]] ::sh::ClassBuilder<ThisClass>& d)
