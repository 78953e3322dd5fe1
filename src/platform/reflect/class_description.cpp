/*
 * Finds fields and methods along a class's chain of bases, and uses that to fill objects from JSON
 * and to copy their authored values. For an object, a lookup yields the field and the class that
 * declares it; that class's Cast gives the pointer the field's address is worked out from, and the
 * field's type then reads or copies the value. Value records skip the cast and use their own
 * address. A bad field ends a read with a FieldError, and fields read before it keep their new
 * values.
 */
#include "platform/reflect/class_description.h"

#include "platform/reflect/json.h"

namespace sh {

// Built on the first call, once even if threads race. Later calls return the same address, which
// IsA relies on.
const ClassDescription& Reflected::StaticClass() {
  static const ClassDescription description = ClassBuilder<Reflected>("Reflected").Finish();
  return description;
}

// "sh::Box<sh::Item>" gives "Box<sh::Item>": the head is "sh::Box", but the cut is made in the
// full name. The result is a view into the argument and lives no longer than its text.
std::string_view ShortClassName(std::string_view qualified) {
  // Template arguments may hold "::" too; look only before the first '<'.
  std::string_view head = qualified.substr(0, qualified.find('<'));
  auto colon = head.rfind("::");
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 2);
}

// Compares addresses, not names; a class counts as being itself.
bool ClassDescription::IsA(const ClassDescription& other) const {
  for (const ClassDescription* d = this; d; d = d->base_) {
    if (d == &other) return true;
  }
  return false;
}

// Searches `list` of this class, then of each base, for the first entry that `matches`.
template <typename Entry, typename List, typename Match>
const Entry* ClassDescription::FindInChain(List list, Match matches, const ClassDescription** declaring) const {
  // Starting at this class lets a derived entry hide a base's entry of the same name.
  for (const ClassDescription* d = this; d; d = d->base_) {
    for (const Entry& entry : d->*list) {
      if (!matches(entry)) continue;
      // The entry's address is relative to this class, so callers need it for Cast. It is left
      // untouched when nothing matches.
      if (declaring) *declaring = d;
      return &entry;
    }
  }
  return nullptr;
}

const FieldInfo* ClassDescription::FindField(std::string_view name,
                                             const ClassDescription** declaring) const {
  return FindInChain<FieldInfo>(&ClassDescription::fields_, [&](const FieldInfo& f) { return f.Name() == name; },
                                declaring);
}

const MethodInfo* ClassDescription::FindMethod(std::string_view name,
                                               const ClassDescription** declaring) const {
  return FindInChain<MethodInfo>(&ClassDescription::methods_,
                                 [&](const MethodInfo& m) { return m.Name() == name; }, declaring);
}

const MethodInfo* ClassDescription::FindMethod(const MethodKey& key,
                                               const ClassDescription** declaring) const {
  return FindInChain<MethodInfo>(&ClassDescription::methods_, [&](const MethodInfo& m) { return m.Key() == key; },
                                 declaring);
}

namespace {

void ReadOneField(const FieldInfo& field, void* self, const Json& value, ReadContext& context) {
  // This has to come before Type(), since an injected field has a null type pointer.
  if (field.Role() != FieldRole::Authored) {
    throw FieldError("field '" + field.Name() + "' is filled by injection, not authored");
  }
  try {
    field.Type().Read(field.Address(self), value, context);
  } catch (const FieldError& e) {
    // With nested records, each level passes its own field name on as the error travels outwards.
    throw e.Within(field.Name());
  }
}

}  // namespace

void ReadAuthoredFields(Reflected& object, const Json& json, ReadContext& context) {
  if (!json.is_object()) detail::ThrowExpected("an object of fields", json);
  for (auto it = json.begin(); it != json.end(); ++it)
    ReadAuthoredField(object, it.key(), it.value(), context);
}

const FieldInfo& ReadAuthoredField(Reflected& object, std::string_view name, const Json& value,
                                   ReadContext& context) {
  const ClassDescription& cls = object.GetClass();
  const ClassDescription* declaring = nullptr;
  const FieldInfo* field = cls.FindField(name, &declaring);
  if (!field) throw FieldError("unknown field '" + std::string(name) + "' of " + cls.Name());
  // Cast through the declaring class, not the object's own: a base part may lie at another address
  // within the object.
  ReadOneField(*field, declaring->Cast(object), value, context);
  return *field;
}

void CopyAuthoredFields(Reflected& dst, const Reflected& src, const CopyContext& context) {
  // The fields come from the class of dst, so src must have them too; the casts do not check it.
  dst.GetClass().ForEachField([&](const FieldInfo& field, const ClassDescription& declaring) {
    if (field.Role() != FieldRole::Authored) return;
    field.Type().Copy(field.Address(declaring.Cast(dst)),
                      field.Address(const_cast<void*>(declaring.Cast(src))), context);
  });
}

namespace detail {

void ReadRecord(const ClassDescription& description, void* self, const Json& json, ReadContext& context) {
  if (!json.is_object()) ThrowExpected("an object of fields", json);
  for (auto it = json.begin(); it != json.end(); ++it) {
    // The builder gives a record no base and no cast function, so this searches its own fields
    // only and self needs no adjusting.
    const FieldInfo* field = description.FindField(it.key());
    if (!field) throw FieldError("unknown field '" + it.key() + "' of " + description.Name());
    ReadOneField(*field, self, it.value(), context);
  }
}

void CopyRecord(const ClassDescription& description, void* dst, const void* src, const CopyContext& context) {
  for (const FieldInfo& field : description.OwnFields()) {
    // Injected fields have no type to copy with, so dst keeps what it holds there.
    if (field.Role() != FieldRole::Authored) continue;
    field.Type().Copy(field.Address(dst), field.Address(const_cast<void*>(src)), context);
  }
}

}  // namespace detail
}  // namespace sh
