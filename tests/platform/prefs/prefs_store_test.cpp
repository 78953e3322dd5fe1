/*
 * Runs PrefsStore against real database files in a temporary folder: one store writes and is
 * destroyed, then a second on the same folder reads the values back. Other tests first put damaged
 * or foreign content at the database path and check what is reported, moved aside and replaced.
 * The fixture gives each test its own folder and a captured log, so a test can also assert that
 * nothing was reported.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_folder.h"

namespace sh {
namespace {

// The declaration order matters. capture_ is built from log_, so log_ comes first, and since
// members are destroyed in reverse, the folder is removed last.
class PrefsStoreTest : public ::testing::Test {
 protected:
  test::TempFolder dir_;
  Log log_;
  LogCapture capture_{log_};
};

TEST_F(PrefsStoreTest, ValuesSurviveClosingAndReopening) {
  // At 4096 bytes a page this value needs more than 73 pages, so it cannot fit beside its key in
  // one.
  const std::string big(300000, 'x');
  {
    // Neither "nested" nor "data" exists yet, so the store has to create both. The inner scope
    // closes this store before the next one opens the same file.
    PrefsStore prefs(dir_.Path() / "nested" / "data", log_);
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_TRUE(prefs.SetInt("Sensitivity", 7));
    EXPECT_TRUE(prefs.SetInt("Min", std::numeric_limits<int>::min()));
    EXPECT_TRUE(prefs.SetFloat("BestTimeLevel3", std::numeric_limits<float>::max()));
    // One third has no exact binary or decimal form. The exact comparison after reopening fails if
    // the float passes through rounded text on the way.
    EXPECT_TRUE(prefs.SetFloat("Third", 1.0f / 3.0f));
    EXPECT_TRUE(prefs.SetString("PlayerData", R"({"nickName":"Ann"})"));
    EXPECT_TRUE(prefs.SetString("Big", big));
    EXPECT_TRUE(prefs.SetString("Empty", ""));
    // A key holds one value of one kind. The string replaces the int, so GetInt later gives its
    // default of -1 and not the old 1.
    EXPECT_TRUE(prefs.SetInt("Replaced", 1));
    EXPECT_TRUE(prefs.SetString("Replaced", "now text"));
  }
  PrefsStore prefs(dir_.Path() / "nested" / "data", log_);
  EXPECT_EQ(prefs.GetInt("Sensitivity", 5), 7);
  EXPECT_EQ(prefs.GetInt("Min"), std::numeric_limits<int>::min());
  EXPECT_EQ(prefs.GetFloat("BestTimeLevel3"), std::numeric_limits<float>::max());
  EXPECT_EQ(prefs.GetFloat("Third"), 1.0f / 3.0f);
  EXPECT_EQ(prefs.GetString("PlayerData"), R"({"nickName":"Ann"})");
  EXPECT_EQ(prefs.GetString("Big"), big);
  EXPECT_TRUE(prefs.HasKey("Empty"));
  // A stored empty string is a value, not a missing key, so the default must not appear.
  EXPECT_EQ(prefs.GetString("Empty", "default"), "");
  EXPECT_EQ(prefs.GetString("Replaced"), "now text");
  EXPECT_EQ(prefs.GetInt("Replaced", -1), -1) << "the key now holds a string";
  EXPECT_TRUE(capture_.Messages().empty());
}

TEST_F(PrefsStoreTest, ARuntimeFindsItsStoreWhileTheStoreLives) {
  Runtime runtime("prefs");
  // Listens to the runtime's own log, not the fixture's log_, since the store below is given only
  // the runtime.
  LogCapture runtimeLog(runtime.Log());
  EXPECT_EQ(PrefsStore::Of(runtime), nullptr);
  {
    // The file is damaged on purpose: opening it makes the store log something, which shows where
    // its messages go.
    test::WriteFile(dir_.Path() / PrefsStore::kFileName,
                    "not a database at all, long enough to be read as one....");
    PrefsStore prefs(runtime, dir_.Path());
    EXPECT_EQ(PrefsStore::Of(runtime), &prefs);
    EXPECT_TRUE(runtimeLog.ContainsFragment("is damaged")) << "the runtime's log hears of it";
  }
  // The store's destructor has to end the link, or Of would return a dangling pointer.
  EXPECT_EQ(PrefsStore::Of(runtime), nullptr);
}

TEST_F(PrefsStoreTest, MissingKeysAndOtherKindsReadAsTheDefault) {
  PrefsStore prefs(dir_.Path(), log_);
  EXPECT_FALSE(prefs.HasKey("MusicIsOn"));
  EXPECT_EQ(prefs.GetInt("MusicIsOn", 1), 1);
  EXPECT_EQ(prefs.GetFloat("BestTimeLevel0", std::numeric_limits<float>::max()),
            std::numeric_limits<float>::max());
  EXPECT_EQ(prefs.GetString("PlayerData", "none"), "none");
  // Kinds are not converted into each other: the stored 2.5 reads as the default 9 through GetInt,
  // not as 2, and stays intact for GetFloat.
  prefs.SetFloat("AFloat", 2.5f);
  EXPECT_EQ(prefs.GetInt("AFloat", 9), 9);
  EXPECT_EQ(prefs.GetString("AFloat", "s"), "s");
  EXPECT_EQ(prefs.GetFloat("AFloat"), 2.5f);
  EXPECT_TRUE(prefs.DeleteKey("AFloat"));
  EXPECT_FALSE(prefs.HasKey("AFloat"));
}

TEST_F(PrefsStoreTest, SpecialFloatsRoundTrip) {
  PrefsStore prefs(dir_.Path(), log_);
  const float values[] = {-0.0f, std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::lowest()};
  for (float v : values) {
    prefs.SetFloat("f", v);
    float back = prefs.GetFloat("f", 123.0f);
    // Compares bits, because -0.0f == 0.0f is true and would hide a lost sign.
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << v;
  }
  // NaN is unequal even to itself, so only isnan can check it. Getting the default 1.0 back would
  // mean the value was lost.
  prefs.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(prefs.GetFloat("f", 1.0f)));
}

TEST_F(PrefsStoreTest, KeysAreDataNotSql) {
  PrefsStore prefs(dir_.Path(), log_);
  // The explicit length 10 keeps the embedded zero byte and the text after it (3 + 1 + 6). Without
  // it the string would end at "nul".
  const std::string keys[] = {"'; DROP TABLE prefs; --",
                              "a' OR '1'='1",
                              "\"quoted\"",
                              "?1",
                              "Ünïcødé key",
                              std::string("nul\0inside", 10),
                              ""};
  int n = 0;
  for (const std::string& key : keys) EXPECT_TRUE(prefs.SetInt(key, ++n)) << key;
  // Reads start only after all seven writes, so two keys that were confused with each other would
  // show the later number.
  n = 0;
  for (const std::string& key : keys) EXPECT_EQ(prefs.GetInt(key), ++n) << key;
  // These would exist if a key had been cut at its quote or at its zero byte.
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_FALSE(prefs.HasKey("nul"));
  EXPECT_TRUE(capture_.Messages().empty());
}

// Fills a database with enough rows to span several pages, closed cleanly (no WAL left behind).
void WriteManyRows(const std::filesystem::path& folder, Log& log) {
  // 400 values of 200 bytes make 80000 bytes, close to 20 pages, well above the 8 that the damage
  // test requires.
  PrefsStore prefs(folder, log);
  for (int i = 0; i < 400; ++i)
    prefs.SetString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
}

std::string Truncated(const std::string& bytes) {
  // The extra 100 bytes make the cut fall inside a page. A file of 81920 bytes becomes 41060,
  // which is 100 bytes past the end of its tenth page, with the header at the front still intact.
  return bytes.substr(0, bytes.size() / 2 + 100);
}

std::string SmashedPage(std::string bytes) {
  // Page 2 onwards holds table b-tree pages: overwrite one in the middle with noise.
  const std::size_t page = 4096;
  // Writes start at offset 12288, the fourth page, and stop early if the file is shorter. The
  // first noise byte is 0, which is not a valid b-tree page type in SQLite.
  for (std::size_t i = 0; i < page && 3 * page + i < bytes.size(); ++i) {
    bytes[3 * page + i] = static_cast<char>((i * 37) & 0xFF);
  }
  return bytes;
}

TEST_F(PrefsStoreTest, DamagedDatabaseIsReportedMovedAsideAndReplaced) {
  const std::filesystem::path db = dir_.Path() / PrefsStore::kFileName;
  WriteManyRows(dir_.Path(), log_);
  const std::string good = test::ReadFile(db);
  // Guarantees that the page to be smashed exists and that truncation removes real data.
  ASSERT_GT(good.size(), 8 * 4096u);

  struct Case {
    const char* what;
    std::string bytes;
    const char* movedTo;
  };
  // The order of the cases matters: each damaged file stays in the folder, so the next one must
  // get a higher suffix instead of overwriting it.
  const Case cases[] = {
      {"not a database", std::string(5000, 'Z'), "prefs.db.damaged"},
      {"truncated", Truncated(good), "prefs.db.damaged-2"},
      {"smashed page", SmashedPage(good), "prefs.db.damaged-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFile(db, c.bytes);
    // Drops the previous case's report, so exactly one message must come from this opening.
    capture_.Clear();
    PrefsStore prefs(dir_.Path(), log_);
    ASSERT_EQ(capture_.Messages().size(), 1u);
    const LogMessage& report = capture_.Messages()[0];
    EXPECT_EQ(report.level, LogLevel::Error);
    EXPECT_NE(report.text.find("is damaged"), std::string::npos) << report.text;
    EXPECT_NE(report.text.find(db.string()), std::string::npos) << report.text;
    EXPECT_NE(report.text.find(c.movedTo), std::string::npos) << report.text;
    // The damaged file is kept byte for byte; the fresh store is empty and works.
    EXPECT_EQ(test::ReadFile(dir_.Path() / c.movedTo), c.bytes);
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_FALSE(prefs.HasKey("key1"));
    EXPECT_TRUE(prefs.SetInt("after", 1));
  }
  // The last case's store is closed by now, so this shows that the replacement file itself
  // persists.
  PrefsStore reopened(dir_.Path(), log_);
  EXPECT_EQ(reopened.GetInt("after"), 1);
}

TEST_F(PrefsStoreTest, ForeignTableLayoutIsMovedAsideNotMisread) {
  const std::filesystem::path db = dir_.Path() / PrefsStore::kFileName;
  sqlite3* raw = nullptr;
  // Builds a sound SQLite file whose prefs table has other columns, so only the layout can give it
  // away.
  ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  PrefsStore prefs(dir_.Path(), log_);
  EXPECT_TRUE(capture_.ContainsFragment("is damaged"));
  EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "prefs.db.damaged"));
  EXPECT_TRUE(prefs.SetString("k", "v"));
  EXPECT_EQ(prefs.GetString("k"), "v");
}

TEST_F(PrefsStoreTest, UnusableFolderFallsBackToMemoryAndSaysSo) {
  // A plain file where the folder should be: nothing can be created there, and nothing is moved.
  test::WriteFile(dir_.Path() / "blocked", "keep me");
  PrefsStore prefs(dir_.Path() / "blocked", log_);
  EXPECT_FALSE(prefs.IsPersistent());
  EXPECT_TRUE(capture_.ContainsFragment("kept in memory only"));
  // False here means "not durable", not "dropped": the value can still be read for as long as this
  // store lives.
  EXPECT_FALSE(prefs.SetInt("k", 3)) << "a write that is not durable must not report success";
  EXPECT_EQ(prefs.GetInt("k"), 3);
  EXPECT_EQ(test::ReadFile(dir_.Path() / "blocked"), "keep me");
}

}  // namespace
}  // namespace sh
