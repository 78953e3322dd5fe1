/*
 * Tests the bundle format from both ends: bytes made by EncodeBundle must read back unchanged
 * through BundleReader, and bytes assembled by hand must be accepted or refused for the right
 * reason. The hand-made bytes come from RawBundle, since EncodeBundle turns down the very names
 * and repeats that the reader has to be tried with. Structure and names are judged when a bundle
 * is opened, an entry's checksum when that entry is read.
 */
#include "platform/assets/content_bundle.h"

#include <gtest/gtest.h>

#include "platform/prefs/temp_folder.h"

namespace sh {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Writes the documented layout directly, with no checks, so tests can build hostile bundles.
class RawBundle {
 public:
  // Takes the checksum as given rather than working it out, so a wrong one can be planted. Returns
  // the builder so that calls chain; entries keep the order of the calls.
  RawBundle& Entry(std::string name, std::string data, std::uint32_t crc) {
    entries_.push_back({std::move(name), std::move(data), crc});
    return *this;
  }
  // Writes an 8-byte mark, the version and the count, then a row for each entry, then all data end
  // to end in the same order. One entry "a.txt" with "hello" takes 16 + (2 + 5 + 8 + 4) + 5 = 40
  // bytes. Passing `count` makes the header claim a number the table does not hold.
  std::string Build(std::uint32_t version = 1, std::optional<std::uint32_t> count = std::nullopt) const {
    std::string out = "SHBUNDLE";
    Put(out, version, 4);
    Put(out, count.value_or(static_cast<std::uint32_t>(entries_.size())), 4);
    for (const auto& e : entries_) {
      Put(out, e.name.size(), 2);
      out += e.name;
      Put(out, e.data.size(), 8);
      Put(out, e.crc, 4);
    }
    for (const auto& e : entries_) out += e.data;
    return out;
  }

 private:
  // Lowest byte first, whatever the host's byte order: 1 in 4 bytes is 01 00 00 00. Bits above the
  // given width are dropped silently.
  static void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  struct Item {
    std::string name, data;
    std::uint32_t crc;
  };
  std::vector<Item> entries_;
};

constexpr std::uint32_t kCrcOfHello = 0x3610A686;  // CRC-32 of "hello"

TEST(ContentBundle, EntriesRoundTripInOrder) {
  test::TempFolder dir;
  // Longer than 65535, so a size kept in 16 bits would show. The pattern i * 7 runs through all
  // 256 byte values, zero and newline included, before it repeats.
  std::vector<std::uint8_t> binary(70000);
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<std::uint8_t>(i * 7);
  const std::vector<BundleEntry> entries = {
      {"Scenes/Haunted.json", Bytes(R"({"objects":[]})")},
      {"Empty.txt", {}},
      {"Textures/Wall.png", binary},
  };
  std::string error;
  auto encoded = EncodeBundle(entries, &error);
  ASSERT_TRUE(encoded) << error;
  test::WriteFile(dir / "scenes.bundle", std::string(encoded->begin(), encoded->end()));

  auto reader = BundleReader::Open(dir / "scenes.bundle", &error);
  ASSERT_TRUE(reader) << error;
  ASSERT_EQ(reader->Entries().size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(reader->Entries()[i].name, entries[i].name);
    auto bytes = reader->Read(reader->Entries()[i], &error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_EQ(*bytes, entries[i].bytes) << entries[i].name;
  }
  EXPECT_EQ(reader->Find("Textures/Wall.png"), &reader->Entries()[2]);
  EXPECT_EQ(reader->Find("Textures/Wall"), nullptr);
}

TEST(ContentBundle, TheChecksumIsStandardCrc32) {
  test::TempFolder dir;
  // Built without EncodeBundle: if writer and reader shared a wrong checksum, the round trip above
  // would still pass.
  test::WriteFile(dir / "b", RawBundle().Entry("a.txt", "hello", kCrcOfHello).Build());
  std::string error;
  auto reader = BundleReader::Open(dir / "b", &error);
  ASSERT_TRUE(reader) << error;
  EXPECT_TRUE(reader->Read(reader->Entries()[0], &error)) << error;
}

TEST(ContentBundle, NamesThatCouldLeaveTheFolderAreUnsafe) {
  // A ".." is refused as a whole path segment, not inside a name as in "dots..inside". The name
  // with a zero byte needs its length spelled out, or the string would end at "nul".
  const std::pair<std::string, bool> names[] = {
      {"Scenes/Haunted.json", true},
      {"a", true},
      {"Deep/er/still/x.png", true},
      {"dots..inside", true},
      {"../escape.json", false},
      {"Scenes/../../x.json", false},
      {"/etc/passwd", false},
      {"a//b", false},
      {"a/./b", false},
      {"a/", false},
      {"..", false},
      {"", false},
      {"a\\b", false},
      {"C:x", false},
      {std::string("nul\0x", 5), false},
      {"new\nline", false},
      {std::string(1025, 'a'), false},
  };
  for (const auto& [name, safe] : names) EXPECT_EQ(IsSafeEntryName(name), safe) << name;

  std::string error;
  std::vector<BundleEntry> hostile = {{"ok.json", {}}, {"../../prefs.db", Bytes("x")}};
  EXPECT_FALSE(EncodeBundle(hostile, &error));
  EXPECT_NE(error.find("../../prefs.db"), std::string::npos) << error;
  std::vector<BundleEntry> twice = {{"a.json", {}}, {"a.json", {}}};
  EXPECT_FALSE(EncodeBundle(twice, &error));
}

TEST(ContentBundle, MalformedOrHostileFilesAreRefusedWhole) {
  const std::string good = RawBundle().Entry("a.txt", "hello", kCrcOfHello).Build();
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // The table cut to 20 bytes leaves 4 after the 16-byte header, less than the 14 fixed bytes of
  // an entry, so even a count of 1 is too large. Where 2 entries are claimed, the 100 data bytes
  // leave room for a second one, and the fault shows only when "xx" is taken for a name length of
  // 30840.
  const Case cases[] = {
      {"escaping name", RawBundle().Entry("ok.txt", "", 0).Entry("../../outside.json", "", 0).Build(),
       "leaves the content folder"},
      {"absolute name", RawBundle().Entry("/tmp/x", "", 0).Build(), "leaves the content folder"},
      {"nested escape", RawBundle().Entry("Scenes/../../../x", "", 0).Build(), "leaves the content folder"},
      {"backslash name", RawBundle().Entry("..\\x", "", 0).Build(), "leaves the content folder"},
      {"repeated name", RawBundle().Entry("a", "", 0).Entry("a", "", 0).Build(), "appears twice"},
      {"not a bundle", "PK\x03\x04 some zip file", "not a content bundle"},
      {"empty file", "", "not a content bundle"},
      {"newer version", RawBundle().Build(2), "unknown bundle version"},
      {"count beyond the file", RawBundle().Build(1, 0xFFFFFFFFu), "entry count too large"},
      {"count above the entries", RawBundle().Entry("a.txt", std::string(100, 'x'), 0).Build(1, 2),
       "table of contents cut short"},
      {"data cut short", good.substr(0, good.size() - 2), "cut short"},
      {"table cut short", good.substr(0, 20), "entry count too large"},
      {"trailing bytes", good + "xx", "trailing bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder dir;
    test::WriteFile(dir / "bad.bundle", c.bytes);
    std::string error;
    EXPECT_FALSE(BundleReader::Open(dir / "bad.bundle", &error));
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(ContentBundle, DamagedEntryBytesAreDetectedOnRead) {
  test::TempFolder dir;
  // Zero is not the checksum of "world". Open still succeeds and the first entry still reads, so
  // damage to one entry does not cost the others.
  std::string bytes = RawBundle().Entry("a.txt", "hello", kCrcOfHello).Entry("b.txt", "world", 0).Build();
  test::WriteFile(dir / "b", bytes);
  std::string error;
  auto reader = BundleReader::Open(dir / "b", &error);
  ASSERT_TRUE(reader) << error;
  EXPECT_TRUE(reader->Read(reader->Entries()[0], &error));
  EXPECT_FALSE(reader->Read(reader->Entries()[1], &error));
  EXPECT_NE(error.find("\"b.txt\""), std::string::npos);
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

TEST(ContentBundle, FolderIsCollectedByRelativeNameInOrder) {
  test::TempFolder dir;
  // Zeta is written before Alpha, so the order expected below cannot come from the order of
  // creation.
  test::WriteFile(dir / "src/Scenes/Zeta.json", "z");
  test::WriteFile(dir / "src/Scenes/Alpha.json", "a");
  test::WriteFile(dir / "src/Shaders/lit.glsl", "s");
  std::string error;
  auto entries = CollectBundleEntries(dir / "src", &error);
  ASSERT_TRUE(entries) << error;
  std::vector<std::string> names;
  for (const auto& e : *entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Scenes/Alpha.json", "Scenes/Zeta.json", "Shaders/lit.glsl"}));
  EXPECT_EQ((*entries)[0].bytes, Bytes("a"));
}

}  // namespace
}  // namespace sh
