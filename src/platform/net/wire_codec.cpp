/*
 * Turns values into little-endian bytes at the end of one growing buffer, and reads them back from
 * a borrowed packet through a moving offset. Reads end in Take, the one place that checks what is
 * left and advances; strings and byte arrays pass ReadLength first, lists pass ReadCount. The
 * first failure sticks, so a decoder can chain reads and look at the error once. The Skip methods
 * walk a packet as the Read methods do without storing it, so a change to one side has to be made
 * to the other as well.
 */
#include "platform/net/wire_codec.h"

#include <bit>
#include <cstring>
#include <limits>

#include "platform/core/format.h"

namespace sh {

void WireWriter::WriteU8(std::uint8_t v) {
  data_.push_back(v);
}

// Low byte first on any machine, because the shifts work on the value and not on its memory:
// 0x1234 goes out as 34 12.
void WireWriter::WriteU16(std::uint16_t v) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)};
  data_.insert(data_.end(), bytes, bytes + 2);
}

void WireWriter::WriteU32(std::uint32_t v) {
  const std::uint8_t bytes[4] = {
      static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
      static_cast<std::uint8_t>((v >> 16) & 0xFF), static_cast<std::uint8_t>(v >> 24)};
  data_.insert(data_.end(), bytes, bytes + 4);
}

// The bits travel unchanged, NaN and infinity included; whoever uses the number checks its range.
void WireWriter::WriteFloat(float v) {
  WriteU32(std::bit_cast<std::uint32_t>(v));
}

void WireWriter::WriteString(std::string_view v) {
  WriteU32(static_cast<std::uint32_t>(v.size()));
  data_.insert(data_.end(), v.begin(), v.end());
}

void WireWriter::WriteBytes(std::span<const std::uint8_t> v) {
  WriteU32(static_cast<std::uint32_t>(v.size()));
  WriteRaw(v);
}

void WireWriter::WriteRaw(std::span<const std::uint8_t> bytes) {
  data_.insert(data_.end(), bytes.begin(), bytes.end());
}

void WireWriter::WriteVec3(const glm::vec3& v) {
  WriteFloat(v.x);
  WriteFloat(v.y);
  WriteFloat(v.z);
}

void WireWriter::WriteQuat(const glm::quat& q) {
  WriteFloat(q.w);
  WriteFloat(q.x);
  WriteFloat(q.y);
  WriteFloat(q.z);
}

// The number of the kind is the tag, so renumbering ValueKind changes the wire format. A new kind
// needs a case here, in ReadValue and in SkipValue.
void WireWriter::WriteValue(const Value& v) {
  WriteU8(static_cast<std::uint8_t>(KindOf(v)));
  switch (KindOf(v)) {
    case ValueKind::Int:
      WriteI32(std::get<std::int32_t>(v));
      break;
    case ValueKind::Float:
      WriteFloat(std::get<float>(v));
      break;
    case ValueKind::Bool:
      WriteBool(std::get<bool>(v));
      break;
    case ValueKind::String:
      WriteString(std::get<std::string>(v));
      break;
    case ValueKind::Vector3:
      WriteVec3(std::get<glm::vec3>(v));
      break;
    case ValueKind::Bytes:
      WriteBytes(std::get<Bytes>(v));
      break;
  }
}

void WireWriter::WriteValues(std::span<const Value> values) {
  WriteU16(static_cast<std::uint16_t>(values.size()));
  for (const Value& v : values) WriteValue(v);
}

// The parts come out in a fixed order, however the name was built. Index -1 means none, so index 0
// is still printed.
std::string FieldName::Text() const {
  std::string out(base_);
  if (hasQuoted_) out += Format(" \"{0}\"", quoted_);
  if (index_ >= 0) out += Format(" {0}", index_);
  if (!suffix_.empty()) out += Format(" {0}", suffix_);
  return out;
}

bool WireReader::Fail(std::string text) {
  // The earliest error is the most precise, so later ones do not replace it. An empty text would
  // leave the reader looking as if nothing had failed. The false is for callers to return
  // directly.
  if (error_.empty()) error_ = std::move(text);
  return false;
}

bool WireReader::Take(std::size_t count, const FieldName& what, const std::uint8_t*& out) {
  if (Failed()) return false;
  // Compared with what is left, not as offset plus count, which could wrap for a huge count. The
  // offset stays put on failure: a u32 read at byte 6 of an 8-byte packet reports byte 6, needs 4,
  // 2 left.
  if (count > Remaining()) {
    return Fail(Format("truncated {0} at byte {1} (needs {2} bytes, {3} left)", what.Text(), offset_, count,
                       Remaining()));
  }
  // Points into the packet itself, so it is good only while the packet's memory lives.
  out = data_.data() + offset_;
  offset_ += count;
  return true;
}

bool WireReader::ReadU8(std::uint8_t& out, const FieldName& what) {
  const std::uint8_t* p = nullptr;
  if (!Take(1, what, p)) return false;
  out = p[0];
  return true;
}

bool WireReader::ReadU16(std::uint16_t& out, const FieldName& what) {
  const std::uint8_t* p = nullptr;
  if (!Take(2, what, p)) return false;
  out = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  return true;
}

bool WireReader::ReadU32(std::uint32_t& out, const FieldName& what) {
  const std::uint8_t* p = nullptr;
  if (!Take(4, what, p)) return false;
  // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
  out = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  return true;
}

bool WireReader::ReadI32(std::int32_t& out, const FieldName& what) {
  std::uint32_t raw = 0;
  if (!ReadU32(raw, what)) return false;
  out = static_cast<std::int32_t>(raw);
  return true;
}

bool WireReader::ReadFloat(float& out, const FieldName& what) {
  std::uint32_t raw = 0;
  if (!ReadU32(raw, what)) return false;
  out = std::bit_cast<float>(raw);
  return true;
}

bool WireReader::ReadBool(bool& out, const FieldName& what) {
  const std::size_t at = offset_;
  std::uint8_t raw = 0;
  if (!ReadU8(raw, what)) return false;
  // Only 0 and 1 pass, so a boolean has one encoding for each value. The byte is already consumed
  // here, which is why its position was saved first.
  if (raw > 1) return Fail(Format("{0} at byte {1} is {2}, not a boolean", what.Text(), at, raw));
  out = raw == 1;
  return true;
}

bool WireReader::ReadLength(std::size_t& out, const FieldName& what, std::size_t maxBytes) {
  const std::size_t at = offset_;
  std::uint32_t length = 0;
  if (!ReadU32(length, what.With("length"))) return false;
  // The cap comes before the comparison with the packet: a length of 5000 under a limit of 4096 is
  // reported as over the limit even if ten bytes follow. Once both checks pass, the Take that
  // callers make next cannot run short.
  if (length > maxBytes) {
    return Fail(Format("{0} at byte {1} is {2} bytes long (limit {3})", what.Text(), at, length, maxBytes));
  }
  if (length > Remaining()) {
    return Fail(
        Format("{0} at byte {1} claims {2} bytes but only {3} follow", what.Text(), at, length, Remaining()));
  }
  out = length;
  return true;
}

bool WireReader::ReadString(std::string& out, const FieldName& what, std::size_t maxBytes) {
  std::size_t length = 0;
  if (!ReadLength(length, what, maxBytes)) return false;
  const std::uint8_t* p = nullptr;
  if (!Take(length, what, p)) return false;
  // The copy is made only after the length was proved to fit, and a failed read leaves the old
  // text in place.
  out.assign(reinterpret_cast<const char*>(p), length);
  return true;
}

bool WireReader::ReadBytes(Bytes& out, const FieldName& what, std::size_t maxBytes) {
  std::size_t length = 0;
  if (!ReadLength(length, what, maxBytes)) return false;
  const std::uint8_t* p = nullptr;
  if (!Take(length, what, p)) return false;
  out.assign(p, p + length);
  return true;
}

bool WireReader::ReadVec3(glm::vec3& out, const FieldName& what) {
  // Stops at the first component that fails, so the ones before it are already overwritten. Use
  // the vector only on true.
  return ReadFloat(out.x, what) && ReadFloat(out.y, what) && ReadFloat(out.z, what);
}

bool WireReader::ReadQuat(glm::quat& out, const FieldName& what) {
  // The same w-first order as WriteQuat. Whether it is a unit rotation is not checked here.
  return ReadFloat(out.w, what) && ReadFloat(out.x, what) && ReadFloat(out.y, what) && ReadFloat(out.z, what);
}

bool WireReader::ReadValue(Value& out, const FieldName& what, std::size_t maxBytes) {
  const std::size_t at = offset_;
  std::uint8_t tag = 0;
  if (!ReadU8(tag, what.With("kind"))) return false;
  switch (static_cast<ValueKind>(tag)) {
    case ValueKind::Int: {
      std::int32_t v = 0;
      if (!ReadI32(v, what)) return false;
      out = v;
      return true;
    }
    case ValueKind::Float: {
      float v = 0.f;
      if (!ReadFloat(v, what)) return false;
      out = v;
      return true;
    }
    case ValueKind::Bool: {
      bool v = false;
      if (!ReadBool(v, what)) return false;
      out = v;
      return true;
    }
    case ValueKind::String: {
      std::string v;
      if (!ReadString(v, what, maxBytes)) return false;
      out = std::move(v);
      return true;
    }
    case ValueKind::Vector3: {
      glm::vec3 v{};
      if (!ReadVec3(v, what)) return false;
      out = v;
      return true;
    }
    case ValueKind::Bytes: {
      Bytes v;
      if (!ReadBytes(v, what, maxBytes)) return false;
      out = std::move(v);
      return true;
    }
  }
  // The switch has no default: a tag that matches no case falls through to this error, which gives
  // the position of the tag.
  return Fail(Format("{0} at byte {1} has unknown kind {2}", what.Text(), at, tag));
}

bool WireReader::ReadCount(std::uint16_t& count, const FieldName& what, std::size_t maxCount) {
  const std::size_t at = offset_;
  if (!ReadU16(count, what.With("count"))) return false;
  if (count > maxCount) {
    return Fail(Format("{0} at byte {1} has {2} entries (limit {3})", what.Text(), at, count, maxCount));
  }
  // Every value takes at least two bytes, so a count the rest cannot hold is refused before any allocation.
  if (static_cast<std::size_t>(count) * 2 > Remaining()) {
    // The two-byte minimum is a Bool, one tag and one data byte. A count of 3 with 5 bytes left is
    // refused, since 6 are needed.
    return Fail(Format("{0} at byte {1} claims {2} entries but only {3} bytes follow", what.Text(), at, count,
                       Remaining()));
  }
  return true;
}

bool WireReader::ReadValues(std::vector<Value>& out, const FieldName& what, std::size_t maxCount,
                            std::size_t maxBytes) {
  std::uint16_t count = 0;
  if (!ReadCount(count, what, maxCount)) return false;
  // Cleared only once the count is accepted. A value that fails later leaves the earlier ones in
  // the vector, so it is complete only on true.
  out.clear();
  out.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    Value v;
    if (!ReadValue(v, what.At(i), maxBytes)) return false;
    out.push_back(std::move(v));
  }
  return true;
}

// ReadString without the copy: the view borrows the packet and must not outlive it.
bool WireReader::ReadStringView(std::string_view& out, const FieldName& what, std::size_t maxBytes) {
  std::size_t length = 0;
  if (!ReadLength(length, what, maxBytes)) return false;
  const std::uint8_t* p = nullptr;
  if (!Take(length, what, p)) return false;
  out = std::string_view(reinterpret_cast<const char*>(p), length);
  return true;
}

bool WireReader::SkipBytes(const FieldName& what, std::size_t maxBytes) {
  std::string_view ignored;
  return ReadStringView(ignored, what, maxBytes);
}

bool WireReader::SkipVec3(const FieldName& what) {
  const std::uint8_t* p = nullptr;
  // Three reads of four bytes instead of one of twelve, to give the error ReadVec3 would give.
  // With 6 bytes left at byte 20, both report byte 24, needs 4, 2 left; a single read would name
  // byte 20 and 12 bytes.
  return Take(4, what, p) && Take(4, what, p) && Take(4, what, p);
}

bool WireReader::SkipQuat(const FieldName& what) {
  const std::uint8_t* p = nullptr;
  return Take(4, what, p) && Take(4, what, p) && Take(4, what, p) && Take(4, what, p);
}

bool WireReader::SkipValue(const FieldName& what, std::size_t maxBytes) {
  const std::size_t at = offset_;
  std::uint8_t tag = 0;
  if (!ReadU8(tag, what.With("kind"))) return false;
  const std::uint8_t* p = nullptr;
  switch (static_cast<ValueKind>(tag)) {
    case ValueKind::Int:
    case ValueKind::Float:
      return Take(4, what, p);
    case ValueKind::Bool: {
      // A Bool is really read, because a byte such as 2 has to be refused here too. For Int and
      // Float any four bytes are valid, so they are just stepped over.
      bool ignored = false;
      return ReadBool(ignored, what);
    }
    case ValueKind::String:
    case ValueKind::Bytes:
      return SkipBytes(what, maxBytes);
    case ValueKind::Vector3:
      return SkipVec3(what);
  }
  return Fail(Format("{0} at byte {1} has unknown kind {2}", what.Text(), at, tag));
}

bool WireReader::SkipValues(const FieldName& what, std::size_t maxCount, std::size_t maxBytes) {
  std::uint16_t count = 0;
  if (!ReadCount(count, what, maxCount)) return false;
  for (std::uint16_t i = 0; i < count; ++i) {
    if (!SkipValue(what.At(i), maxBytes)) return false;
  }
  return true;
}

bool WireReader::ExpectEnd(const FieldName& what) {
  // An earlier failure also gives false, so this can be the single last check after a run of
  // reads.
  if (Failed()) return false;
  if (Remaining() != 0)
    return Fail(Format("{0} has {1} unexpected bytes after byte {2}", what.Text(), Remaining(), offset_));
  return true;
}

}  // namespace sh
