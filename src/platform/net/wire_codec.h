#pragma once
// Little-endian binary writer and reader for network messages. The reader trusts nothing it reads:
// every length is checked against what is left and against a cap, every tag against the known kinds,
// and the first problem is kept as a readable error (reads after it do nothing and return false).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/reflect/value.h"

namespace sh {

class WireWriter {
 public:
  WireWriter() = default;
  explicit WireWriter(std::size_t reserve) { data_.reserve(reserve); }
  void WriteU8(std::uint8_t v);
  void WriteU16(std::uint16_t v);
  void WriteU32(std::uint32_t v);
  void WriteI32(std::int32_t v) { WriteU32(static_cast<std::uint32_t>(v)); }
  void WriteFloat(float v);
  void WriteBool(bool v) { WriteU8(v ? 1 : 0); }
  // A u32 byte count, then the bytes.
  void WriteString(std::string_view v);
  void WriteBytes(std::span<const std::uint8_t> v);
  void WriteVec3(const glm::vec3& v);
  // w, x, y, z.
  void WriteQuat(const glm::quat& q);
  // A u8 kind tag (ValueKind), then the value.
  void WriteValue(const Value& v);
  // A u16 count, then each value.
  void WriteValues(std::span<const Value> values);
  void WriteRaw(std::span<const std::uint8_t> bytes);

  const Bytes& Data() const { return data_; }
  Bytes Take() { return std::move(data_); }

 private:
  Bytes data_;
};

// Names a field in error texts ("rpc argument 2 kind", "property \"SkinID\""). Cheap to pass; the
// words are only put together when a read fails.
class FieldName {
 public:
  FieldName(const char* base) : base_(base) {}       // NOLINT: field names are written as literals
  FieldName(std::string_view base) : base_(base) {}  // NOLINT
  static FieldName Indexed(std::string_view base, std::size_t index) {
    FieldName f(base);
    f.index_ = static_cast<long>(index);
    return f;
  }
  static FieldName Quoted(std::string_view base, std::string_view name) {
    FieldName f(base);
    f.quoted_ = name;
    f.hasQuoted_ = true;
    return f;
  }
  FieldName At(std::size_t index) const {
    FieldName f = *this;
    f.index_ = static_cast<long>(index);
    return f;
  }
  FieldName With(std::string_view suffix) const {
    FieldName f = *this;
    f.suffix_ = suffix;
    return f;
  }
  std::string Text() const;

 private:
  std::string_view base_;
  std::string_view quoted_;
  bool hasQuoted_ = false;
  long index_ = -1;
  std::string_view suffix_;
};

class WireReader {
 public:
  explicit WireReader(std::span<const std::uint8_t> data) : data_(data) {}

  // `what` names the field in the error text ("room name", "rpc argument 2").
  bool ReadU8(std::uint8_t& out, const FieldName& what);
  bool ReadU16(std::uint16_t& out, const FieldName& what);
  bool ReadU32(std::uint32_t& out, const FieldName& what);
  bool ReadI32(std::int32_t& out, const FieldName& what);
  bool ReadFloat(float& out, const FieldName& what);
  bool ReadBool(bool& out, const FieldName& what);
  bool ReadString(std::string& out, const FieldName& what, std::size_t maxBytes);
  bool ReadBytes(Bytes& out, const FieldName& what, std::size_t maxBytes);
  bool ReadVec3(glm::vec3& out, const FieldName& what);
  bool ReadQuat(glm::quat& out, const FieldName& what);
  // Strings and byte arrays inside values are capped by `maxBytes`.
  bool ReadValue(Value& out, const FieldName& what, std::size_t maxBytes);
  bool ReadValues(std::vector<Value>& out, const FieldName& what, std::size_t maxCount, std::size_t maxBytes);

  // The same checks and errors as the reads above, without copying anything out: for a server
  // that only needs to know a packet is sound before passing it on.
  bool ReadStringView(std::string_view& out, const FieldName& what, std::size_t maxBytes);
  bool SkipBytes(const FieldName& what, std::size_t maxBytes);
  bool SkipVec3(const FieldName& what);
  bool SkipQuat(const FieldName& what);
  bool SkipValue(const FieldName& what, std::size_t maxBytes);
  bool SkipValues(const FieldName& what, std::size_t maxCount, std::size_t maxBytes);

  // Takes whatever is left unread (fields of a later version that this one does not know).
  void SkipRest() { offset_ = data_.size(); }
  // Fails when bytes are left over: a message is exactly its fields.
  bool ExpectEnd(const FieldName& what);
  // Records an error found by the caller (a bad enum value, a field out of range).
  bool Fail(std::string text);

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  std::size_t Offset() const { return offset_; }
  std::size_t Remaining() const { return data_.size() - offset_; }

 private:
  bool Take(std::size_t count, const FieldName& what, const std::uint8_t*& out);
  bool ReadLength(std::size_t& out, const FieldName& what, std::size_t maxBytes);
  bool ReadCount(std::uint16_t& out, const FieldName& what, std::size_t maxCount);

  std::span<const std::uint8_t> data_;
  std::size_t offset_ = 0;
  std::string error_;
};

}  // namespace sh
