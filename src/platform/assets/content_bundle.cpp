/*
 * Packs named files into one byte sequence and reads them back with checks. CollectBundleEntries
 * gathers a folder, EncodeBundle turns entries into header, table and data, and BundleReader::Open
 * parses that table again. No offsets are stored: Open derives them by adding up the sizes, so the
 * data must follow the table in the same order. Open checks the table only; an entry's bytes are
 * held against their checksum when Read fetches them.
 */
#include "platform/assets/content_bundle.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace sh {
namespace {

constexpr std::string_view kMagic = "SHBUNDLE";
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 8 + 4 + 4;
constexpr std::size_t kMaxNameLength = 1024;
constexpr std::uint32_t kMaxEntries = 1u << 20;
// name length (2) + size (8) + checksum (4), the fixed part of a table entry.
constexpr std::size_t kEntryFixedSize = 2 + 8 + 4;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    // Bits leave at the low end, so the polynomial is in reflected form. For i = 128 seven shifts
    // bring the bit down to 1 and the eighth gives 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// CRC-32 (the zlib / PNG polynomial): catches damaged transfers, not tampering.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  // Starting from all ones makes leading zero bytes count. Empty input skips the loop and yields
  // 0, the checksum an empty entry carries.
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

template <typename T>
void PutLittle(std::vector<std::uint8_t>& out, T value) {
  // The lowest byte goes first whatever the machine's own order: a 32-bit 1 becomes 01 00 00 00.
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads little-endian numbers and names from a stream, remembering whether the stream ran out.
class TableReader {
 public:
  explicit TableReader(std::istream& in) : in_(in) {}

  template <typename T>
  T Little() {
    std::array<unsigned char, sizeof(T)> raw{};
    in_.read(reinterpret_cast<char*>(raw.data()), raw.size());
    // The failure sticks, but a value is still returned, with zeros for the bytes that did not
    // arrive, so only Ok() tells a short read from a real zero.
    if (!in_) ok_ = false;
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(raw[i]) << (8 * i));
    return value;
  }

  std::string Text(std::size_t length) {
    std::string text(length, '\0');
    in_.read(text.data(), static_cast<std::streamsize>(length));
    if (!in_) ok_ = false;
    return text;
  }

  bool Ok() const { return ok_; }

 private:
  std::istream& in_;
  bool ok_ = true;
};

}  // namespace

bool IsSafeEntryName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  // Unsigned, because bytes of 0x80 and above would be negative in a signed char and fail the c <
  // 0x20 test.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
  }
  std::size_t start = 0;
  while (true) {
    std::size_t slash = name.find('/', start);
    std::string_view part =
        name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Leading, trailing and doubled slashes show up as an empty part: "a//b" is refused at its
    // second part.
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::optional<std::vector<std::uint8_t>> EncodeBundle(std::span<const BundleEntry> entries,
                                                      std::string* error) {
  if (entries.size() > kMaxEntries) {
    SetError(error, "too many entries for one bundle");
    return std::nullopt;
  }
  std::set<std::string_view> seen;
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  PutLittle<std::uint32_t>(out, kVersion);
  PutLittle<std::uint32_t>(out, static_cast<std::uint32_t>(entries.size()));
  for (const BundleEntry& e : entries) {
    if (!IsSafeEntryName(e.name)) {
      SetError(error, "unsafe entry name \"" + e.name + "\"");
      return std::nullopt;
    }
    if (!seen.insert(e.name).second) {
      SetError(error, "entry \"" + e.name + "\" appears twice");
      return std::nullopt;
    }
    PutLittle<std::uint16_t>(out, static_cast<std::uint16_t>(e.name.size()));
    out.insert(out.end(), e.name.begin(), e.name.end());
    PutLittle<std::uint64_t>(out, e.bytes.size());
    PutLittle<std::uint32_t>(out, Crc32(e.bytes));
  }
  for (const BundleEntry& e : entries) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
  return out;
}

std::optional<std::vector<BundleEntry>> CollectBundleEntries(const std::filesystem::path& folder,
                                                             std::string* error) {
  std::error_code ec;
  std::vector<BundleEntry> entries;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    BundleEntry entry;
    entry.name = it->path().lexically_relative(folder).generic_string();
    std::ifstream in(it->path(), std::ios::binary);
    entry.bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A file that fails to open has failbit without eofbit and ends here; an empty file opens fine
    // and becomes an entry with no bytes.
    if (!in.good() && !in.eof()) {
      SetError(error, "cannot read " + it->path().string());
      return std::nullopt;
    }
    entries.push_back(std::move(entry));
  }
  // A failed step also ends the loop, so ec is what separates a complete listing from one broken
  // off.
  if (ec) {
    SetError(error, "cannot list " + folder.string() + ": " + ec.message());
    return std::nullopt;
  }
  // Directory iteration has no fixed order; sorting gives the same folder content the same bundle
  // bytes.
  std::sort(entries.begin(), entries.end(),
            [](const BundleEntry& a, const BundleEntry& b) { return a.name < b.name; });
  return entries;
}

std::optional<BundleReader> BundleReader::Open(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  const std::uint64_t fileSize = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) {
    SetError(error, "cannot open bundle " + file.string());
    return std::nullopt;
  }
  auto refuse = [&](const std::string& why) {
    SetError(error, "bundle " + file.string() + " refused: " + why);
    return std::nullopt;
  };
  TableReader table(in);
  // The size test comes first so that fileSize - kHeaderSize below cannot wrap around.
  if (fileSize < kHeaderSize || table.Text(kMagic.size()) != kMagic) return refuse("not a content bundle");
  if (table.Little<std::uint32_t>() != kVersion) return refuse("unknown bundle version");
  // In a 100-byte file 84 bytes follow the header: 6 entries need 84 and pass, 7 need 98 and are
  // refused.
  const std::uint32_t count = table.Little<std::uint32_t>();
  // Each entry takes at least its fixed part of the table; a larger count cannot fit in the file.
  if (count > kMaxEntries || count * kEntryFixedSize > fileSize - kHeaderSize)
    return refuse("entry count too large");

  BundleReader reader;
  reader.file_ = file;
  std::set<std::string> seen;
  std::uint64_t position = kHeaderSize;
  std::uint64_t dataSize = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    Entry entry;
    const std::uint16_t nameLength = table.Little<std::uint16_t>();
    // The length is held against what remains of the file before Text allocates that much.
    if (!table.Ok() || nameLength > fileSize - position) return refuse("table of contents cut short");
    entry.name = table.Text(nameLength);
    entry.size = table.Little<std::uint64_t>();
    entry.crc = table.Little<std::uint32_t>();
    if (!table.Ok()) return refuse("table of contents cut short");
    if (!IsSafeEntryName(entry.name))
      return refuse("entry name \"" + entry.name + "\" leaves the content folder");
    if (!seen.insert(entry.name).second) return refuse("entry \"" + entry.name + "\" appears twice");
    // Testing entry.size alone first keeps the subtraction from wrapping. With fileSize 100 and
    // dataSize 60, a size of 50 is refused because 60 > 50.
    if (entry.size > fileSize || dataSize > fileSize - entry.size)
      return refuse("entry sizes exceed the file");
    position += kEntryFixedSize + nameLength;
    entry.offset = dataSize;  // relative to the data start until the table is complete
    dataSize += entry.size;
    reader.entries_.push_back(std::move(entry));
  }
  // Table and data must fill the file exactly. A single entry "a.txt" of 10 bytes puts position at
  // 16 + 14 + 5 = 35, so the file must have 45 bytes and the entry's offset becomes 35.
  if (position + dataSize != fileSize) {
    return refuse(position + dataSize > fileSize ? "cut short" : "trailing bytes after the last entry");
  }
  for (Entry& e : reader.entries_) e.offset += position;
  return reader;
}

const BundleReader::Entry* BundleReader::Find(std::string_view name) const {
  for (const Entry& e : entries_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// Opens the file anew for each call, so the reader holds no handle between reads. The entry must
// come from this reader, as its offset and size are used as they are.
std::optional<std::vector<std::uint8_t>> BundleReader::Read(const Entry& entry, std::string* error) const {
  std::ifstream in(file_, std::ios::binary);
  std::vector<std::uint8_t> bytes(entry.size);
  in.seekg(static_cast<std::streamoff>(entry.offset));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) {
    SetError(error, "cannot read \"" + entry.name + "\" from bundle " + file_.string());
    return std::nullopt;
  }
  if (Crc32(bytes) != entry.crc) {
    SetError(error,
             "entry \"" + entry.name + "\" of bundle " + file_.string() + " is damaged (checksum mismatch)");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace sh
